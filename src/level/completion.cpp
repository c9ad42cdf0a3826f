#include "level/completion.h"

#include <algorithm>
#include <cmath>

#include "common/fonts.h"
#include "common/kinds.h"
#include "common/texts.h"
#include "level/kinds.h"
#include "progress/progress.h"
#include "progress/records.h"

namespace carom {

namespace {

constexpr Vec2 kLevelsButton{478, 425};
constexpr Vec2 kRestartButton{381, 425};
constexpr Vec2 kNextButton{575, 425};
constexpr Vec2 kBigStar{474, 279};
constexpr Vec2 kLeftStar{382, 310};
constexpr Vec2 kRightStar{568, 310};
constexpr Vec2 kTitle{478, 142};
constexpr Vec2 kRecords{478, 346};      // the records this win broke, a line each
constexpr double kRecordLine = 20;
constexpr Vec2 kWatchButton{640, 224};
constexpr double kWatchLabelBelow = 26;  // the label "Watch" under the button
// Where the board's texts stay: the title across the board above the big star
// and the watch button; the records' lines, a line each; the watch label
// under its button, within the board's right edge.
constexpr TextBox kTitleBox{kTitle.x - 194, kTitle.y - 4, kTitle.x + 194, kWatchButton.y - 26};
constexpr double kRecordHalfWidth = 194;
constexpr double kWatchLabelHalfWidth = 46, kWatchLabelHeight = 28;

void create_at(World& w, KindId kind, Vec2 at) { w.create(kind, at.x, at.y); }

// The board's stars pop in one after another, in frames after they are made.
constexpr long kFirstPop = 10, kBetweenPops = 12, kPopFrames = 14;

// The pop's size: from nothing, a little past full size, then settling.
double pop_scale(double t) {
  constexpr double kOvershoot = 2.2;
  const double u = t - 1;
  return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
}

}  // namespace

void complete_level(World& w) {
  // A made level (one without a level number) unlocks nothing and keeps no
  // record; nor does a replay being watched.
  if (progress::level_number(w.scene_name())) {
    progress::note_completed_level(w);
    const bool watching = w.visit.watch.on;
    if (!watching) records::note_win(w);
    if (!watching && w.flags.completed_level == w.flags.unlocked_level) {
      ++w.flags.unlocked_level;
      progress::save_unlocked_level(w);
    }
  }
  w.destroy_all(kinds::exitbar);  // so this runs once a visit
  w.flags.level_frozen = true;
  play_effect(w, sounds::level_complete);
  w.create(kinds::blackscreen, 0, 0);
  w.create(kinds::LevelCompleteMenu, w.scene_width() / 2.0, w.scene_height() / 2.0);
  create_at(w, kinds::ButtonLevels, kLevelsButton);
  create_at(w, kinds::restart, kRestartButton);
  create_at(w, kinds::ButtonNextLevel, kNextButton);
  create_at(w, kinds::BoardStarBig, kBigStar);
  if (progress::level_number(w.scene_name())) {
    create_at(w, kinds::recordnotice, kRecords);
    if (records::load_replay(w.ini(), w.flags.completed_level, false)) create_at(w, kinds::watchbutton, kWatchButton);
  }
  // Collectibles taken in this visit count too.
  progress::load_collectibles(w);
  show_small_stars(w);
}

void show_small_stars(World& w) {
  const auto level = progress::level_number(w.scene_name());
  if (!level) return;
  const int c1 = w.flags.collectible(*level, 1), c2 = w.flags.collectible(*level, 2);
  if ((c1 == 1 && c2 == 0) || (c1 == 0 && c2 == 1)) {
    create_at(w, kinds::BoardStarSmall, kLeftStar);
  } else if (c1 == 1 && c2 == 1) {
    create_at(w, kinds::BoardStarSmall, kLeftStar);
    create_at(w, kinds::BoardStarSmall, kRightStar);
  }
}

void BoardStar::on_create(World& w) {
  born_ = w.frame();
  place_ = w.count(kinds::BoardStarBig) + w.count(kinds::BoardStarSmall) - 1;
}

void BoardStar::on_update(World& w) {
  // Tells the renderer where the star lands, at the height of its pop.
  if (w.frame() - born_ == kFirstPop + place_ * kBetweenPops + kPopFrames / 2) {
    w.publish(EventKind::board_star, *this, place_ + 1);
  }
}

void BoardStar::on_draw(World& w) {
  const long age = w.frame() - born_ - kFirstPop - place_ * kBetweenPops;
  if (age < 0) return;
  if (age >= kPopFrames) {
    w.draw_self(*this);
    return;
  }
  const double t = static_cast<double>(age + 1) / kPopFrames;
  const double s = pop_scale(t);
  if (sprite())
    w.draw_sprite(*sprite(), sprite_frame(), {x(), y()}, xscale() * s, yscale() * s, angle(), std::min(1.0, 3 * t));
}

void ButtonLevels::on_draw(World& w) {
  w.draw_self(*this);
  if (w.exists(kinds::LevelCompleteMenu)) w.draw_text(fonts::levelpass.name, tr(w, "Level Complete"), kTitle.x, kTitle.y, colours::red, Align::center, kTitleBox);
}

void RestartLevelButton::act(World& w) {
  w.flags.level_frozen = false;
  w.restart();
}

}  // namespace carom

namespace carom {

void RecordNotice::on_draw(World& w) {
  struct Line {
    int bit;
    const char* text;
  };
  static constexpr Line kLines[] = {{records::Fallen::first_try, "First try!"},
                                    {records::Fallen::fewest, "Fewest attempts"},
                                    {records::Fallen::flight, "Shortest flight"}};
  double at = y();
  for (const Line& l : kLines) {
    if (!(w.visit.fallen & l.bit)) continue;
    w.draw_text("fnt_small", tr(w, l.text), x(), at, colours::teal, Align::center,
                {x() - kRecordHalfWidth, at, x() + kRecordHalfWidth, at + kRecordLine + 4});
    at += kRecordLine;
  }
}

void WatchButton::on_draw(World& w) {
  w.draw_self(*this);
  const double top = y() + kWatchLabelBelow;
  w.draw_text("fnt_small", tr(w, "Watch"), x(), top, colours::teal, Align::center,
              {x() - kWatchLabelHalfWidth, top, x() + kWatchLabelHalfWidth, top + kWatchLabelHeight});
}

void WatchButton::act(World& w) {
  const auto level = progress::level_number(w.scene_name());
  if (!level) return;
  const auto replay = records::load_replay(w.ini(), *level, false);
  if (!replay) return;
  records::watch(w, *replay);
  w.flags.level_frozen = false;
  w.restart();
}


}  // namespace carom
