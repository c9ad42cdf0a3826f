#include "editor/entry_buttons.h"

#include "common/sound.h"
#include "editor/editor_screen.h"
#include "editor/kinds.h"
#include "levelselect/kinds.h"
#include "levelselect/level_map.h"
#include "progress/progress.h"

namespace carom::editor {

namespace {

constexpr Colour kFace{0, 128, 128};
constexpr double kFromTop = 24, kFromRight = 24;

bool over(const Instance& b, double w, double h, Vec2 p) {
  return p.x >= b.x - w / 2 && p.x < b.x + w / 2 && p.y >= b.y - h / 2 && p.y < b.y + h / 2;
}

void draw_box(World& world, const Instance& b, double w, double h, const char* word, double scale) {
  const Colour was = world.draw_colour();
  world.set_draw_colour(kFace);
  world.draw_rect(b.x - w * scale / 2, b.y - h * scale / 2, b.x + w * scale / 2, b.y + h * scale / 2);
  world.set_draw_colour(was);
  world.draw_text("fnt_small", word, b.x, b.y - 12, colours::white, Align::center);
}

}  // namespace

void MakeButton::on_create(World& w) { follower_.take(w, *this, kinds::move); }

void MakeButton::on_update(World& w) {
  follower_.follow(w, *this);
  if (w.pointer_pressed() && over(*this, kWidth, kHeight, w.pointer())) held_ = true;
  if (!w.pointer_released()) return;
  if (held_ && over(*this, kWidth, kHeight, w.pointer())) {
    click(w);
    set_timer(0, 6);
  }
  held_ = false;
}

void MakeButton::on_timer(World& w, int) { w.go_to(kEditorScene); }

void MakeButton::on_draw(World& w) { draw_box(w, *this, kWidth, kHeight, "Make", held_ ? 1.1 : 1.0); }

void EditButton::on_update(World& w) {
  if (w.pointer_pressed() && over(*this, kWidth, kHeight, w.pointer())) {
    click(w);
    w.flags.level_frozen = false;
    w.go_to(kEditorScene);
  }
}

void EditButton::on_draw(World& w) { draw_box(w, *this, kWidth, kHeight, "Edit", 1.0); }

void add_entry_buttons(World& w) {
  const View& v = w.view();
  if (w.scene_name() == levelselect::kMapScene) {
    w.create(kinds::makebutton, v.left + v.width - kFromRight - MakeButton::kWidth / 2,
             v.top + kFromTop + MakeButton::kHeight / 2);
  } else if (w.scene_name() == progress::kMadeScene && w.scene_data(w.scene_index()).next_scene == kEditorScene) {
    w.create(kinds::editbutton, v.left + v.width - kFromRight - EditButton::kWidth / 2,
             v.top + kFromTop + EditButton::kHeight / 2);
    // Watching the proof's shot: once, in the play that the panel's Watch began.
    EditorState& st = w.keep<EditorState>();
    if (st.watch) {
      w.create<ShotReplay>(kinds::shotreplay, 0, 0)->set(st.watch->win_angle, st.watch->win_frame);
      st.watch.reset();
    }
  }
}

}  // namespace carom::editor
