// Turned, mirrored and resized copies of pictures, for renderers that do
// that on the processor (SDL's software renderer turns, resizes and smooths
// every pixel of a picture each time it draws it so, in a picture of its own
// made for the draw). Each such copy of a picture is made once, by the
// renderer itself, so that it holds the very pixels the renderer would draw;
// afterwards it is copied like any other picture. Turns are kept at angles a
// step apart that is fine enough for no pixel to move by more than half a
// pixel. The copies live within a memory budget: a picture whose copies
// would not all fit (the large turning hazards) is turned by a Turner, which
// turns only its opaque part and keeps the turns it made within a budget of
// their own, as large as the copies', and one the Turner
// cannot take (mirrored or resized as well) is drawn by the renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/sdl/draw_calls.h"
#include "runtime/sdl/turner.h"

namespace carom::sdl {

class CopyCache {
 public:
  CopyCache(SDL_Renderer* renderer, size_t budget_bytes);
  ~CopyCache();
  CopyCache(const CopyCache&) = delete;
  CopyCache& operator=(const CopyCache&) = delete;

  // For a copy_ex call, or a copy call that resizes: the plain copy call
  // that draws the same from a prepared copy (made now if need be), or
  // nullptr when the call is drawn as it is (then the caller performs it).
  // The result lives until the next call.
  const DrawCall* prepared(const DrawCall& call, long frame);
  // Gives back the turns of pictures not drawn since `frame`.
  void forget_unused_since(long frame);
  // Gives back every turn of a texture that is about to be destroyed.
  void forget(SDL_Texture* texture);
  void clear();
  // The copies' bytes, the turners' own among them; their kept turns (within a
  // budget of their own, as large) come beside them.
  size_t bytes() const { return bytes_; }
  // What the turners' kept turns take, how many they are, and how many
  // turns the turners made afresh so far.
  size_t kept_turn_bytes() const { return store_.used; }
  size_t kept_turns() const;
  long turns_made() const;
  size_t reserved() const { return reserved_; }
  // Counts the textures and turners given back: a drawing call kept from
  // an earlier frame may name a texture only while this stays the same.
  long given_back() const { return given_back_; }

  // The angle step (degrees) for a picture whose farthest corner lies
  // `radius` pixels from the centre of the turn: whole degrees that divide
  // the circle where they are fine enough, else a whole fraction of one.
  static double step_for(double radius);

 private:
  struct Key {
    SDL_Texture* texture;
    SDL_Rect src;
    int w, h;
    float cx, cy;
    int flip;  // -1: not turned, only resized
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Turn {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the turned picture's box, from the draw's corner
    bool made = false;
  };
  struct Group {
    bool kept = false;  // false: over the budget, the renderer turns it
    std::unique_ptr<Turner> turner;  // over the budget, turned at each draw
    double step = 1;
    size_t reserved = 0;
    long used = 0;
    std::vector<Turn> turns;
  };
  void make(const Key& key, const DrawCall& call, double angle, Turn& out);
  // The picture of a turn call read back, for a Turner (nullptr where it cannot take it).
  std::unique_ptr<Turner> make_turner(const Key& key, const DrawCall& call);
  // Performs `c` alone on a clear w x h picture and reads it into pixels_:
  // `no_picture` where the picture cannot be made, `unread` where it was
  // made but could not be drawn on or read.
  enum class Alone { read, no_picture, unread };
  Alone read_alone(const DrawCall& c, int w, int h);
  void drop(Group& g);

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0, reserved_ = 0;
  TurnStore store_;          // before the groups: their turners give their turns back to it
  long given_back_ = 0;
  std::unordered_map<Key, Group, KeyHash> groups_;
  std::vector<Uint32> pixels_;  // read back from a fresh turn
  DrawCall out_;
};

}  // namespace carom::sdl
