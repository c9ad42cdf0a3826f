// The ways into the editor and back: "Make" and "My levels" on the level
// map, which travel with the page scroller as the home button does, and
// "Edit" on a level played from the editor. All are drawn boxes with their
// words, worked by a press over them: "Edit" acts on the press itself, since
// in a level the release launches the ball.
#pragma once

#include <string>

#include "common/follower.h"
#include "runtime/world.h"

namespace carom::editor {

class MapEntry final : public Instance {
 public:
  static constexpr double kHeight = 44;
  void set(const char* word, const char* scene, double width) { word_ = word, scene_ = scene, width_ = width; }
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_timer(World& w, int timer) override;
  void on_draw(World& w) override;

 private:
  const char* word_ = "";
  const char* scene_ = "";
  double width_ = 96;
  bool held_ = false;
  Follower follower_;
};

class EditButton final : public Instance {
 public:
  static constexpr double kWidth = 80, kHeight = 40;
  void on_update(World& w) override;
  void on_draw(World& w) override;
};

// Ready hooks: the map gets its buttons; a level played from the editor its
// "Edit" button; the first screen after start-up opens a level given then.
void add_entry_buttons(World& w);

}  // namespace carom::editor
