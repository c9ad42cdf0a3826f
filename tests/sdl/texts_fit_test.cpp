// Every screen in every language the game ships, at every text size and on
// every display shape: each text drawn stays inside the view, inside the board
// it stands on, and clear of the buttons and boxes beside it. Texts are
// measured in the game's own fonts and set as the window sets them: a text
// given its box is broken or made smaller to stay in it.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <sstream>

#include "common/languages.h"
#include "game/headless_game.h"
#include "game/solver.h"
#include "runner/runner.h"
#include "runtime/sdl/art.h"
#include "runtime/text_layout.h"
#include "support/game_data.h"
#include "support/temp_dir.h"

namespace carom {
namespace {

struct Screen {
  const char* name;
  const char* script;  // from the start; the texts of its last frame are looked at
  const char* shows = nullptr;  // a kind the screen must show: the script reached it
};
const Screen kScreens[] = {
    {"settings overlay", "wait 200\ntap 360 400\nwait 2\n"},
    {"settings board", "wait 200\ntap 360 400\ntap 555 430\nwait 2\n"},
    {"credits", "wait 200\ntap 480 400\nwait 10\n"},
    {"instructions", "wait 200\ntap 600 400\nwait 10\n"},
    {"level", "wait 3\ngoto rm_level1\nwait 20\n"},
    {"paused", "wait 3\ngoto rm_level1\nwait 20\nkey p tap\nwait 5\n"},
    {"level complete", "wait 3\ngoto rm_level1\nwait 30\nmove 700 320\nwait 1\ntap 700 320\nwait 240\n"},
    {"closing screen", "wait 3\ngoto rm_allcomplete\nwait 10\n"},
};

// What a text must stay clear of: every button and box.
const char* const kSolid[] = {"checkboxso", "checkboxsa", "closeButton", "prefsButton", "pausebutton", "resumebutton",
                              "restartbutton", "homebutton", "ButtonLevels", "restart", "ButtonNextLevel"};
// Where the settings board's sliders and boxes begin, right of the scene centre.
constexpr double kBoardControls = 6;
// What a text stands on, and must stay inside.
const char* const kBoards[] = {"pausemenu", "hoverBoard", "LevelCompleteMenu"};

bool shows(const World& w, const std::string& kind) {
  for (const auto& p : w.instances()) {
    if (p->active() && !p->destroyed() && p->kind() == kind) return true;
  }
  return false;
}

std::vector<std::string> scene_names() {
  std::vector<std::string> out;
  for (const SceneData& s : test::game_data().scenes) out.push_back(s.name);
  return out;
}

class Fonts {
 public:
  Fonts() : art_(sdl::ArtTables::load(CAROM_SOURCE_ASSETS)) { TTF_Init(); }
  ~Fonts() {
    for (auto& [n, f] : open_) TTF_CloseFont(f);
  }
  // The font's own size, in scene pixels.
  int own(const std::string& font) const { return art_.fonts.at(font).size; }
  // Widths and line heights in scene pixels, at any size of the font.
  TextMeasure measure(const std::string& font) {
    TTF_Font* f = open(font);
    return {[f](int px, std::string_view line) {
              int w = 0, h = 0;
              TTF_SetFontSize(f, px);
              if (line.empty()) return 0.0;
              return TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) == 0 ? w : -1.0;
            },
            [f](int px) {
              TTF_SetFontSize(f, px);
              return static_cast<double>(TTF_FontLineSkip(f));
            }};
  }

