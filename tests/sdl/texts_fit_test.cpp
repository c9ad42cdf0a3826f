// Every screen in every language the game ships, at every text size and on
// every display shape: each text drawn stays inside the view, inside the board
// it stands on, and clear of the buttons and boxes beside it. Texts are
// measured in the game's own fonts and set as the window sets them: a text
// given its box is broken or made smaller to stay in it.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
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
  const char* then_tap = nullptr;  // after the script, a tap on this kind where it stands (it moves with the display)
  bool painted_in_english = false;  // in English its words are in its pictures
};
#define WIN_LEVEL_1 "wait 3\ngoto rm_level1\nwait 30\nmove 700 320\nwait 1\ntap 700 320\nwait 240\n"
const Screen kScreens[] = {
    {"menu", "wait 200\n", "playButton", nullptr, true},
    {"settings overlay", "wait 200\ntap 360 400\nwait 2\n", "pausemenu"},
    {"settings board", "wait 200\ntap 360 400\ntap 555 430\nwait 2\n", "prefsBoard"},
    {"credits", "wait 200\ntap 480 400\nwait 10\n", "hoverBoard"},
    {"instructions", "wait 200\ntap 600 400\nwait 10\n", "hoverBoard"},
    {"level", "wait 3\ngoto rm_level1\nwait 20\n", "arrow_ball"},
    {"paused", "wait 3\ngoto rm_level1\nwait 20\nkey p tap\nwait 5\n", "resumebutton"},
    {"level complete with its records", WIN_LEVEL_1, "recordnotice"},
    {"closing screen", "wait 3\ngoto rm_allcomplete\nwait 10\n"},
    {"level map", WIN_LEVEL_1 "goto rm_LevelSelection\nwait 10\n", "makebutton"},
    {"records board", WIN_LEVEL_1 "goto rm_LevelSelection\nwait 10\n", "recordsBoard", "recordsButton"},
    {"editor", "wait 3\ngoto rm_editor\nwait 5\n", "editorscreen"},
    {"my levels", "wait 3\ngoto rm_mylevels\nwait 5\n", "shelfscreen"},
};
#undef WIN_LEVEL_1

// What a text must stay clear of: every button and box.
const char* const kSolid[] = {"checkboxso", "checkboxsa", "closeButton", "prefsButton", "pausebutton", "resumebutton",
                              "restartbutton", "homebutton", "ButtonLevels", "restart", "ButtonNextLevel", "playButton",
                              "watchbutton", "recordsButton", "makebutton", "mylevelsbutton"};
// Where the settings board's sliders and boxes begin, right of the scene centre.
constexpr double kBoardControls = 6;
// What a text stands on, and must stay inside.
const char* const kBoards[] = {"pausemenu", "hoverBoard", "LevelCompleteMenu"};
const char* const kBoardPictures[] = {"spr_pausemenu", "spr_hoverBoard", "spr_LevelCompleteMenu"};

bool shows(const World& w, const std::string& kind) {
  for (const auto& p : w.instances()) {
    if (p->active() && !p->destroyed() && p->kind() == kind) return true;
  }
  return false;
}

