// The real window, end to end, on a machine without a display or a sound
// card: xvfb-run gives a virtual display, xdotool moves and clicks the mouse
// and presses keys, ImageMagick's `import` takes screenshots, and SDL plays
// to its dummy audio driver. Skipped where those tools are missing.
//
// The test drives the window itself, step by step, and never sleeps to let
// the game catch up: a shot takes screenshots until its expectations hold,
// with a deadline, so a busy machine only makes the flow slower.
//
// A flow (tests/sdl/window/*_flow.txt) is one command a line; coordinates are
// scene coordinates of the desktop's view (left 120, top 80, 720 × 480), which
// the window shows scaled to its size, keeping its shape, with bars:
//   scenes DIR | -                  scene files replacing the game's (DIR under tests/), or none
//   needs SCENE KIND [ROLE]         skip the flow while the scene holds no such instance
//   move|press|release|click X Y    the mouse (button 1)
//   click_kind SCENE KIND [ROLE]    click where the scene file places that instance
//   key NAME                        a key, by its X name (Escape, BackSpace)
//   focus_away | focus_back         the keyboard focus goes to the screen's root / back to the window
//   resize W H                      the window's new size in pixels
//   size W H                        wait until the window has this size (after a key that changes it)
//   shot NAME [steady]              screenshots of the window until every expectation of
//                                   NAME holds (steady: in two screenshots in a row)
//   expect NAME X Y backdrop SCENE  the pixel shows the scene's backdrop
//   expect NAME X Y dimmed SCENE    … under the dimmer
//   expect NAME X Y colour R G B TOLERANCE
//   expect_ball NAME SCENE KIND DISTANCE   the ball is at least that far from where the scene places KIND
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <map>
#include <thread>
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

