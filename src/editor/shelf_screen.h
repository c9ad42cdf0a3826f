// My levels, rm_mylevels: the player's own levels and the opened ones, a page
// of rows at a time, each with its name, its maker and how many of all shots
// win it; Play plays it (and comes back here), Edit opens it in the editor.
#pragma once

#include <vector>

#include "editor/shelf.h"
#include "runtime/world.h"

namespace carom::editor {

class ShelfScreen final : public Instance {
 public:
  static constexpr int kRows = 6;
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_draw(World& w) override;
  void on_key_release(World& w, int key) override;

 private:
  std::vector<ShelfEntry> entries_;
  int page_ = 0;
};

}  // namespace carom::editor
