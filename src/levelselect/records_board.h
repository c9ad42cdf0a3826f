// The records on the level map: the star total and the first-try marks over
// the tiles, and the records board, opened by the trophy button, that lists
// the bests of the fifteen levels of the page in view and plays their wins
// again ("Watch").
#pragma once

#include "common/button.h"
#include "common/follower.h"
#include "progress/records.h"

namespace carom::levelselect {

// mapRecords: draws the star total ("57/120") at the view's top right, and
// "1st" on the tile of every level won with the first shot of a visit.
class MapRecords final : public Instance {
 public:
  void on_create(World& w) override;
  void on_draw(World& w) override;

 private:
  int stars_ = 0;
  std::array<bool, kLevels + 1> first_try_{};
};

// recordsButton: opens the records board 5 frames after a release (and
// closes it again); it keeps its place on the screen while the map slides.
class RecordsButton final : public DeferredButton {
 public:
  RecordsButton() : DeferredButton(5) {}
  void on_create(World& w) override;
  void on_update(World& w) override;

 protected:
  double rest_scale() const override { return 0.8; }
  double pressed_scale() const override { return 1.0; }
  void fire(World& w) override;

 private:
  Follower follower_;
};

// recordsBoard: the table of the page in view. A release on a row's "Watch"
// plays that level's last win; a release anywhere off the board closes it.
class RecordsBoard final : public Instance {
 public:
  static constexpr int kRows = 15;  // a page's levels
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_release(World& w) override;
  void on_draw(World& w) override;

 private:
  struct Row {
    records::LevelRecord record;
    bool replay = false;
  };
  void read(World& w);
  // The page's first level, and the row a point is on (-1: none).
  int first_level(const World& w) const;
  int row_at(double y) const;

  records::Table table_{};
  std::array<bool, kLevels + 1> replays_{};
  Follower follower_;
  long opened_ = 0;
};

// Adds the star total, the trophy button and its board's reader to the map.
void add_map_records(World& w);

}  // namespace carom::levelselect