std::vector<std::string> scene_names() {
  std::vector<std::string> out;
  for (const SceneData& s : test::game_data().scenes) out.push_back(s.name);
  // and those the editor puts beside them
  out.insert(out.end(), {"rm_editor", "rm_made", "rm_mylevels"});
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

// Is the picture drawn at (x, y) under a board drawn after it?
bool covered(const std::vector<headless::DrawCall>& calls, const std::vector<std::pair<size_t, Box>>& covers,
             const Sprite& sp, double x, double y) {
  size_t last = 0;
  bool drawn = false;
  for (size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    if (c.op == headless::DrawCall::Op::sprite && c.sprite && c.x == x && c.y == y &&
        (c.sprite == &sp || c.sprite->name == sp.name + "_plain")) {
      last = i;
      drawn = true;
    }
  }
  return drawn && std::any_of(covers.begin(), covers.end(), [&](const auto& c) {
           return c.first > last && x >= c.second.l && x <= c.second.r && y >= c.second.t && y <= c.second.b;
         });
}

struct Shape {
  int text_size;
  solve::Display display;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.text_size << " % on " << s.display.name(); }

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
      std::string script = screen.script;
      if (screen.then_tap) {
        // The script's own frames first, to find where the kind stands.
        std::istringstream first(script);
        std::ostringstream o, e;
        auto run = parse_script(first, scene_names(), e);
        ASSERT_TRUE(run) << e.str();
        ASSERT_EQ(run_script(g, *run, o, e, {}), 0) << e.str();
        const Instance* target = nullptr;
        for (const auto& p : g.world().instances()) {
          if (p->active() && !p->destroyed() && p->kind() == screen.then_tap) target = p.get();
        }
        ASSERT_TRUE(target) << screen.name << ": no " << screen.then_tap;
        script = "tap " + std::to_string(target->x()) + " " + std::to_string(target->y()) + "\nwait 5\n";
      }
      std::istringstream in(script);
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
      // A board drawn over earlier texts hides those under it.
      const auto& calls = g.canvas().calls();
      std::vector<std::pair<size_t, Box>> covers;  // the call that draws a board, and where
      for (size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        if (c.op != headless::DrawCall::Op::sprite || !c.sprite) continue;
        for (const char* k : kBoardPictures) {
          if (c.sprite->name != k) continue;
          const double l = c.x - c.sprite->origin.x * c.xscale, t = c.y - c.sprite->origin.y * c.yscale;
          covers.push_back({i, {l, t, l + c.sprite->width * c.xscale, t + c.sprite->height * c.yscale}});
        }
      }
      std::vector<Box> solids, boards;
      for (const auto& p : g.world().instances()) {
        if (!p->active() || p->destroyed() || !p->visible || !p->sprite()) continue;
        // The picture's own rectangle (none of these turn).
        const Sprite& sp = *p->sprite();
        const double l = p->x() - sp.origin.x * p->xscale(), t = p->y() - sp.origin.y * p->yscale();
        const Box b{l, t, l + sp.width * p->xscale(), t + sp.height * p->yscale()};
        for (const char* k : kSolid) {
          // Left out where a board is drawn over it.
          if (p->kind() == k && !covered(calls, covers, sp, p->x(), p->y())) solids.push_back(b);
        }
        for (const char* k : kBoards) {
          if (p->kind() == k) boards.push_back(b);
        }
      }
      if (!(screen.painted_in_english && lang.code == std::string("en"))) {
        ASSERT_FALSE(g.canvas().texts().empty()) << where << "no text drawn";
      }
      for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op != headless::DrawCall::Op::text) continue;
        const auto& t = g.canvas().texts()[calls[i].text];
        const bool hidden = std::any_of(covers.begin(), covers.end(), [&](const auto& c) {
          return c.first > i && t.x >= c.second.l && t.x <= c.second.r && t.y >= c.second.t && t.y <= c.second.b;
        });
        if (hidden) continue;
        // The level map's other pages stand beside the view, out of sight.
        if (t.x < view.l || t.x > view.r || t.y < view.t || t.y > view.b) continue;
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
            if (on_it) {
              EXPECT_TRUE(box.inside(b)) << where << "\"" << line << "\" " << show(box) << " leaves its board " << show(b);
            }
          }
          // The settings board's labels end before its sliders and boxes begin.
          if (screen.name == std::string("settings board") && t.align == Align::left && t.x < v.left + v.width / 2) {
            EXPECT_LE(box.r, g.world().scene_width() / 2.0 + kBoardControls)
                << where << "\"" << line << "\" runs into its row's control";
          }
          for (const Box& s : solids) {
            // A button's own word stays on it; any other text clear of it.
            const bool own_word = t.x > s.l && t.x < s.r && t.y > s.t && t.y < s.b;
            if (own_word) {
              EXPECT_TRUE(box.inside(s)) << where << "\"" << line << "\" " << show(box) << " leaves its button " << show(s);
            } else {
              EXPECT_FALSE(box.meets(s)) << where << "\"" << line << "\" " << show(box) << " runs into a button " << show(s);
            }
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
