// Draws frames with an SDL renderer: the scene's backdrop, sprites (frames,
// scale, rotation, opacity, colour), texts in the game's fonts and filled
// rectangles, all through the view of the frame onto the window (see
// PortMap).
//
// Pictures are decoded when a scene first draws them, and given back once a
// new scene has run two frames without them (large ones, and turned copies,
// as soon as the scene changes). With the software renderer a backdrop's
// texture holds only the part of it that the view shows (see png_texture.h). Each sprite finds its picture
// once; each text is rendered once into a texture and reused while it is
// drawn; on renderers that turn pictures on the processor, turned and
// resized sprites come from a cache of prepared copies (see CopyCache). A frame that draws
// what the last ones drew allocates nothing.
//
// There, too, a frame's calls are performed at its end, and only those that
// reach the port. A frame that starts with what the last frames drew (a
// still screen, or a frozen scene under the dimmer while the board over it
// changes) is drawn from a picture of the window taken once those calls were
// performed, and then the calls after them; the picture goes as soon as a
// frame no longer starts with them.
//
// The software renderer draws into the window's own pixels, which keep the
// last frame until they are drawn over. So a frame whose calls are those of
// the last one but for some of them (moved, changed, left out or put in:
// stars turning, a ball and its trail, the aim line's dots) draws only the
// regions those calls reach, each with every call of the frame that reaches
// it; a frame that draws what the last one drew draws nothing at all.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/platform.h"
#include "runtime/sdl/art.h"
#include "runtime/sdl/draw_calls.h"
#include "runtime/sdl/port_map.h"
#include "runtime/sdl/copy_cache.h"

namespace carom::sdl {

class SdlCanvas final : public Canvas {
 public:
  // Memory for turned and resized copies of pictures on software renderers.
  static constexpr size_t kCopyBudget = 6u << 20;

  // `log` receives one message for each picture or font that cannot be loaded.
  SdlCanvas(SDL_Renderer* renderer, const ArtTables& art, std::ostream* log, size_t copy_budget = kCopyBudget);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  void scene(const std::string& name) override;
  void style(const DrawStyle& style) override;
  void begin_frame(const View& view, int scene_width, int scene_height) override;
  void sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
              double alpha, Colour blend) override;
  void text(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
            double alpha) override;
  void text_in(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
               double alpha, const TextBox& box) override;
  void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override;
  void end_frame() override;

  // The transform of the last frame begun: what the player sees.
  const PortMap& map() const { return map_; }
  // Texts rendered and kept for reuse (for tests of the cache).
  size_t cached_texts() const { return texts_.size(); }
  // Pictures decoded now (for tests of what is given back).
  size_t decoded_pictures() const;
  // The bytes of their textures.
  size_t decoded_bytes() const;
  // The prepared copies, nullptr where the renderer turns and resizes pictures itself.
  const CopyCache* copies() const { return copies_.get(); }
  // The calls of the last frame drawn from the still picture (0: none).
  size_t still_calls() const { return still_used_; }
  // The calls of the last frame that the window already held but for the
  // regions drawn afresh (0: drawn whole, or from the still picture).
  size_t kept_calls() const { return kept_used_; }
  // The window's pixels may no longer hold the last frame (a new surface,
  // pixels lost or drawn by others): the next frame is drawn whole.
  void forget_shown() { shown_ = false; }
  // Every SDL drawing call from now on is also appended to `recording`
  // (nullptr: no longer). While a recording is kept no texture is given
  // back, so that it can be replayed.
  void record_into(DrawRecording* recording) { recording_ = recording; }
  // What the last frame began wanted and could not draw: sprites without a
  // picture, a backdrop's picture, texts without their font.
  int wanting() const { return wanting_; }
  // Files may have arrived since (the page's packs): the pictures and fonts
  // that could not be loaded are tried again when next drawn. While `more`
  // are coming, what cannot be loaded is not warned of.
  void look_again(bool more);

