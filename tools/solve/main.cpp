// carom-solve: proves levels winnable by playing them headless.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/solve/report.h"
#include "tools/solve/solver.h"

using namespace carom;
using namespace carom::solve;

namespace {

const char* kUsage =
    "usage: carom-solve [--all | --level N ...] [options]\n"
    "\n"
    "Plays every launch angle of a level (and a range of launch frames where anything\n"
    "moves) with the real game, and reports what wins and which stars can be taken.\n"
    "\n"
    "  --all              every level on every display shape; writes docs/levels.md and docs/levels.json\n"
    "  --level N          this level (may be given more than once)\n"
    "  --display WxH      only this display (default: 720x480, 1920x1080, 1024x768, 2000x1000)\n"
    "  --step DEG         degrees between launch angles (0.1)\n"
    "  --docs DIR         where --all writes its reports (docs)\n"
    "  --threads N        worker threads (one per core)\n"
    "  --help             show this text\n";

bool parse_int(const char* s, int& out, int lo, int hi) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels;
  std::vector<Display> displays;
  Options opt;
  bool all = false;
  std::string docs = "docs";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    auto bad = [&](const std::string& what) {
      std::cerr << "carom-solve: " << what << "\n" << kUsage;
      return 2;
    };
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--all") {
      all = true;
    } else if (a == "--level") {
      int n;
      if (!v || !parse_int(v, n, 1, kLevels)) return bad("--level takes a level from 1 to 60");
      levels.push_back(n);
      ++i;
    } else if (a == "--display") {
      int w = 0, h = 0;
      const char* x = v ? std::strchr(v, 'x') : nullptr;
      if (!x || !parse_int(std::string(v, x).c_str(), w, 1, 100000) || !parse_int(x + 1, h, 1, 100000)) {
        return bad("--display takes WIDTHxHEIGHT");
      }
      displays.push_back({w, h});
      ++i;
    } else if (a == "--step") {
      char* end = nullptr;
      opt.angle_step = v ? std::strtod(v, &end) : 0;
      if (!v || *end || !(opt.angle_step >= 0.01 && opt.angle_step <= 45)) return bad("--step takes degrees from 0.01 to 45");
      ++i;
    } else if (a == "--threads") {
      if (!v || !parse_int(v, opt.threads, 1, 1024)) return bad("--threads takes a number from 1 to 1024");
      ++i;
    } else if (a == "--docs") {
      if (!v) return bad("--docs takes a folder");
      docs = v;
      ++i;
    } else {
      return bad("unknown option " + a);
    }
  }
  if (all) {
    levels.clear();
    for (int n = 1; n <= kLevels; ++n) levels.push_back(n);
  }
  if (levels.empty()) {
    std::cerr << "carom-solve: name a level with --level N, or --all\n" << kUsage;
    return 2;
  }
  if (displays.empty()) displays = standard_displays();

  std::unique_ptr<GameData> data;
  try {
    data = GameData::load(find_asset_dir(argv[0]), "");
  } catch (const AssetError& e) {
    std::cerr << "carom-solve: " << e.what() << "\n";
    return 1;
  }
  Solver solver(*data);
  std::vector<LevelReport> reports;
  for (int level : levels) {
    for (const Display& d : displays) {
      const auto r = solver.solve(level, d, opt, [&](long done, long total) {
        std::cerr << "\rlevel " << level << " " << d.name() << ": " << (100 * done / total) << " %   " << std::flush;
      });
      std::cerr << "\rlevel " << level << " " << d.name() << ": wins " << 100 * r.win_share() << " %, star 1 "
                << (r.star1() ? "yes" : "NO") << ", star 2 " << (r.star2() ? "yes" : "NO") << ", fastest "
                << r.fastest_win << "\n";
      reports.push_back(r);
    }
  }
  if (all) {
    std::filesystem::create_directories(docs);
    std::ofstream(std::filesystem::path(docs) / "levels.json") << reports_json(reports).dump(1) << "\n";
    std::ofstream(std::filesystem::path(docs) / "levels.md") << reports_markdown(reports);
    std::cerr << "wrote " << docs << "/levels.md and " << docs << "/levels.json\n";
  } else {
    std::cout << reports_json(reports).dump() << "\n";
  }
  bool ok = true;
  for (const auto& r : reports) ok = ok && r.wins > 0 && r.star1() && r.star2();
  return ok ? 0 : 3;
}
