// The real window, end to end, on a machine without a display or a sound
// card: xvfb-run gives a virtual display, xdotool moves and clicks the mouse
// and presses keys, ImageMagick's `import` takes screenshots, and SDL plays
// to its dummy audio driver. Skipped where those tools are missing.
//
// A flow (tests/sdl/window/*_flow.txt) is one command a line; coordinates are
// scene coordinates of the desktop's view (left 120, top 80, 720 × 480), which
// the window shows scaled to its size, keeping its shape, with bars:
//   scenes DIR | -                  scene files replacing the game's (DIR under tests/), or none
//   needs SCENE KIND [ROLE]         skip the flow while the scene holds no such instance
//   sleep SECONDS
//   move|press|release|click X Y    the mouse (button 1)
//   click_kind SCENE KIND [ROLE]    click where the scene file places that instance
//   key NAME                        a key, by its X name (Escape, BackSpace)
//   resize W H                      the window's new size in pixels
//   shot NAME                       a screenshot of the window
//   expect NAME X Y backdrop SCENE  the pixel shows the scene's backdrop
//   expect NAME X Y dimmed SCENE    … under the dimmer
//   expect NAME X Y colour R G B TOLERANCE
//   expect_ball NAME SCENE KIND DISTANCE   the ball is that far from where the scene places KIND
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "images.h"
#include "run_binary.h"
#include "runtime/json_file.h"
#include "runtime/sdl/art.h"
#include "window_flow.h"

