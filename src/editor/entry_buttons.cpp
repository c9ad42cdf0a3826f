/*
 * Adds the editor's buttons to a scene once it is ready, runs them, and opens a level waiting from
 * start-up. add_entry_buttons() picks what to add by the scene's name and places it from the
 * view's edges. A map button is held by a press, fires on a release over it and changes scene from
 * its timer, while Edit goes at the press. The waiting level, the document and the shot to watch
 * pass between scenes in the world's EditorState.
 */
#include "editor/entry_buttons.h"

#include "common/sound.h"
#include "common/texts.h"
#include "editor/editor_screen.h"
#include "editor/kinds.h"
#include "levelselect/kinds.h"
#include "levelselect/level_map.h"
#include "progress/progress.h"

namespace carom::editor {

namespace {

constexpr Colour kFace{0, 128, 128};
constexpr double kFromTop = 24, kFromRight = 24, kFromBottom = 12;

// The box is centred on the instance; its left and top edges count as inside, its right and bottom
// edges do not.
bool over(const Instance& b, double w, double h, Vec2 p) {
  return p.x >= b.x() - w / 2 && p.x < b.x() + w / 2 && p.y >= b.y() - h / 2 && p.y < b.y() + h / 2;
}

void draw_box(World& world, const Instance& b, double w, double h, const char* word, double scale) {
  const Colour was = world.draw_colour();
  world.set_draw_colour(kFace);
  world.draw_rect(b.x() - w * scale / 2, b.y() - h * scale / 2, b.x() + w * scale / 2, b.y() + h * scale / 2);
  world.set_draw_colour(was);
  // On the button's face, whatever its size.
  world.draw_text("fnt_small", tr(world, word), b.x(), b.y() - 12, colours::white, Align::center,
                  {b.x() - w * scale / 2 + 2, b.y() - h * scale / 2, b.x() + w * scale / 2 - 2, b.y() + h * scale / 2});
}

}  // namespace

void MapEntry::on_create(World& w) { follower_.take(w, *this, kinds::move); }

void MapEntry::on_update(World& w) {
  follower_.follow(w, *this);
  if (w.exists(kinds::recordsBoard)) {  // the records board is over the map
    // Dropping the hold here keeps a press made before the board came from firing on a release
    // after it goes.
    held_ = false;
    return;
  }
  // The press is tested before the release, so a tap that does both in one frame still works.
  if (w.pointer_pressed() && over(*this, width_, kHeight, w.pointer())) held_ = true;
  if (!w.pointer_released()) return;
  if (held_ && over(*this, width_, kHeight, w.pointer())) {
    click(w);
    set_timer(0, 6);
  }
  held_ = false;
}

void MapEntry::on_timer(World& w, int) { w.go_to(scene_); }

void MapEntry::on_draw(World& w) {
  if (w.exists(kinds::recordsBoard)) return;
  draw_box(w, *this, width_, kHeight, word_, held_ ? 1.1 : 1.0);
}

void EditButton::on_update(World& w) {
  if (w.pointer_pressed() && over(*this, kWidth, kHeight, w.pointer())) {
    click(w);
    w.flags.level_frozen = false;
    w.go_to(kEditorScene);
  }
}

void EditButton::on_draw(World& w) { draw_box(w, *this, kWidth, kHeight, "Edit", 1.0); }

void open_given_level(World& w) {
  EditorState& st = w.keep<EditorState>();
  if (!st.opening) return;
  if (st.open_edit) {
    st.doc = Document(*st.opening);
    st.doc->header().proof = st.opening->proof;
    st.file.clear();
    st.selected = -1;
    w.go_to(kEditorScene);
  } else {
    play_made_level(w, *st.opening, levelselect::kMapScene);
  }
  // Cleared last, since both branches read it; left set, the level would open again at the next
  // rm_logo.
  st.opening.reset();
}

void add_entry_buttons(World& w) {
  const View& v = w.view();
  if (w.scene_name() == levelselect::kMapScene) {
    constexpr double kMake = 96, kMine = 140, kGap = 12;
    // Bottom right, clear of the page dots: the top right holds the star
    // total and the records' trophy.
    const double y = v.top + v.height - kFromBottom - MapEntry::kHeight / 2;
    const double right = v.left + v.width - kFromRight;
    // With the right margin at x = R, Make is centred at R - 48 and spans R - 96 to R; My levels
    // is centred at R - 178 and spans R - 248 to R - 108, which leaves the gap of 12.
    w.create<MapEntry>(kinds::makebutton, right - kMake / 2, y)->set("Make", kEditorScene, kMake);
    w.create<MapEntry>(kinds::mylevelsbutton, right - kMake - kGap - kMine / 2, y)->set("My levels", kShelfScene, kMine);
  } else if (w.scene_name() == "rm_logo") {
    // A level the game was started with opens once the game is up.
    open_given_level(w);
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