// Waits until `ready` holds, checking every 50 ms, for at most `seconds`.
template <class Ready>
bool wait_for(Ready ready, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// How long a step may take to show on a busy machine before the flow fails.
constexpr double kDeadline = 60;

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

  // The scene folder the game is started with; empty with `skip` set when a need is not met.
  std::string scene_dir(std::string& skip) {
    for (const auto& w : lines_) {
      if (w[0] == "scenes") scene_dir_ = w[1] == "-" ? "" : kTests + "/" + w[1];
      if (w[0] == "needs" && !placed(w[1], w[2], join(w, 3))) {
        skip = "no " + join(w, 2) + " in " + w[1] + " yet";
        return "";
      }
    }
    return scene_dir_;
  }

  // Plays the flow on the window `window`, taking its screenshots into `out`.
  void play(const std::string& window, const fs::path& out) {
    art_ = sdl::ArtTables::load(CAROM_SOURCE_ASSETS);
    auto at = [&](double x, double y) {
      const Vec2 p = to_window(x, y, size_);
      return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
    };
    auto xdo = [&](const std::string& args) { std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); };
    const std::string click = " sleep 0.05 mousedown 1 sleep 0.05 mouseup 1";
    for (const auto& w : lines_) {
      const std::string& op = w[0];
      if (op == "resize") {
        size_ = {std::stoi(w[1]), std::stoi(w[2])};
        xdo("windowsize --sync " + window + " " + w[1] + " " + w[2]);
      } else if (op == "size") {
        size_ = {std::stoi(w[1]), std::stoi(w[2])};
        const std::string want = "WIDTH=" + w[1] + "\nHEIGHT=" + w[2] + "\n";
        std::string got;
        if (!wait_for(
                [&] {
                  got = output_of("xdotool getwindowgeometry --shell " + window + " | grep -E '^(WIDTH|HEIGHT)='");
                  return got == want;
                },
                kDeadline)) {
          ADD_FAILURE() << "the window never became " << w[1] << " x " << w[2] << "; it is " << got;
          return;
        }
      } else if (op == "move") {
        xdo("mousemove --window " + window + " " + at(std::stod(w[1]), std::stod(w[2])));
      } else if (op == "press" || op == "release") {
        xdo("mousemove --window " + window + " " + at(std::stod(w[1]), std::stod(w[2])) + " sleep 0.05 mouse" +
            (op == "press" ? "down" : "up") + " 1");
      } else if (op == "click") {
        xdo("mousemove --window " + window + " " + at(std::stod(w[1]), std::stod(w[2])) + click);
      } else if (op == "click_kind") {
        const auto p = placed(w[1], w[2], join(w, 3));
        if (!p) {
          ADD_FAILURE() << "no " << join(w, 2) << " in " << w[1];
          return;
        }
        xdo("mousemove --window " + window + " " + at(p->x, p->y) + click);
      } else if (op == "key") {
        xdo("key --window " + window + " " + w[1]);
      } else if (op == "focus_away") {
        xdo("windowfocus --sync \"$(xdotool search --maxdepth 0 --name '' | head -1)\"");
      } else if (op == "focus_back") {
        xdo("windowfocus --sync " + window);
      } else if (op == "hide") {
        xdo("windowunmap --sync " + window);
      } else if (op == "show") {
        xdo("windowmap --sync " + window);
      } else if (op == "shot") {
        if (!shoot(window, out, w[1], w.size() > 2 && w[2] == "steady")) return;
      } else if (op != "scenes" && op != "needs" && op != "expect" && op != "expect_ball") {
        ADD_FAILURE() << "unknown flow command " << op;
        return;
      }
    }
  }

 private:
  // Takes screenshots until the expectations of `name` hold; false, with the
  // failures reported, when the deadline passes first.
  bool shoot(const std::string& window, const fs::path& out, const std::string& name, bool steady) {
    const std::string file = (out / (name + ".png")).string();
    std::vector<std::string> failures;
    int held = 0;
    const bool ok = wait_for(
        [&] {
          std::system(("import -window " + window + " '" + file + "' 2>/dev/null").c_str());
          sdl::Image shot;
          std::string error;
          failures.clear();
          if (!sdl::read_png(file, shot, error)) {
            failures.push_back(error);
          } else {
            check(name, shot, failures);
          }
          held = failures.empty() ? held + 1 : 0;
          return held >= (steady ? 2 : 1);
        },
        kDeadline);
    if (!ok) {
      for (const auto& f : failures) ADD_FAILURE() << name << ": " << f;
    }
    return ok;
  }

  // Where a scene point of the desktop's view shows in a window of the given size.
  static Vec2 to_window(double x, double y, std::pair<int, int> size) {
    const double k = std::min(size.first / 720.0, size.second / 480.0);
    return {(size.first - 720 * k) / 2 + (x - kViewLeft) * k, (size.second - 480 * k) / 2 + (y - kViewTop) * k};
  }

  // The expectations of one shot that the picture does not meet.
  void check(const std::string& name, const sdl::Image& shot, std::vector<std::string>& failures) const {
    const std::pair<int, int> size{shot.width, shot.height};
    for (const auto& w : lines_) {
      if ((w[0] != "expect" && w[0] != "expect_ball") || w[1] != name) continue;
      if (w[0] == "expect_ball") {
        const auto from = placed(w[2], w[3], "");
        if (!from) {
          failures.push_back("no " + w[3] + " in " + w[2]);
          continue;
        }
        const Blob ball = find_ball(shot);
        if (ball.pixels < 40) {
          failures.push_back("no ball to be seen");
          continue;
        }
        const Vec2 f = to_window(from->x, from->y, size);
        const double k = std::min(shot.width / 720.0, shot.height / 480.0);
        const double d = std::hypot(ball.x - f.x, ball.y - f.y) / k;
        if (d < std::stod(w[4])) failures.push_back("the ball is still by the " + w[3]);
        continue;
      }
      const int x = std::stoi(w[2]), y = std::stoi(w[3]);
      const Vec2 p = to_window(x, y, size);
      const int px = static_cast<int>(std::lround(p.x)), py = static_cast<int>(std::lround(p.y));
      if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) {
        failures.push_back("(" + w[2] + ", " + w[3] + ") is outside the picture");
        continue;
      }
      Rgb want;
      int tolerance = 24;
      if (w[4] == "colour") {
        want = {std::stoi(w[5]), std::stoi(w[6]), std::stoi(w[7])};
        tolerance = std::stoi(w[8]);
      } else {
        const auto backdrop = backdrop_colour(art_, w[5], x, y);
        if (!backdrop) {
          failures.push_back("no backdrop for " + w[5]);
          continue;
        }
        want = *backdrop;
        if (w[4] == "dimmed") want = {want.r * 2 / 5, want.g * 2 / 5, want.b * 2 / 5};
      }
      if (auto r = near_colour(shot, px, py, want, tolerance); !r) failures.push_back(r.message());
    }
  }

  std::vector<std::vector<std::string>> lines_;
  std::string scene_dir_;
  std::pair<int, int> size_{720, 480};
  sdl::ArtTables art_;
};

