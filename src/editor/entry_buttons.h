// The ways into the editor and back: "Make" on the level map, which travels
// with the page scroller as the home button does, and "Edit" on a level
// played from the editor. Both are drawn boxes with their word, worked by a
// press over them: "Edit" acts on the press itself, since in a level the
// release launches the ball.
#pragma once

#include "common/follower.h"
#include "runtime/world.h"

namespace carom::editor {

class MakeButton final : public Instance {
 public:
  static constexpr double kWidth = 96, kHeight = 44;
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_timer(World& w, int timer) override;
  void on_draw(World& w) override;

 private:
  bool held_ = false;
  Follower follower_;
};

class EditButton final : public Instance {
 public:
  static constexpr double kWidth = 80, kHeight = 40;
  void on_update(World& w) override;
  void on_draw(World& w) override;
};

// Ready hooks: the map gets its "Make" button; a level played from the
// editor its "Edit" button.
void add_entry_buttons(World& w);

}  // namespace carom::editor
