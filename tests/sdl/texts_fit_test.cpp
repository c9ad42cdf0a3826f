// Every screen in every language the game ships: each text drawn stays inside
// the view, inside the board it stands on, and clear of the buttons and boxes
// beside it. Texts are measured in the game's own fonts.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <sstream>

#include "common/languages.h"
#include "game/headless_game.h"
#include "runner/runner.h"
#include "runtime/sdl/art.h"
#include "support/game_data.h"
#include "support/temp_dir.h"

namespace carom {
namespace {

struct Screen {
  const char* name;
  const char* script;  // from the start; the texts of its last frame are looked at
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
  // The width of one line, in scene pixels.
  int width(const std::string& font, const std::string& line) {
    auto& f = open_[font];
    if (!f) {
      const auto& face = art_.fonts.at(font);
      f = TTF_OpenFont(face.file.c_str(), face.size);
    }
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return -1;
    return w;
  }
  int line_height(const std::string& font) { return open_[font] ? TTF_FontLineSkip(open_[font]) : 0; }

 private:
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

TEST(Texts, EveryScreenInEveryLanguageStaysInItsBoxes) {
  Fonts fonts;
  for (const Language& lang : languages()) {
    for (const Screen& screen : kScreens) {
      test::TempDir dir;
      std::ofstream(dir.path() / "Settings.ini") << "[Settings]\nLanguage=" << lang.code << "\n";
      HeadlessOptions o;
      o.data_dir = dir.str();
      HeadlessGame g(test::game_data(), o);
      g.start();
      std::istringstream in(screen.script);
      std::ostringstream out, err;
      auto commands = parse_script(in, scene_names(), err);
      ASSERT_TRUE(commands) << err.str();
      ASSERT_EQ(run_script(g, *commands, out, err, {}), 0) << err.str();
      ASSERT_EQ(g.world().prefs.language, lang.code);
      const std::string where = std::string(lang.code) + ", " + screen.name + ": ";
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
        std::istringstream lines(t.text);
        int n = 0;
        for (std::string line; std::getline(lines, line, '#'); ++n) {
          if (line.find_first_not_of(' ') == std::string::npos) continue;
          const int w = fonts.width(t.font, line);
          ASSERT_GE(w, 0) << where << "cannot measure \"" << line << "\"";
          const double h = fonts.line_height(t.font);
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

}  // namespace
}  // namespace carom
