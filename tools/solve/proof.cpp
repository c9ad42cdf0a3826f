#include "tools/solve/proof.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "progress/progress.h"
#include "tools/solve/hints.h"

namespace carom::solve {

bool Proof::winnable() const {
  if (reports.empty()) return false;
  for (const LevelReport& r : reports) {
    if (r.wins == 0) return false;
  }
  return true;
}

Proof prove(const GameData& data, const editor::Level& level, const std::vector<Display>& displays,
            const Options& options, const Progress& progress) {
  const Solver solver(data, editor::made_scene(level, ""));
  std::vector<Task> tasks;
  for (const Display& d : displays) tasks.push_back({kMadeLevel, d});
  Proof p;
  p.reports = solver.solve(tasks, options, progress);
  for (const LevelReport& r : p.reports) {
    editor::ProofFigures f;
    f.display = r.display.name();
    f.win_share = std::round(r.win_share() * 10000) / 10000;
    f.star1 = r.star1();
    f.star2 = r.star2();
    f.fastest_win = r.fastest_win;
    if (r.win) {
      f.win_angle = std::round(r.win->angle * 1000) / 1000;
      f.win_frame = r.win->frame;
      f.widest_run = make_hint(solver, kMadeLevel, r.display, options).window;
    }
    p.figures.push_back(f);
  }
  return p;
}

FileText read_level_file(const std::string& path) {
  FileText out;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    out.error = std::filesystem::exists(path, ec) ? "is not a file" : "no such file";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "cannot be read";
    return out;
  }
  std::string text(editor::kMaxLevelBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    out.error = "cannot be read";
  } else if (text.size() > editor::kMaxLevelBytes) {
    out.error = "larger than " + std::to_string(editor::kMaxLevelBytes / 1024) + " KiB";
  } else {
    out.text = std::move(text);
  }
  return out;
}

}  // namespace carom::solve
