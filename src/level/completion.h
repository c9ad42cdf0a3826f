// Winning a level: the completion sequence (run when the ball reaches the
// exit bar), the small stars of `show_small_stars`, and the level-complete board
// with its three buttons.
#pragma once

#include "common/button.h"
#include "common/scene_names.h"

namespace carom {

// Unlocks and saves the next level when this was the highest one, removes
// the exit, freezes the level, plays the fanfare and shows the board.
void complete_level(World& w);

// One small star for each collectible of the running level that is taken
// (by the flags in memory); a single star always stands at the left place.
void show_small_stars(World& w);

// The records the win broke ("First try!", "Fewest attempts", "Shortest
// flight"), a line each, on the board under the stars.
class RecordNotice final : public Instance {
 public:
  void on_draw(World& w) override;
};

// Plays the level's last win again, in the level itself, from its start.
class WatchButton final : public PushButton {
 public:
  void on_draw(World& w) override;

 protected:
  void act(World& w) override;
};

// The board shows its sprite.
class LevelCompleteMenu final : public Instance {};

// A star of the board. It shows its sprite, popping in after the stars made
// before it: the big star first, then the small ones, one after another.
// The pop is only drawn; the star's scale and state stay as they are.
class BoardStar : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_draw(World& w) override;

 private:
  long born_ = 0;  // the frame it was made in
  int place_ = 0;  // how many stars of the board were made before it
};
class BoardStarBig final : public BoardStar {};
class BoardStarSmall final : public BoardStar {};

// To the level map, 6 frames after a release. On the level-complete board it
// also draws the board's title; the pause menu's copy draws none.
class ButtonLevels final : public DeferredButton {
 public:
  ButtonLevels() : DeferredButton(6) {}
  void on_draw(World& w) override;

 protected:
  void before_wait(World& w) override { w.flags.level_frozen = false; }
  void fire(World& w) override { w.go_to(scenes::level_map.name); }
};

// Plays the level again, at the end of the frame of the release.
class RestartLevelButton final : public PushButton {
 protected:
  void act(World& w) override;
};

// On to the next scene in the order, 6 frames after a release; Enter and
// Space work it too.
class ButtonNextLevel final : public DeferredButton {
 public:
  ButtonNextLevel() : DeferredButton(6) {}

 protected:
  bool is_key(int key) const override { return key == keys::enter || key == keys::space; }
  void before_wait(World& w) override { w.flags.level_frozen = false; }
  // A put scene (a made level) goes on to the scene it names.
  void fire(World& w) override {
    const SceneData& s = w.scene_data(w.scene_index());
    if (s.next_scene.empty()) {
      w.go_next();
    } else {
      w.go_to(s.next_scene);
    }
  }
};

}  // namespace carom
