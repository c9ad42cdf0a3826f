// Killed at any moment, the game leaves Levels.ini whole: byte for byte the
// file as it was before the run or as one of the run's saves wrote it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "level/level_game.h"
#include "runtime/ini.h"

namespace carom::testing {
namespace {

constexpr int kLevelsWon = 12;  // each save waits for the disk twice: a dozen levels are enough

// Small levels: a star on the way, the exit a short shot away.
void write_levels(SceneFixture& scenes) {
  for (int n = 1; n <= kLevelsWon; ++n) {
    auto placed = level_frame(600, 320);
    placed.push_back({"collection1", 700, 320});
    scenes.write("rm_level" + std::to_string(n), placed);
  }
}

// Wins every level in turn: each takes its star (a save) and reaches the exit
// (another save), then the next-level button.
std::string winning_script() {
  std::string s = "wait 3\ngoto rm_level1\nwait 2\n";
  for (int n = 1; n <= kLevelsWon; ++n) s += "move 800 320\nwait 1\nrelease 800 320\nwait 40\ntap 575 425\nwait 8\n";
  return s;
}

// The file before the run: a level key and a good deal of other text, so
// that each save takes a while to write.
std::string old_file() {
  std::string s = "; kept by the game\n[Levels]\nLevel=1\n";
  for (int i = 0; i < 400; ++i) s += "; padding line " + std::to_string(i) + " ................................\n";
  return s;
}

// Every content the run may leave: the old file and each save in order. The
// stars that the whole run took (a few levels move theirs out of the shot's way)
// are saved before their level's exit.
std::vector<std::string> every_content(const IniText& last) {
  std::vector<std::string> out;
  IniText t = IniText::parse(old_file());
  out.push_back(t.str());
  for (int n = 1; n <= kLevelsWon; ++n) {
    const std::string star = "Level" + std::to_string(n) + "1";
    if (last.get("Levels", star)) {
      t.set("Levels", star, "1");
      out.push_back(t.str());
    }
    t.set("Levels", "Level", std::to_string(n + 1));
    out.push_back(t.str());
  }
  return out;
}

pid_t start_game(const std::string& scene_dir, const std::string& data_dir, const std::string& script) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(CAROM_BINARY, CAROM_BINARY, "--headless", "--seed", "1", "--scene-dir", scene_dir.c_str(), "--data-dir",
          data_dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(KillTest, LevelsIniIsAlwaysTheOldOrTheNewFile) {
  SceneFixture scenes;
  write_levels(scenes);
  TempDir data;
  const std::string script = (data.path() / "win.txt").string();
  std::ofstream(script) << winning_script();
  const fs::path save_dir = data.path() / "save";
  const fs::path file = save_dir / "Levels.ini";
  auto reset = [&] {
    fs::remove_all(save_dir);
    fs::create_directories(save_dir);
    std::ofstream(file, std::ios::binary) << old_file();
  };
  auto content = [&] {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };

  // A run to its end writes every save, and takes this long.
  reset();
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(start_game(scenes.dir(), save_dir.string(), script), &status, 0);
  const auto took = std::chrono::steady_clock::now() - t0;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const IniText last = IniText::parse(content());
  ASSERT_EQ(last.number("Levels", "Level"), kLevelsWon + 1) << "the run wins every level";
  const std::vector<std::string> saves = every_content(last);
  ASSERT_EQ(saves.back(), content());
  ASSERT_GT(saves.size(), 20u);
  const std::set<std::string> valid(saves.begin(), saves.end());

  // Then killed at random moments within that time, again and again.
  const char* runs_env = std::getenv("CAROM_KILL_RUNS");
  const int runs = runs_env ? std::atoi(runs_env) : 300;
  const long span = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  std::mt19937 rng(std::random_device{}());
  int mid_run = 0;
  for (int i = 0; i < runs; ++i) {
    reset();
    const pid_t pid = start_game(scenes.dir(), save_dir.string(), script);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const std::string now = content();
    ASSERT_TRUE(valid.count(now)) << "kill " << i << " left a file that no save wrote:\n" << now.substr(0, 400);
    mid_run += now != saves.front() && now != saves.back();
  }
  // Say how many kills fell between the first save and the last.
  std::cout << runs << " kills, " << mid_run << " between the first save and the last\n";
}

}  // namespace
}  // namespace carom::testing
