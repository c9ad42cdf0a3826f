// The headless platform: draws nothing but records the texts of the last
// frame, plays sounds by the frame clock, and simulates the display, the
// system and (on phone builds) the advertising service, recording every call.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/frame_audio.h"
#include "runtime/platform.h"

namespace carom::headless {

struct DrawnText {
  std::string text, font;
  Colour colour;
  double x, y;
  Align align;
  double alpha;
  std::optional<TextBox> box;  // where it must stay, where the game said
};

// One drawing call of a frame, kept so that a real renderer can draw the
// frame again (the runner's `shot`).
struct DrawCall {
  enum class Op { sprite, text, rect };
  Op op;
  const Sprite* sprite = nullptr;  // sprite
  int frame = 0;
  double x = 0, y = 0;             // sprite, text; rect: first corner
  double x2 = 0, y2 = 0;           // rect: second corner
  double xscale = 1, yscale = 1, angle = 0;
  double alpha = 1;
  Colour colour;                   // sprite: blend; text, rect: colour
  size_t text = 0;                 // text: index into texts()
};

// Records the last frame: its texts (for the dump) and every drawing call.
class RecordingCanvas final : public Canvas {
 public:
  void scene(const std::string& name) override { scene_ = name; }
  void style(const DrawStyle& style) override { style_ = style; }
  void begin_frame(const View& view, int scene_width, int scene_height) override {
    texts_.clear();
    calls_.clear();
    view_ = view;
    scene_width_ = scene_width;
    scene_height_ = scene_height;
    drawn_ = true;
  }
  void sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
              double alpha, Colour blend) override {
    DrawCall c{DrawCall::Op::sprite};
    c.sprite = &s;
    c.frame = frame;
    c.x = x;
    c.y = y;
    c.xscale = xscale;
    c.yscale = yscale;
    c.angle = angle;
    c.alpha = alpha;
    c.colour = blend;
    calls_.push_back(c);
  }
  void text(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
            double alpha) override {
    DrawCall c{DrawCall::Op::text};
    c.x = x;
    c.y = y;
    c.alpha = alpha;
    c.colour = colour;
    c.text = texts_.size();
    calls_.push_back(c);
    texts_.push_back({text, font, colour, x, y, align, alpha, std::nullopt});
  }
  void text_in(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
               double alpha, const TextBox& box) override {
    this->text(font, text, x, y, colour, align, alpha);
    texts_.back().box = box;
  }
  void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override {
    DrawCall c{DrawCall::Op::rect};
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.alpha = alpha;
    c.colour = colour;
    calls_.push_back(c);
  }
  void end_frame() override {}

  const std::vector<DrawnText>& texts() const { return texts_; }
  const std::vector<DrawCall>& calls() const { return calls_; }
  // Whether a frame has been drawn yet, and that frame's scene and view.
  bool drawn() const { return drawn_; }
  const std::string& scene_name() const { return scene_; }
  const View& view() const { return view_; }
  // Draws the last frame again on another canvas.
  void replay(Canvas& c) const {
    c.scene(scene_);
    c.style(style_);
    c.begin_frame(view_, scene_width_, scene_height_);
    for (const DrawCall& d : calls_) {
      switch (d.op) {
        case DrawCall::Op::sprite:
          c.sprite(*d.sprite, d.frame, d.x, d.y, d.xscale, d.yscale, d.angle, d.alpha, d.colour);
          break;
        case DrawCall::Op::text: {
          const DrawnText& t = texts_[d.text];
          if (t.box) {
            c.text_in(t.font, t.text, t.x, t.y, t.colour, t.align, t.alpha, *t.box);
          } else {
            c.text(t.font, t.text, t.x, t.y, t.colour, t.align, t.alpha);
          }
          break;
        }
        case DrawCall::Op::rect:
          c.rect(d.x, d.y, d.x2, d.y2, d.colour, d.alpha);
          break;
      }
    }
    c.end_frame();
  }

 private:
  std::vector<DrawnText> texts_;
  std::vector<DrawCall> calls_;
  std::string scene_;
  View view_;
  int scene_width_ = 0, scene_height_ = 0;
  DrawStyle style_;
  bool drawn_ = false;
};

// The frame clock of sounds stands in runtime/frame_audio.h: the window's
// mixer keeps time by it too.
using carom::FrameAudio;
using carom::PlayedSound;

class FixedSystem final : public System {
 public:
  // `dpi` 0: the system family's usual density.
  FixedSystem(OsFamily os, int width, int height, double dpi = 0)
      : os_(os), width_(width), height_(height), dpi_(dpi > 0 ? dpi : default_dpi(os)) {}
  OsFamily os() const override { return os_; }
  int display_width() const override { return width_; }
  int display_height() const override { return height_; }
  int overlay_width() const override { return width_; }
  int overlay_height() const override { return height_; }
  double display_dpi() const override { return dpi_; }
  void disable_power_saving() override { power_saving_off_ = true; }
  void disable_double_click() override { double_click_off_ = true; }
  bool power_saving_off() const { return power_saving_off_; }
  bool double_click_off() const { return double_click_off_; }
  bool asks_reduced_motion() const override { return asks_reduced_motion_; }
  std::string language() const override { return language_; }
  void set_asks(bool reduced_motion, std::string language) {
    asks_reduced_motion_ = reduced_motion;
    language_ = std::move(language);
  }

 private:
  OsFamily os_;
  int width_, height_;
  bool asks_reduced_motion_ = false;
  std::string language_;
  double dpi_;
  bool power_saving_off_ = false, double_click_off_ = false;
};

struct AdCall {
  long frame;
  std::string op;
  std::vector<std::string> args;  // identifiers as strings, numbers formatted
  std::vector<double> numbers;    // the numeric arguments, in order
};

// A stand-in for the phone advertising service: a banner of 320 × 50 display
// pixels, and an interstitial that is loaded, held and shown.
class SimulatedAds final : public AdService {
 public:
  // `clock` tells the frame in which a call is made.
  explicit SimulatedAds(std::function<long()> clock) : clock_(std::move(clock)) {}
  // A copy of another's state, on another clock.
  SimulatedAds(const SimulatedAds& from, std::function<long()> clock) : SimulatedAds(from) {
    clock_ = std::move(clock);
  }
  void init(const std::string& id) override;
  void add_banner(const std::string& id, int size_code, double x, double y) override;
  void move_banner(double x, double y) override;
  double banner_width() const override { return has_banner_ ? 320 : 0; }
  double banner_height() const override { return has_banner_ ? 50 : 0; }
  void load_interstitial() override;
  void show_interstitial() override;

  bool has_banner() const { return has_banner_; }
  double banner_x() const { return x_; }
  double banner_y() const { return y_; }
  bool interstitial_loaded() const { return loaded_; }
  int interstitials_shown() const { return shown_; }
  std::vector<AdCall> take_calls();

 private:
  void record(const std::string& op, std::vector<std::string> args, std::vector<double> numbers);
  std::function<long()> clock_;
  bool has_banner_ = false, loaded_ = false;
  double x_ = 0, y_ = 0;
  int shown_ = 0;
  std::vector<AdCall> calls_;
};

}  // namespace carom::headless