namespace carom::test {
namespace {

namespace fs = std::filesystem;

const std::string kTests = CAROM_TEST_FIXTURES;
constexpr double kViewLeft = 120, kViewTop = 80;

bool have_program(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

std::string join(const std::vector<std::string>& w, size_t from) {
  std::string out;
  for (size_t i = from; i < w.size(); ++i) out += (i > from ? " " : "") + w[i];
  return out;
}

class Flow {
 public:
  explicit Flow(const std::string& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      auto w = words_of(line.substr(0, line.find('#')));
      if (!w.empty()) lines_.push_back(w);
    }
  }

  // The scene file the game would load for a scene.
  fs::path scene_file(const std::string& scene) const {
    if (!scene_dir_.empty() && fs::exists(fs::path(scene_dir_) / (scene + ".json"))) {
      return fs::path(scene_dir_) / (scene + ".json");
    }
    return fs::path(CAROM_SOURCE_ASSETS) / "scenes" / (scene + ".json");
  }

  // Where the scene places the first instance of a kind (with a role).
  std::optional<Vec2> placed(const std::string& scene, const std::string& kind, const std::string& role) const {
    const auto j = read_json_file(scene_file(scene).string());
    for (const auto& in : j["instances"]) {
      if (in["kind"] == kind && (role.empty() || in.value("role", "") == role)) {
        return Vec2{in["x"].get<double>(), in["y"].get<double>()};
      }
    }
    return std::nullopt;
  }

  // The shell script that plays the flow; empty with `skip` set when a need is not met.
  std::string script(const fs::path& out, std::string& skip) {
    std::ostringstream s;
    for (const auto& w : lines_) {
      if (w[0] == "scenes") scene_dir_ = w[1] == "-" ? "" : kTests + "/" + w[1];
      if (w[0] == "needs" && !placed(w[1], w[2], join(w, 3))) {
        skip = "no " + join(w, 2) + " in " + w[1] + " yet";
        return "";
      }
    }
    s << "set -u\ncd '" << out.string() << "'\n"
      << "SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software '" << CAROM_BINARY << "' --data-dir '"
      << (out / "data").string() << "'" << (scene_dir_.empty() ? "" : " --scene-dir '" + scene_dir_ + "'")
      << " > carom.out 2> carom.err &\n"
      << "pid=$!\n"
      << "W=$(timeout 10 xdotool search --sync --name '^carom$' | head -1)\n"
      << "if [ -z \"$W\" ]; then echo 'no window' > failed; kill $pid; exit 0; fi\n"
      << "eval $(xdotool getwindowgeometry --shell $W)\n"
      << "echo \"$WIDTH $HEIGHT\" > geometry\n"
      << "xdotool windowfocus --sync $W 2>/dev/null\n";
    size_ = {720, 480};
    auto at = [&](const std::string& x, const std::string& y) {
      const Vec2 p = to_window(std::stod(x), std::stod(y));
      return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
    };
    for (const auto& w : lines_) {
      const std::string& op = w[0];
      if (op == "resize") {
        size_ = {std::stoi(w[1]), std::stoi(w[2])};
        s << "xdotool windowsize --sync $W " << w[1] << " " << w[2] << "\nsleep 0.3\n";
      }
      if (op == "shot") shot_sizes_[w[1]] = size_;
      if (op == "sleep") s << "sleep " << w[1] << "\n";
      if (op == "move") s << "xdotool mousemove --window $W " << at(w[1], w[2]) << "\n";
      if (op == "press") s << "xdotool mousemove --window $W " << at(w[1], w[2]) << " sleep 0.05 mousedown 1\n";
      if (op == "release") s << "xdotool mousemove --window $W " << at(w[1], w[2]) << " sleep 0.05 mouseup 1\n";
      if (op == "click") {
        s << "xdotool mousemove --window $W " << at(w[1], w[2]) << " sleep 0.05 mousedown 1 sleep 0.05 mouseup 1\n";
      }
      if (op == "click_kind") {
        const auto p = placed(w[1], w[2], join(w, 3));
        if (!p) {
          ADD_FAILURE() << "no " << join(w, 2) << " in " << w[1];
          continue;
        }
        s << "xdotool mousemove --window $W " << at(std::to_string(p->x), std::to_string(p->y))
          << " sleep 0.05 mousedown 1 sleep 0.05 mouseup 1\n";
      }
      if (op == "key") s << "xdotool key " << w[1] << "\n";
      if (op == "shot") s << "import -window $W '" << w[1] << ".png'\n";
    }
    s << "kill -TERM $pid\nwait $pid\necho $? > status\n";
    return s.str();
  }

  // Where a scene point of the desktop's view shows in a window of the size
  // the flow has given it.
  Vec2 to_window(double x, double y, std::pair<int, int> size = {0, 0}) const {
    if (size.first == 0) size = size_;
    const double k = std::min(size.first / 720.0, size.second / 480.0);
    return {(size.first - 720 * k) / 2 + (x - kViewLeft) * k, (size.second - 480 * k) / 2 + (y - kViewTop) * k};
  }

  // Checks the screenshots against the flow's expectations.
  void check(const fs::path& out) const {
    const sdl::ArtTables art = sdl::ArtTables::load(CAROM_SOURCE_ASSETS);
    for (const auto& w : lines_) {
      if (w[0] != "expect" && w[0] != "expect_ball") continue;
      sdl::Image shot;
      std::string error;
      if (!sdl::read_png((out / (w[1] + ".png")).string(), shot, error)) {
        ADD_FAILURE() << error;
        continue;
      }
      if (w[0] == "expect_ball") {
        const auto from = placed(w[2], w[3], "");
        ASSERT_TRUE(from) << "no " << w[3] << " in " << w[2];
        const Blob ball = find_ball(shot);
        EXPECT_GE(ball.pixels, 40) << w[1] << ": no ball to be seen";
        const Vec2 f = to_window(from->x, from->y, shot_sizes_.at(w[1]));
        const double k = std::min(shot.width / 720.0, shot.height / 480.0);
        const double d = std::hypot(ball.x - f.x, ball.y - f.y) / k;
        EXPECT_GE(d, std::stod(w[4])) << w[1] << ": the ball is still by the " << w[3];
        continue;
      }
      const int x = std::stoi(w[2]), y = std::stoi(w[3]);
      const Vec2 p = to_window(x, y, shot_sizes_.at(w[1]));
      const int px = static_cast<int>(std::lround(p.x)), py = static_cast<int>(std::lround(p.y));
      if (w[4] == "colour") {
        EXPECT_TRUE(near_colour(shot, px, py, {std::stoi(w[5]), std::stoi(w[6]), std::stoi(w[7])}, std::stoi(w[8])))
            << w[1];
      } else {
        auto want = backdrop_colour(art, w[5], x, y);
        ASSERT_TRUE(want) << "no backdrop for " << w[5];
        if (w[4] == "dimmed") *want = {want->r * 2 / 5, want->g * 2 / 5, want->b * 2 / 5};
        EXPECT_TRUE(near_colour(shot, px, py, *want, 24)) << w[1] << ": not the " << w[4] << " backdrop of " << w[5];
      }
    }
  }

 private:
  std::vector<std::vector<std::string>> lines_;
  std::string scene_dir_;
  std::pair<int, int> size_{720, 480};
  std::map<std::string, std::pair<int, int>> shot_sizes_;
};

void play(const std::string& flow_name) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
    if (!have_program(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  Flow flow(kTests + "/sdl/window/" + flow_name);
  const fs::path out = test_output_dir() / ("window-" + fs::path(flow_name).stem().string());
  fs::remove_all(out);
  fs::create_directories(out);
  std::string skip;
  const std::string script = flow.script(out, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  std::ofstream(out / "flow.sh") << script;
  const std::string cmd = "xvfb-run -a -s '-screen 0 1280x800x24' bash '" + (out / "flow.sh").string() + "' > '" +
                          (out / "xvfb.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(out / "xvfb.log");
  ASSERT_FALSE(fs::exists(out / "failed")) << "the window did not open: " << slurp(out / "carom.err");
  EXPECT_EQ(slurp(out / "geometry"), "720 480\n");
  EXPECT_EQ(slurp(out / "status"), "0\n") << slurp(out / "carom.err");
  flow.check(out);
}

TEST(Window, PlaysTheStandInScenesWithMouseAndKeys) { play("fixture_flow.txt"); }
TEST(Window, PlaysFromTheLogoIntoLevelOneAndBack) { play("game_flow.txt"); }

TEST(Window, TheBallFinderSeesTheBallAwayFromTheArrow) {
  sdl::Image level;
  std::string error;
  ASSERT_TRUE(sdl::read_png(kTests + "/sdl/reference/screen_level.png", level, error)) << error;
  const Blob ball = find_ball(level);
  EXPECT_GE(ball.pixels, 40);
  EXPECT_NEAR(ball.x + kViewLeft, 340, 3);  // where the screen file puts it
  EXPECT_NEAR(ball.y + kViewTop, 262, 3);
  sdl::Image board;
  ASSERT_TRUE(sdl::read_png(kTests + "/sdl/reference/screen_pause.png", board, error)) << error;
  EXPECT_LT(find_ball(board).pixels, 40);  // the ball is not in that picture
}
}  // namespace
}  // namespace carom::test
