#include "tools/solve/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace carom::solve {

using nlohmann::ordered_json;

namespace {

// Rounded to `places` decimals, so that the JSON shows the short number.
double round_to(double v, int places) {
  const double k = std::pow(10.0, places);
  return std::round(v * k) / k;
}

ordered_json shot_json(const std::optional<Shot>& s) {
  if (!s) return nullptr;
  ordered_json j;
  j["angle"] = round_to(s->angle, 3);
  j["frame"] = s->frame;
  return j;
}

std::string shot_text(const std::optional<Shot>& s) {
  if (!s) return "—";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f° @%d", s->angle, s->frame);
  return buf;
}

}  // namespace

ordered_json reports_json(const std::vector<LevelReport>& reports) {
  ordered_json levels = ordered_json::array();
  for (const auto& r : reports) {
    ordered_json j;
    j["level"] = r.level;
    j["display"] = r.display.name();
    j["win_share"] = round_to(r.win_share(), 4);
    j["star1"] = r.star1();
    j["star2"] = r.star2();
    j["fastest_win"] = r.fastest_win < 0 ? ordered_json(nullptr) : ordered_json(r.fastest_win);
    j["win"] = shot_json(r.win);
    j["star1_shot"] = shot_json(r.star1_shot);
    j["star2_shot"] = shot_json(r.star2_shot);
    j["widest_run"] = round_to(r.widest_run, 3);
    j["widest_run_frame"] = r.widest_run_frame;
    levels.push_back(j);
  }
  ordered_json out;
  out["levels"] = levels;
  return out;
}

std::string reports_markdown(const std::vector<LevelReport>& reports, const Options& o) {
  std::ostringstream md;
  char head[512];
  std::snprintf(head, sizeof head,
                "Launch angles every %g degrees over the full circle; where anything in the level moves, launched\n"
                "at frames 0, %d, ... below %d of the level. A shot still flying after %d frames counts as lost.\n\n",
                o.angle_step, o.frame_step, o.frame_span, o.max_flight);
  md << "# Levels\n\n"
     << "What the solver found for every level and display shape: the share of all shots that win (and that\n"
     << "die, or still fly at the bound), the share that take each star (winning or not; **no** where none does), the\n"
     << "fastest win in frames of flight, and one shot for each (the arrow's angle at the release @ the frames\n"
     << "of the level run before it). Made by `carom-solve --all`; do not edit by hand. What each level asks\n"
     << "of the player is written beside its design in `tools/levelgen/levels.py`. The widest run is the widest\n"
     << "span of neighbouring winning angles at one launch frame (@ that frame): how far a hand may miss and still win.\n\n"
     << head
     << "| level | display | moving | win share | deaths | lost | star 1 | star 2 | fastest win | a fastest win | star 1 shot | star 2 shot | widest run |\n"
     << "| ---: | --- | --- | ---: | ---: | ---: | --- | --- | ---: | --- | --- | --- | ---: |\n";
  auto share = [](long n, long of) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f %%", of ? 100.0 * static_cast<double>(n) / static_cast<double>(of) : 0.0);
    return std::string(b);
  };
  for (const auto& r : reports) {
    md << "| " << r.level << " | " << r.display.name() << " | " << (r.moving ? "yes" : "") << " | "
       << share(r.wins, r.shots) << " | " << share(r.deaths, r.shots) << " | " << share(r.timeouts, r.shots) << " | "
       << (r.star1() ? share(r.star1_shots, r.shots) : "**no**") << " | "
       << (r.star2() ? share(r.star2_shots, r.shots) : "**no**") << " | "
       << (r.fastest_win < 0 ? std::string("**none**") : std::to_string(r.fastest_win)) << " | " << shot_text(r.win)
       << " | " << shot_text(r.star1_shot) << " | " << shot_text(r.star2_shot) << " | ";
    char run[48];
    std::snprintf(run, sizeof run, "%.1f° @%d", r.widest_run, r.widest_run_frame);
    md << run << " |\n";
  }
  // How the levels grow harder: the rank correlation of the level's number
  // with its share of winning shots, and the narrowest widest run, by display.
  std::vector<std::string> names;
  for (const auto& r : reports) {
    if (std::find(names.begin(), names.end(), r.display.name()) == names.end()) names.push_back(r.display.name());
  }
  md << "\n## The curve\n\n"
     << "The rank correlation (Spearman's ρ) of the level's number with its win share, on each display shape\n"
     << "(−1: every level harder than the one before), and the narrowest widest run of any level.\n\n"
     << "| display | ρ | narrowest widest run |\n| --- | ---: | --- |\n";
  for (const std::string& name : names) {
    std::vector<double> numbers, shares;
    const LevelReport* narrowest = nullptr;
    for (const auto& r : reports) {
      if (r.display.name() != name) continue;
      numbers.push_back(r.level);
      shares.push_back(r.win_share());
      if (!narrowest || r.widest_run < narrowest->widest_run) narrowest = &r;
    }
    char row[160];
    std::snprintf(row, sizeof row, "| %s | %.3f | %.1f° (level %d) |\n", name.c_str(), spearman(numbers, shares),
                  narrowest->widest_run, narrowest->level);
    md << row;
  }
  return md.str();
}

}  // namespace carom::solve
