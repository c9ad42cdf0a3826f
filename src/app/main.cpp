// carom: the game binary. It plays in a window; without one (--headless) it
// runs a script through the headless runner. Built without the window
// (carom-headless), it is the runner alone: it loads none of the window's
// libraries, so it starts in the time its data takes to load, and it cannot
// take shots.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

#include "game/cli.h"
#include "game/data.h"
#include "game/headless_game.h"
#include "game/replays.h"
#include "runner/runner.h"
#ifdef CAROM_WINDOW
#include "app/window_main.h"
#include "frontend/shot.h"
#endif
#include "editor/editor_screen.h"
#include "game/level_option.h"
#include "progress/progress.h"
#include "shell/scenes.h"

using namespace carom;

namespace {

// --headless --replay FILE: plays the replay and tells whether it wins as recorded.
// Several replays play one after the other; the status is the worst of theirs.
int run_replay_check(const CliOptions& cli, const char* argv0) {
  std::vector<std::string> files{cli.replay};
  files.insert(files.end(), cli.more_replays.begin(), cli.more_replays.end());
  std::vector<Replay> replays;
  for (const std::string& f : files) {
    auto r = read_replay_file(f, std::cerr);
    if (!r) return 2;
    replays.push_back(std::move(*r));
  }
  const auto data = GameData::load_or_say(find_asset_dir(argv0), cli.scene_dir, "carom", std::cerr);
  if (!data) return 1;
  int status = 0;
  for (const Replay& r : replays) {
    status = std::max(status, check_replay(*data, r, cli.os, cli.display_given, cli.display_width,
                                           cli.display_height, std::cout, std::cerr));
  }
  return status;
}

int run_headless(const CliOptions& cli, const char* argv0) {
  if (!cli.replay.empty()) return run_replay_check(cli, argv0);
  std::vector<Command> commands;
  if (!cli.script.empty()) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (cli.script != "-") {
      // A folder, a device or a pipe is no script: it would run as an empty
      // one, or read without end.
      struct stat st {};
      if (::stat(cli.script.c_str(), &st) != 0) {
        std::cerr << "carom: cannot read the script " << cli.script << ": " << std::strerror(errno) << "\n";
        return 2;
      }
      if (!S_ISREG(st.st_mode)) {
        std::cerr << "carom: the script " << cli.script << " is not a regular file\n";
        return 2;
      }
      file.open(cli.script, std::ios::binary);
      if (!file) {
        std::cerr << "carom: cannot read the script " << cli.script << "\n";
        return 2;
      }
      in = &file;
    }
    // The scenes of the order and those the editor puts beside it.
    auto scenes = scene_order();
    scenes.insert(scenes.end(), {editor::kEditorScene, progress::kMadeScene, editor::kShelfScene});
    auto parsed = parse_script(*in, scenes, std::cerr);
    if (!parsed) return 2;
    commands = std::move(*parsed);
  }

  const std::string asset_dir = find_asset_dir(argv0);
  const auto data = GameData::load_or_say(asset_dir, cli.scene_dir, "carom", std::cerr);
  if (!data) return 1;

  HeadlessOptions o;
  o.os = cli.os;
  o.display_width = cli.display_width;
  o.display_height = cli.display_height;
  o.dpi = cli.dpi;
  o.data_dir = cli.data_dir.empty() ? default_data_dir() : cli.data_dir;
  o.seed = cli.seed_or_random();
  o.log = &std::cerr;
  o.hints = true;
  HeadlessGame game(*data, o);
  open_level_option(game.world(), cli.level_file, std::cerr);
  game.start();
  if (cli.script.empty()) {
    for (long i = 0; i < cli.frames && !game.world().ended(); ++i) game.world().step();  // nobody sees these frames: none is drawn
    return 0;
  }
#ifdef CAROM_WINDOW
  return run_script(game, commands, std::cout, std::cerr, make_shot(asset_dir));
#else
  return run_script(game, commands, std::cout, std::cerr, ShotFn{});
#endif
}

#ifdef _WIN32
// A windowed program starts without a console: what it prints goes to the
// console it was started from, when there is one. Output is written as it is
// on other systems, without a carriage return added to each line.
void windows_output() {
  const auto missing = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE;
  };
  if (missing(STD_OUTPUT_HANDLE) && missing(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  windows_output();
#endif
  std::string error;
  auto cli = parse_cli(argc, argv, error);
  if (!cli) {
    std::cerr << "carom: " << error << "\n" << cli_hint("carom");
    return 2;
  }
  if (cli->help) {
    std::cout << cli_usage();
    return 0;
  }
  if (cli->version) {
    std::cout << version_line();
    return 0;
  }
#ifdef CAROM_WINDOW
  if (cli->headless) return run_headless(*cli, argv[0]);
  if (!cli->script.empty()) {
    std::cerr << "carom: --script runs without a window; add --headless\n" << cli_hint("carom");
    return 2;
  }
  return run_window(*cli, argv[0]);
#else
  return run_headless(*cli, argv[0]);  // there is no window to play in
#endif
}