 private:
  TTF_Font* open(const std::string& font) {
    auto& f = open_[font];
    if (!f) {
      const auto& face = art_.fonts.at(font);
      f = TTF_OpenFont(face.file.c_str(), face.size);
    }
    return f;
  }
  sdl::ArtTables art_;
  std::map<std::string, TTF_Font*> open_;
};

struct Box {
  double l, t, r, b;
  bool meets(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
  bool inside(const Box& o) const { return l >= o.l && r <= o.r && t >= o.t && b <= o.b; }
};

std::string show(const Box& b) {
  std::ostringstream s;
  s << "[" << b.l << ", " << b.t << " .. " << b.r << ", " << b.b << "]";
  return s.str();
}

struct Shape {
  int text_size;
  solve::Display display;
};

class TextsFit : public testing::TestWithParam<Shape> {};

TEST_P(TextsFit, EveryScreenInEveryLanguageStaysInItsBoxes) {
  const Shape shape = GetParam();
  Fonts fonts;
  for (const Language& lang : languages()) {
    for (const Screen& screen : kScreens) {
      test::TempDir dir;
      std::ofstream(dir.path() / "Settings.ini")
          << "[Settings]\nLanguage=" << lang.code << "\nTextSize=" << shape.text_size << "\n";
      HeadlessOptions o;
      o.data_dir = dir.str();
      o.display_width = shape.display.width;
      o.display_height = shape.display.height;
      HeadlessGame g(test::game_data(), o);
      g.start();
      std::istringstream in(screen.script);
      std::ostringstream out, err;
      auto commands = parse_script(in, scene_names(), err);
      ASSERT_TRUE(commands) << err.str();
      ASSERT_EQ(run_script(g, *commands, out, err, {}), 0) << err.str();
      ASSERT_EQ(g.world().prefs.language, lang.code);
      ASSERT_EQ(g.world().prefs.text_size, shape.text_size);
      const std::string where = std::string(lang.code) + ", " + screen.name + ": ";
      if (screen.shows) {
        ASSERT_TRUE(shows(g.world(), screen.shows)) << where << "no " << screen.shows;
      }
      const View& v = g.world().view();
      const Box view{v.left, v.top, v.left + v.width, v.top + v.height};
      std::vector<Box> solids, boards;
      for (const auto& p : g.world().instances()) {
        if (!p->active() || p->destroyed() || !p->visible || !p->sprite()) continue;
        // The picture's own rectangle (none of these turn).
        const Sprite& sp = *p->sprite();
        const double l = p->x - sp.origin.x * p->xscale, t = p->y - sp.origin.y * p->yscale;
        const Box b{l, t, l + sp.width * p->xscale, t + sp.height * p->yscale};
        for (const char* k : kSolid) {
          if (p->kind() == k) solids.push_back(b);
        }
        for (const char* k : kBoards) {
          if (p->kind() == k) boards.push_back(b);
        }
      }
      ASSERT_FALSE(g.canvas().texts().empty()) << where << "no text drawn";
      for (const auto& t : g.canvas().texts()) {
        // Drawn in the language chosen, where it has the text.
        EXPECT_EQ(g.world().assets().translate(lang.code, t.text), t.text)
            << where << "\"" << t.text << "\" is drawn in English";
        // Set as the window sets it: at the player's size, or fitted to its box.
        const TextMeasure m = fonts.measure(t.font);
        const int own = fonts.own(t.font);
        const int wanted = static_cast<int>(std::lround(own * shape.text_size / 100.0));
        const TextLayout set = t.box ? lay_out(t.text, t.x, t.y, t.align, *t.box, own, wanted, m)
                                     : TextLayout{wanted, text_lines(t.text)};
        if (t.box) {
          EXPECT_TRUE(fits(set.lines, set.pixels, t.x, t.y, t.align, *t.box, m))
              << where << "\"" << t.text << "\" cannot be set inside its own box";
        }
        const double h = m.line_height(set.pixels);
        for (size_t n = 0; n < set.lines.size(); ++n) {
          const std::string& line = set.lines[n];
          if (line.find_first_not_of(' ') == std::string::npos) continue;
          const double w = m.width(set.pixels, line);
          ASSERT_GE(w, 0) << where << "cannot measure \"" << line << "\"";
          const double left = t.align == Align::center ? t.x - w / 2.0 : t.x;
          const Box box{left, t.y + n * h, left + w, t.y + (n + 1) * h};
          EXPECT_TRUE(box.inside(view)) << where << "\"" << line << "\" " << show(box) << " leaves the view";
          for (const Box& b : boards) {
            const bool on_it = t.x >= b.l && t.x <= b.r && t.y >= b.t && t.y <= b.b;
            if (on_it) EXPECT_TRUE(box.inside(b)) << where << "\"" << line << "\" " << show(box) << " leaves its board " << show(b);
          }
          // The settings board's labels end before its sliders and boxes begin.
          if (screen.name == std::string("settings board") && t.align == Align::left && t.x < v.left + v.width / 2) {
            EXPECT_LE(box.r, g.world().scene_width() / 2.0 + kBoardControls)
                << where << "\"" << line << "\" runs into its row's control";
          }
          for (const Box& s : solids) {
            EXPECT_FALSE(box.meets(s)) << where << "\"" << line << "\" " << show(box) << " runs into a button " << show(s);
          }
        }
      }
    }
  }
}

std::vector<Shape> shapes() {
  std::vector<Shape> out;
  for (int size : {100, 125, 150}) {
    for (const solve::Display& d : solve::standard_displays()) out.push_back({size, d});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(AllSizesAndShapes, TextsFit, testing::ValuesIn(shapes()), [](const auto& info) {
  return "text" + std::to_string(info.param.text_size) + "_" + info.param.display.name();
});

}  // namespace
}  // namespace carom