 private:
  struct Picture {
    std::string file;
    SDL_Texture* texture = nullptr;  // null: not decoded now
    int width = 0, height = 0;       // the picture's own size in pixels
    // Where the renderer's textures live in memory, a backdrop's texture may
    // hold only the part of it that the view shows, or be smaller than the
    // picture where the window shows it smaller.
    SDL_Rect part{};                 // the part of the picture in the texture
    int texture_w = 0, texture_h = 0;
    bool trimmed = false;            // made for the view: part or size may change
    bool moved = false;              // the view left the part: whole from now on in this scene
    bool missing = false;            // cannot be loaded: not tried again
    long used = -1;                  // the last frame it was drawn in
  };
  // A sprite's pictures at 1, 2 and 4 pixels a scene pixel, found once.
  struct SpriteArt {
    Picture* at[3] = {nullptr, nullptr, nullptr};
    bool looked[3] = {false, false, false};
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long used = 0;  // the last frame it was drawn in
  };
  struct Font {
    int pixels = 0;
    TTF_Font* font = nullptr;
  };
  Picture* picture(const std::string& file);
  bool decode(Picture& p);
  void drop(Picture& p);
  // A backdrop's texture for the frame's view: decoded afresh when the
  // one there is of another size or lacks a part the view shows.
  bool decode_backdrop(Picture& p);
  SDL_Rect backdrop_part(const Picture& p) const;
  bool holds(const Picture& p, const SDL_Rect& want) const;
  const Picture* sprite_picture(const Sprite& s);
  TTF_Font* font(const std::string& name, int pixels);
  // A text's lines drawn at a size of the font.
  void draw_lines(TTF_Font* f, std::string_view text, double x, double y, Colour colour, Align align, double alpha);
  // The font at a size a text was set smaller at, kept beside the window's one.
  TTF_Font* fitted_font(const std::string& name, int pixels);
  // The font to measure with, at any size.
  TTF_Font* measuring_font(const std::string& name);
  TextTexture* line_texture(TTF_Font* f, std::string_view line);
  // The backdrop's picture, decoded, and where its copies go this frame
  // (null for a fill alone, or a picture that cannot be loaded).
  SDL_Texture* backdrop_picture(const Backdrop& b, int scene_width, std::vector<SDL_FRect>& tiles);
  // Whether copies side by side cover the rectangle.
  static bool covers(const std::vector<SDL_FRect>& tiles, int x, int y, int w, int h);
  void forget_texts();
  void forget_pictures_unused_since(long frame);
  void warn(const std::string& what);
  void issue(const DrawCall& call);
  // Performs the frame's calls (see above).
  void flush();
  void run(const DrawCall& call, SDL_Rect& clip, bool& clipped);
  bool covers_port(const DrawCall& call) const;
  bool take_still(size_t calls, int w, int h);
  // Draws the frame's first `calls` calls again within `region`.
  void redraw(const SDL_Rect& region, size_t calls);
  void update_still(size_t calls);
  long changes(const std::vector<DrawCall>& was, size_t count, int w, int h, std::vector<SDL_Rect>& regions) const;
  // The regions where this frame's calls draw other than `was` did, lined up
  // call by call with runs of calls left out or put in; -1 where they differ
  // in more than where they draw (a clip, a clear), or over `most` pixels.
  long differences(const std::vector<DrawCall>& was, int w, int h, long most, std::vector<SDL_Rect>& regions) const;
  // Draws only where this frame differs from the one the window holds.
  bool draw_differences(int w, int h, long most);
  // Sets the clip as the frame's calls leave it.
  void leave_clip(SDL_Rect& clip, bool& clipped);
  void emit(const DrawCall& call);
  void drop_still();

  SDL_Renderer* renderer_;
  const ArtTables& art_;
  std::ostream* log_;
  std::string scene_;
  long scene_entered_ = 0;  // the frame in which the scene's first frame was drawn
  const Backdrop* backdrop_ = nullptr;
  PortMap map_;
  long frame_ = 0;
  std::unordered_map<std::string, Picture> pictures_;  // by file
  std::unordered_map<const Sprite*, SpriteArt> sprites_;
  double text_scale_ = 1;  // the player's text size
  std::map<std::string, Font, std::less<>> fonts_;  // by name, at the window's size
  std::unordered_map<std::string, TextTexture> texts_;
  std::string text_key_;  // reused to look texts up
  std::map<std::string, TTF_Font*, std::less<>> fitted_fonts_;    // by name and size
  std::map<std::string, TTF_Font*, std::less<>> measuring_fonts_;  // by name
  // How boxed texts were set, by their font, size, text and box about the anchor.
  std::unordered_map<std::string, std::pair<int, std::string>> layouts_;
  std::set<std::string> warned_;
  int wanting_ = 0;
  bool files_coming_ = false;
  std::unique_ptr<CopyCache> copies_;
  std::vector<SDL_FRect> backdrop_tiles_;  // this frame's, kept for their storage
  DrawRecording* recording_ = nullptr;
  // The frame's calls, performed at its end, and the last frame's.
  std::vector<DrawCall> calls_, last_calls_;
  bool in_frame_ = false;
  // The clip of the calls performed as they come (renderers on the card, drawing after a frame's end).
  SDL_Rect clip_{0, 0, 1 << 20, 1 << 20};
  bool clipped_ = false;
  // The window as the first calls of `still_` left it.
  std::vector<DrawCall> still_;
  SDL_Texture* still_texture_ = nullptr;
  int still_w_ = 0, still_h_ = 0;
  long still_given_back_ = 0;  // textures given back when it was taken
  long given_back_ = 0;        // textures the canvas gave back
  size_t still_cut_ = 0;       // the calls the last frames began with alike
  int still_frames_ = 0;       // … for so many frames in a row
  size_t still_used_ = 0;
  bool still_dimmed_ = false;  // it ends at the dimmer (else it is a whole frame)
  Uint32 still_format_ = 0;
  std::vector<SDL_Rect> dirty_;  // regions of it drawn afresh this frame
  // The window holds what `last_calls_` drew, at this size, with the
  // textures there were then, and for `stray_` drawn over it after the frame.
  bool shown_ = false;
  int shown_w_ = 0, shown_h_ = 0;
  long shown_given_back_ = 0;
  std::vector<SDL_Rect> stray_;
  size_t kept_used_ = 0;
};

}  // namespace carom::sdl
