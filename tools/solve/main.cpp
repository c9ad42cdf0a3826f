// carom-solve: proves levels winnable by playing them headless.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/cli.h"
#include "shell/scenes.h"
#include "editor/level_file.h"
#include "game/replays.h"
#include "tools/solve/hints.h"
#include "tools/solve/proof.h"
#include "tools/solve/report.h"
#include "tools/solve/solver.h"

using namespace carom;
using namespace carom::solve;

namespace {

// CAROM_PLAY_ADDRESS is joined to the text around it as the program is compiled, so it has to be a
// string literal.
const char* kUsage =
    "usage: carom-solve [--all | --level N ... | --level FILE ...] [options]\n"
    "\n"
    "Plays every launch angle of a level (and a range of launch frames where anything\n"
    "moves) with the real game, and reports what wins and which stars can be taken.\n"
    "\n"
    "  --all              every level on every display shape; writes docs/levels.md and docs/levels.json\n"
    "  --level N          this level (may be given more than once)\n"
    "  --level FILE       a made level's file (or a file holding its link): proves it on each display and\n"
    "                     prints the figures (JSON); exit 0 when it is won on every display, 1 when not,\n"
    "                     2 for a bad file (\"FILE: what is wrong\")\n"
    "  --link             with --level FILE: print the proven level's share link instead\n"
    "  --replay FILE      with --link: print the replay's link, which the browser build plays (exit 2 for\n"
    "                     a file that is no replay, with \"FILE:LINE: what is wrong\")\n"
    "  --address URL      the page a share link opens (" CAROM_PLAY_ADDRESS ")\n"
    "  --export DIR       write the levels named (or --all) as made-level files DIR/level-N.json\n"
    "  --display WxH      only this display (may be given more than once;\n"
    "                     default: 720x480, 1920x1080, 1024x768, 2000x1000)\n"
    "  --step DEG         degrees between launch angles (0.1)\n"
    "  --frames N         launch frames tried where anything moves: 0, step, ... below N (120)\n"
    "  --frame-step N     frames between launch frames (10)\n"
    "  --flight N         frames a shot may fly before it counts as lost (1500)\n"
    "  --map FRAME        print what each angle does when launched at this frame, instead of a report\n"
    "  --trace DEG[@FRAME] print where the ball flies on this shot (JSON), instead of a report\n"
    "  --hints FILE       write the game's hint file: the middle of the widest run of winning angles\n"
    "                     for each level and display (the game reads assets/hints.json)\n"
    "  --heat             print, as JSON, how many shots (and winning shots) pass each 8-pixel cell\n"
    "  --docs DIR         where --all writes its reports (docs)\n"
    "  --threads N        worker threads (one per core)\n"
    "  --quiet            no progress\n"
    "  --version          show the version\n"
    "  --help             show this text\n"
    "\n"
    "An option's value may follow it as the next word or after '=' (--level=5).\n";

// Takes a number only when the whole word is one and it lies from lo to hi; otherwise out keeps
// its old value. The test of *s is needed for the empty word, where strtol gives 0 and *end is the
// terminator too. A number too large for long comes back as the largest long, which the range test
// then refuses for the limits used here.
bool parse_int(const char* s, int& out, int lo, int hi) {
  if (!s) return false;
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Whatever is neither a win nor a death shares the mark '~'.
char outcome_mark(const ShotResult& r) {
  switch (r.outcome) {
    case Outcome::win:
      return 'W';
    case Outcome::death:
      return '.';
    default:
      return '~';
  }
}

// Runs of equal outcome over the angles, and where the stars are taken.
void print_map(int level, const Display& d, int frame, const Options& o, const std::vector<ShotResult>& rs) {
  std::printf("level %d %s, launch frame %d (W win, . death, ~ still flying at %d frames)\n", level,
              d.name().c_str(), frame, o.max_flight);
  // Walks the results in stretches of equal key, i at the first and j at the last of each, and
  // turns indexes into degrees by the step. At step 0.1 the keys W W W . print as " W 0.0-0.2 .
  // 0.3-0.3".
  auto runs = [&](auto key, const char* label) {
    std::string line;
    for (size_t i = 0; i < rs.size();) {
      size_t j = i;
      while (j + 1 < rs.size() && key(rs[j + 1]) == key(rs[i])) ++j;
      char buf[96];
      const char k = key(rs[i]);
      // A blank key stands for nothing to report: the stretch is passed over but not printed, so
      // the star lines show only the angles that take the star.
      if (k != ' ') {
        std::snprintf(buf, sizeof buf, " %c %.1f-%.1f", k, static_cast<double>(i) * o.angle_step,
                      static_cast<double>(j) * o.angle_step);
        line += buf;
      }
      i = j + 1;
    }
    std::printf("%s:%s\n", label, line.c_str());
  };
  runs([](const ShotResult& r) { return outcome_mark(r); }, "outcome");
  runs([](const ShotResult& r) { return r.star1 ? '1' : ' '; }, "star 1 ");
  runs([](const ShotResult& r) { return r.star2 ? '2' : ' '; }, "star 2 ");
  // One mark a degree: a win anywhere in the degree shows W.
  const size_t per = std::max<size_t>(1, static_cast<size_t>(std::llround(1.0 / o.angle_step)));
  // At step 0.1 ten results go into one mark, so 3600 results give 360 marks, printed below in
  // four rows of 90.
  std::string deg;
  for (size_t i = 0; i < rs.size(); i += per) {
    char c = '.';
    // A win outranks a shot still flying, which outranks a death; once c is W no later result in
    // the group changes it. The min keeps a short last group inside the results.
    for (size_t k = i; k < std::min(rs.size(), i + per); ++k) {
      if (rs[k].outcome == Outcome::win) c = 'W';
      else if (c != 'W' && rs[k].outcome != Outcome::death) c = '~';
    }
    deg += c;
  }
  for (size_t i = 0; i < deg.size(); i += 90) std::printf("%3zu  %s\n", i, deg.substr(i, 90).c_str());
}

// --hints FILE: every level on every display, one after another (each sweep
// uses every core).
int write_hints(const Solver& solver, const std::vector<int>& levels, const std::vector<Display>& displays,
                const Options& opt, const std::string& file, bool quiet) {
  std::vector<HintReport> hints;
  bool ok = true;
  for (int level : levels) {
    for (const Display& d : displays) {
      hints.push_back(make_hint(solver, level, d, opt));
      const HintReport& h = hints.back();
      // One missing hint makes the exit code 3, but the loop goes on and the file is still written
      // with the hints that were found.
      ok = ok && h.found;
      if (!quiet) {
        std::fprintf(stderr, "level %2d %-9s %s %.1f@%d, %d winning angles around it\n", level, d.name().c_str(),
                     h.found ? "hint" : "NO HINT", h.shot.angle, h.shot.frame, h.window);
      }
    }
  }
  std::ofstream out(file);
  out << hints_json(hints).dump(1) << "\n";
  // A file that could not be opened fails the write as well, so this one test covers both. It
  // comes before the missing hints: 1 is returned even where 3 would apply.
  if (!out) {
    std::cerr << "carom-solve: cannot write " << file << "\n";
    return 1;
  }
  return ok ? 0 : 3;
}

// --export DIR: the shipped levels as made-level files.
int export_levels(const GameData& data, const std::vector<int>& levels, const std::string& dir) {
  std::error_code ec;
  // An error here is not reported by itself; if the folder is not there, opening the first file in
  // it fails and names that file.
  std::filesystem::create_directories(dir, ec);
  for (int n : levels) {
    const std::string file = (std::filesystem::path(dir) / ("level-" + std::to_string(n) + ".json")).string();
    for (const SceneData& s : data.scenes) {
      if (s.name != level_scene(n)) continue;
      std::ofstream out(file, std::ios::binary);
      out << editor::level_text(editor::level_of_scene(s, n));
      if (!out) {
        std::cerr << "carom-solve: cannot write " << file << "\n";
        return 1;
      }
    }
  }
  return 0;
}

// --level FILE ...: each made level proven on every display; 0 when all are
// won on every display, 1 when one is not, 2 when a file is bad.
int prove_files(const GameData& data, const std::vector<std::string>& files, const std::vector<Display>& displays,
                const Options& opt, bool link, const std::string& address, bool quiet) {
  int status = 0;
  for (const std::string& file : files) {
    const FileText ft = read_level_file(file);
    // Stays as it was made when the file could not be read; the line for error below then takes
    // the file's own message and never looks at this one.
    editor::Read read;
    if (ft.error.empty()) read = editor::read_level_or_link(ft.text, data.kinds);
    const std::string error = ft.error.empty() ? read.error : ft.error;
    if (!error.empty()) {
      std::cerr << file << ": " << error << "\n";
      // A bad file ends the run at once, so the files after it are not proven, while the output
      // for those before it has already been printed.
      return 2;
    }
    // A copy of its own, because the figures of the proof are written into it below when a link is
    // wanted.
    editor::Level level = *read.level;
    const auto start = std::chrono::steady_clock::now();
    const Proof proof = prove(data, level, displays, opt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Figures and timing go to stderr, which leaves stdout with nothing but the links or the JSON,
    // one line for each file.
    if (!quiet) {
      for (const auto& f : proof.figures) {
        std::fprintf(stderr, "%s %-9s wins %5.1f %%, star 1 %s, star 2 %s, fastest %d, widest run %d\n",
                     file.c_str(), f.display.c_str(), 100 * f.win_share, f.star1 ? "yes" : "NO",
                     f.star2 ? "yes" : "NO", f.fastest_win, f.widest_run);
      }
      std::fprintf(stderr, "%s: proven in %.1f s\n", file.c_str(), seconds);
    }
    if (!proof.winnable()) {
      std::cerr << file << ": cannot be won" << (link ? ", so it is not shared" : "") << "\n";
      // Not the end of the run: the remaining files are still proven, and a later one that can be
      // won does not set the status back to 0.
      status = 1;
    }
    if (link) {
      if (!proof.winnable()) continue;
      // The figures must be in the level before share_link is handed it. Only a level won on every
      // display gets this far.
      level.proof = proof.figures;
      std::cout << editor::share_link(level, address) << "\n";
    } else {
      std::cout << reports_json(proof.reports).dump() << "\n";
    }
  }
  return status;
}

}  // namespace

// Reads the options, settles help, version and replay links without loading the game, checks that
// the rest go together, then loads the data and runs one mode. The modes are tried in a fixed
// order: export, level files, trace, heat, hints, map, and last the full report; the first that
// was asked for ends the run. Exit codes are 0 for success, 1 when loading, writing or a level
// file's proof fails, 2 for bad arguments or input files, and 3 when a hint, a win or a star is
// missing.
int main(int argc, char** argv) {
  std::vector<int> levels;
  std::vector<Display> displays;
  Options opt;
  bool all = false, quiet = false, heat = false;
  // Below zero means no map was asked for. The option itself takes frames from 0 up, so frame 0
  // can be told from none.
  int map_frame = -1;
  std::optional<Shot> trace;
  std::string docs = "docs";
  std::string hints_file;
  bool help = false, version = false;
  std::vector<std::string> files, replays;
  bool link = false;
  std::string address = CAROM_PLAY_ADDRESS, export_dir;
  // Both makers return a handler that yields an error message, or an empty string when the value
  // was taken. The handlers hold references to the variables of main, so they must not outlive
  // them.
  const auto flag = [](bool& b) { return [&b](const std::string&) { return b = true, std::string(); }; };
  const auto number = [](int& out, int lo, int hi, const char* what) {
    return [&out, lo, hi, what](const std::string& v) { return parse_int(v.c_str(), out, lo, hi) ? "" : std::string(what); };
  };
  const std::vector<CliOption> table = {
      {"help", 'h', false, flag(help)},
      {"version", 0, false, flag(version)},
      {"all", 0, false, flag(all)},
      {"heat", 0, false, flag(heat)},
      {"quiet", 0, false, flag(quiet)},
      {"level", 0, true, [&](const std::string& v) {
         // A number names a shipped level; anything else is a made level's file.
         int n;
         // The second, wider parse catches numbers that are no level, such as 0 or -3, so that
         // they are refused with a message instead of being looked up as file names.
         if (parse_int(v.c_str(), n, 1, kLevels)) {
           levels.push_back(n);
         } else if (v.empty() || parse_int(v.c_str(), n, -1000000, 1000000)) {
           return std::string("--level takes a level from 1 to 60 or a level file");
         } else {
           files.push_back(v);
         }
         return std::string();
       }},
      {"link", 0, false, flag(link)},
      {"replay", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--replay takes a replay file");
         replays.push_back(v);
         return std::string();
       }},
      {"address", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--address takes the page's address");
         address = v;
         return std::string();
       }},
      {"export", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--export takes a folder");
         export_dir = v;
         return std::string();
       }},
      {"display", 0, true, [&](const std::string& v) {
         int w = 0, h = 0;
         // Splits at the first x: 720x480 gives 720 and 480. In 720x480x2 the second part is
         // 480x2, which parse_int refuses because of the letters left over.
         const auto x = v.find('x');
         if (x == std::string::npos || !parse_int(v.substr(0, x).c_str(), w, 1, 100000) ||
             !parse_int(v.substr(x + 1).c_str(), h, 1, 100000)) {
           return std::string("--display takes WIDTHxHEIGHT");
         }
         displays.push_back({w, h});
         return std::string();
       }},
      {"step", 0, true, [&](const std::string& v) {
         char* end = nullptr;
         opt.angle_step = std::strtod(v.c_str(), &end);
         // Written as a negated range so that NaN is refused too: every comparison with it is
         // false. The value is already stored in opt by then, which does no harm because an error
         // ends the run before it is used.
         if (v.empty() || *end || !(opt.angle_step >= 0.01 && opt.angle_step <= 45)) {
           return std::string("--step takes degrees from 0.01 to 45");
         }
         return std::string();
       }},
      {"frames", 0, true, number(opt.frame_span, 1, 100000, "--frames takes a number of frames")},
      {"frame-step", 0, true, number(opt.frame_step, 1, 100000, "--frame-step takes a number of frames")},
      {"flight", 0, true, number(opt.max_flight, 1, 1000000, "--flight takes a number of frames")},
      {"map", 0, true, number(map_frame, 0, 1000000, "--map takes a launch frame")},
      {"trace", 0, true, [&](const std::string& v) {
         char* end = nullptr;
         Shot sh;
         sh.angle = std::strtod(v.c_str(), &end);
         // For 12.5@30 strtod stops at the @ and the frame is read from what follows; for plain
         // 12.5 the frame keeps its default. Comparing end with the start refuses @30, where no
         // angle was read at all.
         if (v.empty() || end == v.c_str() || (*end && (*end != '@' || !parse_int(end + 1, sh.frame, 0, 1000000)))) {
           return std::string("--trace takes DEGREES or DEGREES@FRAME");
         }
         trace = sh;
         return std::string();
       }},
      {"threads", 0, true, number(opt.threads, 1, 1024, "--threads takes a number from 1 to 1024")},
      {"hints", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--hints takes a file");
         hints_file = v;
         return std::string();
       }},
      {"docs", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--docs takes a folder");
         docs = v;
         return std::string();
       }},
  };
  const std::string error = parse_options(argc, argv, table, nullptr);
  if (!error.empty()) {
    std::cerr << "carom-solve: " << error << "\n" << cli_hint("carom-solve");
    return 2;
  }
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  if (version) {
    std::cout << version_line("carom-solve");
    return 0;
  }
  // Replaces the levels named one by one, so none is done twice. It has to come before the checks
  // below, which use a filled list to tell that --all was given.
  if (all) {
    levels.clear();
    for (int n = 1; n <= kLevels; ++n) levels.push_back(n);
  }
  // A replay's link needs neither the game's assets nor a solver, so this is finished before
  // anything is loaded.
  if (!replays.empty()) {
    if (!link || !levels.empty() || !files.empty()) {
      std::cerr << "carom-solve: --replay goes with --link alone\n" << cli_hint("carom-solve");
      return 2;
    }
    int status = 0;
    for (const std::string& f : replays) {
      const auto r = read_replay_file(f, std::cerr);
      // Unlike a bad level file, a bad replay does not stop the others: their links are still
      // printed, and the status stays 2 to the end.
      if (r) std::cout << replay_link(*r, address) << "\n";
      else status = 2;
    }
    return status;
  }
  if (levels.empty() && files.empty()) {
    std::cerr << "carom-solve: name a level with --level N, or --all\n" << cli_hint("carom-solve");
    return 2;
  }
  // This refuses --all together with level files as well, since --all has filled the list of
  // levels by now.
  if (!files.empty() && !levels.empty()) {
    std::cerr << "carom-solve: give level numbers or level files, not both\n" << cli_hint("carom-solve");
    return 2;
  }
  if (link && files.empty()) {
    std::cerr << "carom-solve: --link goes with --level FILE\n" << cli_hint("carom-solve");
    return 2;
  }
  // Filled in only after all options are read, so that displays given by hand replace the standard
  // ones instead of adding to them.
  if (displays.empty()) displays = standard_displays();

  std::unique_ptr<GameData> data;
  try {
    data = GameData::load(find_asset_dir(argv[0]), "");
  } catch (const AssetError& e) {
    std::cerr << "carom-solve: " << e.what() << "\n";
    return 1;
  }
  // Exporting and proving files come before the solver is made, as neither uses this one;
  // prove_files hands the data itself to the proof.
  if (!export_dir.empty()) return export_levels(*data, levels, export_dir);
  if (!files.empty()) return prove_files(*data, files, displays, opt, link, address, quiet);
  Solver solver(*data);

  if (trace) {
    nlohmann::json out = nlohmann::json::array();
    for (int level : levels) {
      for (const Display& d : displays) {
        const auto t = solver.trace(level, d, *trace, opt.max_flight);
        nlohmann::json pts = nlohmann::json::array();
        for (const Vec2& p : t.ball) pts.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
        // Indexed by the value of the outcome, so the names must stand in the order of Outcome's
        // values, and an outcome added there needs a name here.
        const char* outcome[] = {"win", "death", "timeout", "no arrow"};
        out.push_back({{"level", level}, {"display", d.name()}, {"angle", trace->angle}, {"frame", trace->frame},
                       {"outcome", outcome[static_cast<int>(t.result.outcome)]}, {"frames", t.result.frames},
                       {"star1", t.result.star1}, {"star2", t.result.star2}, {"ball", pts}});
      }
    }
    std::cout << out.dump() << "\n";
    return 0;
  }
  if (heat) {
    nlohmann::json out = nlohmann::json::array();
    for (int level : levels) {
      for (const Display& d : displays) {
        const auto h = solver.heat(level, d, opt);
        out.push_back({{"level", level}, {"display", d.name()}, {"cell", h.cell}, {"columns", h.columns},
                       {"rows", h.rows}, {"all", h.all}, {"wins", h.wins}});
      }
    }
    std::cout << out.dump() << "\n";
    return 0;
  }
  if (!hints_file.empty()) return write_hints(solver, levels, displays, opt, hints_file, quiet);
  // The sweep is done at the one frame asked for, so --frames and --frame-step have no part in
  // choosing it.
  if (map_frame >= 0) {
    for (int level : levels) {
      for (const Display& d : displays) print_map(level, d, map_frame, opt, solver.sweep(level, d, map_frame, opt));
    }
    return 0;
  }

  std::vector<Task> tasks;
  for (int level : levels) {
    for (const Display& d : displays) tasks.push_back({level, d});
  }
  const auto start = std::chrono::steady_clock::now();
  // Starts a full second in the past, so the first call always gets by the limit of 0.2 seconds
  // below.
  double shown = -1;
  // Display shapes proven alike play their shots once where that gives the same figures.
  Options shared = opt;
  // Set on a copy, so opt keeps the options as they were given, and those are what the Markdown
  // report receives further down.
  shared.share_shapes = true;
  const auto reports = solver.solve(tasks, shared, [&](long done, long total, const Task& t) {
    if (quiet) return;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The last call, with done equal to total, is let through however soon it comes, so the line
    // ends at 100 %.
    if (s - shown < 0.2 && done < total) return;  // a few times a second is enough
    shown = s;
    std::fprintf(stderr, "\r%5.1f %% of %ld shots, %.0f s, at level %d %s   ", 100.0 * done / total, total, s,
                 t.level, t.display.name().c_str());
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long frames = 0, shots = 0, copied = 0;
  for (const auto& r : reports) frames += r.simulated, shots += r.shots, copied += r.shared;
  // Progress is written over and over on one line by the leading return; 80 blanks wipe it before
  // the report begins there.
  if (!quiet) std::fprintf(stderr, "\r%80s\r", "");
  for (const auto& r : reports) {
    std::fprintf(stderr, "level %2d %-9s wins %5.1f %%, star 1 %s, star 2 %s, fastest %d", r.level,
                 r.display.name().c_str(), 100 * r.win_share(), r.star1() ? "yes" : "NO", r.star2() ? "yes" : "NO",
                 r.fastest_win);
    if (r.shared > 0) std::fprintf(stderr, ", %.1f %% of its shots flown on an alike shape", 100.0 * r.shared / r.shots);
    std::fprintf(stderr, "\n");
  }
  // Printed even with --quiet, which silences only the progress. The test of seconds avoids
  // dividing by zero when the clock shows no time passed.
  std::fprintf(stderr, "%ld shots (%ld of them flown once for two alike display shapes), %ld frames in %.1f s: %.0f frames a second\n",
               shots, copied, frames, seconds, seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
  if (all) {
    std::filesystem::create_directories(docs);
    std::ofstream(std::filesystem::path(docs) / "levels.json") << reports_json(reports).dump(1) << "\n";
    std::ofstream(std::filesystem::path(docs) / "levels.md") << reports_markdown(reports, opt);
    std::cerr << "wrote " << docs << "/levels.md and " << docs << "/levels.json\n";
  } else {
    std::cout << reports_json(reports).dump() << "\n";
  }
  bool ok = true;
  // Every level must have a win and both stars on every display it was run on. A single report
  // whose second star no shot takes is enough for exit code 3, though the reports are written all
  // the same.
  for (const auto& r : reports) ok = ok && r.wins > 0 && r.star1() && r.star2();
  return ok ? 0 : 3;
}
