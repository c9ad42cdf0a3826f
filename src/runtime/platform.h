// What the game needs from the machine it runs on: drawing, sound, the display
// and the system, and the advertising service. The headless platform
// (runtime/headless) and the window (runtime/sdl) implement these.
#pragma once

#include <array>
#include <string>

#include "runtime/assets.h"
#include "runtime/preferences.h"

namespace carom {

struct Colour {
  int r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

namespace colours {
constexpr Colour red{255, 0, 0};
constexpr Colour black{0, 0, 0};
constexpr Colour grey{128, 128, 128};
constexpr Colour teal{0, 128, 128};
constexpr Colour white{255, 255, 255};
}  // namespace colours

enum class Align { left, center };

// Where a text must stay, in scene coordinates: the button, board or line it
// stands on.
struct TextBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TextBox&) const = default;
};

// The region of a scene shown on the display, and where on the display.
struct View {
  bool visible = true;
  double left = 0, top = 0;
  int width = 0, height = 0;
  std::array<int, 4> port{0, 0, 0, 0};  // x, y, width, height on the display
  bool operator==(const View&) const = default;
};

// Draws one frame. Coordinates are scene coordinates; the canvas maps them
// through the view it is given at the start of the frame.
class Canvas {
 public:
  virtual ~Canvas() = default;
  // Names the scene whose frame begins next (a renderer picks its backdrop by it).
  virtual void scene(const std::string& /*name*/) {}
  // How the frame that begins next is drawn: the text's size, calmer effects.
  virtual void style(const DrawStyle& /*style*/) {}
  virtual void begin_frame(const View& view, int scene_width, int scene_height) = 0;
  virtual void sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale,
                      double angle, double alpha, Colour blend) = 0;
  virtual void text(const std::string& font, const std::string& text, double x, double y, Colour colour,
                    Align align, double alpha) = 0;
  // A text that must stay inside `box`: where the player's text size would
  // take it out, a canvas that measures its fonts sets it on more lines or
  // smaller (runtime/text_layout.h).
  virtual void text_in(const std::string& font, const std::string& text, double x, double y, Colour colour,
                       Align align, double alpha, const TextBox& /*box*/) {
    this->text(font, text, x, y, colour, align, alpha);
  }
  virtual void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) = 0;
  virtual void end_frame() = 0;
};

// A canvas that passes every call on to another; wrappers that draw something
// of their own over each frame derive from it.
class PassCanvas : public Canvas {
 public:
  explicit PassCanvas(Canvas& inner) : inner_(inner) {}
  void scene(const std::string& name) override { inner_.scene(name); }
  void style(const DrawStyle& style) override { inner_.style(style); }
  void begin_frame(const View& view, int scene_width, int scene_height) override {
    inner_.begin_frame(view, scene_width, scene_height);
  }
  void sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
              double alpha, Colour blend) override {
    inner_.sprite(s, frame, x, y, xscale, yscale, angle, alpha, blend);
  }
  void text(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
            double alpha) override {
    inner_.text(font, text, x, y, colour, align, alpha);
  }
  void text_in(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
               double alpha, const TextBox& box) override {
    inner_.text_in(font, text, x, y, colour, align, alpha, box);
  }
  void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override {
    inner_.rect(x1, y1, x2, y2, colour, alpha);
  }
  void end_frame() override { inner_.end_frame(); }

 protected:
  Canvas& inner_;
};

// Sound playback. "Playing" means the same in every build: a sound that was
// started plays for its length, unless stopped or paused.
class Audio {
 public:
  virtual ~Audio() = default;
  // Called once at the start of every frame with the frame's number.
  virtual void tick(long frame) = 0;
  virtual void play(const std::string& sound, int priority, bool loop) = 0;
  virtual void stop(const std::string& sound) = 0;
  virtual bool playing(const std::string& sound) const = 0;
  virtual void pause_all() = 0;
  virtual void resume_all() = 0;
  // The player's volumes, in per cent: the music and every other sound.
  virtual void set_volumes(int /*music*/, int /*effects*/) {}
};

enum class OsFamily { Linux, Windows, MacOS, Android, IOS };

const char* os_name(OsFamily os);
bool parse_os(const std::string& name, OsFamily& out);
inline bool is_desktop(OsFamily os) {
  return os == OsFamily::Linux || os == OsFamily::Windows || os == OsFamily::MacOS;
}
// The density a system's display is taken to have when nobody tells: a
// desktop monitor's 96 dpi, a phone's baseline 160.
inline double default_dpi(OsFamily os) { return is_desktop(os) ? 96 : 160; }

class System {
 public:
  virtual ~System() = default;
  virtual OsFamily os() const = 0;
  virtual int display_width() const = 0;
  virtual int display_height() const = 0;
  // The drawing surface for overlays (adverts are placed on it).
  virtual int overlay_width() const = 0;
  virtual int overlay_height() const = 0;
  // The display's density in pixels per inch: what a millimetre under a
  // finger is on the screen.
  virtual double display_dpi() const = 0;
  virtual void disable_power_saving() = 0;
  virtual void disable_double_click() = 0;
  // What the player's system asks for, as far as the front end can tell:
  // calmer motion, and the language (a code such as "de" or "pt-BR"; "" when unknown).
  virtual bool asks_reduced_motion() const { return false; }
  virtual std::string language() const { return ""; }
};

// The advertising service. Desktop builds use one that does nothing.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void init(const std::string& id) = 0;
  virtual void add_banner(const std::string& id, int size_code, double x, double y) = 0;
  virtual void move_banner(double x, double y) = 0;
  virtual double banner_width() const = 0;
  virtual double banner_height() const = 0;
  virtual void load_interstitial() = 0;
  virtual void show_interstitial() = 0;
};

// Hands a link the game made (a level shared from the editor) to the player
// outside the game, where the machine has a way to: the page puts it on the
// clipboard, or in its address bar where the clipboard is refused, and says
// which on screen. The window has none: its links are kept in files.
class LinkHandOver {
 public:
  virtual ~LinkHandOver() = default;
  // The address the game's links open (the page's own, without its fragment).
  virtual std::string address() const = 0;
  virtual void hand_over(const std::string& link) = 0;
};

// A shot of a level: the arrow's angle at the release, and the frames of the
// level run before the frame that sees the release.
struct HintShot {
  double angle = 0;
  int frame = 0;
};

// Proves hints: replays a level's shipped winning shot in a copy of the level
// seen through the game's own view and, when it fails there, tries nearby
// angles. The front end decides where that work runs (a window: on a thread
// of its own; the headless runner: at once, inside the request); the game
// only asks and looks at the answer, so no clock reaches it.
class HintService {
 public:
  enum class State { none, pending, proven, unproven };
  virtual ~HintService() = default;
  // Starts proving the hint of a level seen through `view` (again only when
  // nothing was asked for that level yet).
  virtual void request(int level, const View& view) = 0;
  virtual State state(int level) const = 0;
  // The proven shot; meaningful only in State::proven.
  virtual HintShot shot(int level) const = 0;
};

class NullHints final : public HintService {
 public:
  void request(int, const View&) override {}
  State state(int) const override { return State::unproven; }
  HintShot shot(int) const override { return {}; }
};

class NullAds final : public AdService {
 public:
  void init(const std::string&) override {}
  void add_banner(const std::string&, int, double, double) override {}
  void move_banner(double, double) override {}
  double banner_width() const override { return 0; }
  double banner_height() const override { return 0; }
  void load_interstitial() override {}
  void show_interstitial() override {}
};

}  // namespace carom