// The virtual display with the game in it. The session script starts the
// game under xvfb-run, says where the display is, and ends the game when the
// test leaves a `done` file (or after a long deadline of its own).
class Session {
 public:
  Session(const fs::path& out, const std::string& scene_dir) : out_(out) {
    std::ofstream(out / "session.sh")
        << "set -u\ncd '" << out.string() << "'\n"
        << "SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software '" << CAROM_BINARY << "' --data-dir '"
        << (out / "data").string() << "'" << (scene_dir.empty() ? "" : " --scene-dir '" + scene_dir + "'")
        << " > carom.out 2> carom.err &\n"
        << "pid=$!\n"
        << "printf '%s\\n%s\\n' \"$DISPLAY\" \"${XAUTHORITY:-}\" > display.part && mv display.part display\n"
        << "n=0\n"
        << "while [ ! -e done ] && [ $n -lt 6000 ] && kill -0 $pid 2>/dev/null; do sleep 0.05; n=$((n+1)); done\n"
        << "kill -TERM $pid 2>/dev/null\nwait $pid\necho $? > status.part && mv status.part status\n";
    const std::string cmd = "xvfb-run -a -s '-screen 0 1280x800x24' bash '" + (out / "session.sh").string() + "' > '" +
                            (out / "xvfb.log").string() + "' 2>&1 &";
    std::system(cmd.c_str());
  }
  ~Session() { finish(); }

  // Points this process's X commands at the session's display; false when it never came.
  bool connect() {
    if (!wait_for([&] { return fs::exists(out_ / "display"); }, kDeadline)) return false;
    std::istringstream in(slurp(out_ / "display"));
    std::string display, xauthority;
    std::getline(in, display);
    std::getline(in, xauthority);
    setenv("DISPLAY", display.c_str(), 1);
    if (!xauthority.empty()) setenv("XAUTHORITY", xauthority.c_str(), 1);
    return true;
  }

  // Ends the game and gives its exit status ("" when it did not end in time).
  std::string finish() {
    if (finished_) return status_;
    finished_ = true;
    std::ofstream(out_ / "done") << "";
    wait_for([&] { return fs::exists(out_ / "status"); }, kDeadline);
    status_ = slurp(out_ / "status");
    return status_;
  }

 private:
  fs::path out_;
  bool finished_ = false;
  std::string status_;
};

void play(const std::string& flow_name) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
    if (!have_program(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  Flow flow(kTests + "/sdl/window/" + flow_name);
  std::string skip;
  const std::string scene_dir = flow.scene_dir(skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  // A folder of this run's own: flows of several test runs may share the machine.
  const fs::path out =
      test_output_dir() / ("window-" + fs::path(flow_name).stem().string() + "-" + std::to_string(getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  Session session(out, scene_dir);
  ASSERT_TRUE(session.connect()) << "no virtual display: " << slurp(out / "xvfb.log");
  const std::string window =
      output_of("timeout " + std::to_string(int(kDeadline)) + " xdotool search --sync --name '^carom$' | head -1");
  ASSERT_FALSE(window.empty()) << "the window did not open: " << slurp(out / "carom.err");
  const std::string id = window.substr(0, window.find('\n'));
  EXPECT_EQ(output_of("xdotool getwindowgeometry --shell " + id + " | grep -E '^(WIDTH|HEIGHT)='"),
            "WIDTH=720\nHEIGHT=480\n");
  std::system(("xdotool windowfocus --sync " + id + " >/dev/null 2>&1").c_str());
  flow.play(id, out);
  EXPECT_EQ(session.finish(), "0\n") << slurp(out / "carom.err");
  if (!::testing::Test::HasFailure()) fs::remove_all(out);
}

TEST(Window, PlaysTheStandInScenesWithMouseAndKeys) { play("fixture_flow.txt"); }
TEST(Window, PlaysFromTheLogoIntoLevelOneAndBack) { play("game_flow.txt"); }
TEST(Window, FullScreenWithoutAWindowManagerAndBack) { play("fullscreen_flow.txt"); }
TEST(Window, EveryKeyWorksOnItsScreen) { play("keys_flow.txt"); }
TEST(Window, ASwipeTurnsTheMapsPage) { play("swipe_flow.txt"); }
TEST(Window, PausesWhenAwayAndTheClickThatFocusesItDoesNothing) { play("focus_flow.txt"); }
TEST(Window, PausesWhenHiddenAndDrawsAgainWhenShown) { play("hidden_flow.txt"); }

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
