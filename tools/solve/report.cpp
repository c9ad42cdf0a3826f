#include "tools/solve/report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace carom::solve {

using nlohmann::ordered_json;

namespace {

double round_to(double v, double unit) { return std::round(v / unit) * unit; }

ordered_json shot_json(const std::optional<Shot>& s) {
  if (!s) return nullptr;
  ordered_json j;
  j["angle"] = round_to(s->angle, 0.001);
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
    j["win_share"] = round_to(r.win_share(), 0.0001);
    j["star1"] = r.star1();
    j["star2"] = r.star2();
    j["fastest_win"] = r.fastest_win < 0 ? ordered_json(nullptr) : ordered_json(r.fastest_win);
    j["win"] = shot_json(r.win);
    j["star1_shot"] = shot_json(r.star1_shot);
    j["star2_shot"] = shot_json(r.star2_shot);
    levels.push_back(j);
  }
  ordered_json out;
  out["levels"] = levels;
  return out;
}

std::string reports_markdown(const std::vector<LevelReport>& reports) {
  std::ostringstream md;
  md << "# Levels\n\n"
     << "What the solver found for every level and display shape: the share of all launch angles (and launch\n"
     << "frames, where anything moves) that win, whether each star can be taken, the fastest win in frames of\n"
     << "flight, and one shot for each (angle at the release @ frames of the level before it).\n"
     << "Made by `carom-solve --all`; do not edit by hand.\n\n"
     << "| level | display | moving | win share | star 1 | star 2 | fastest win | a winning shot | star 1 shot | star 2 shot |\n"
     << "| ---: | --- | --- | ---: | --- | --- | ---: | --- | --- | --- |\n";
  for (const auto& r : reports) {
    char share[32];
    std::snprintf(share, sizeof share, "%.1f %%", 100 * r.win_share());
    md << "| " << r.level << " | " << r.display.name() << " | " << (r.moving ? "yes" : "") << " | " << share << " | "
       << (r.star1() ? "yes" : "**no**") << " | " << (r.star2() ? "yes" : "**no**") << " | "
       << (r.fastest_win < 0 ? std::string("**none**") : std::to_string(r.fastest_win)) << " | " << shot_text(r.win)
       << " | " << shot_text(r.star1_shot) << " | " << shot_text(r.star2_shot) << " |\n";
  }
  return md.str();
}

}  // namespace carom::solve
