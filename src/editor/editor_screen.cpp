/*
 * Runs the level editor's screen: it turns taps and drags into steps of the Document, and draws
 * the level, the bars and the proof's panel. A press chooses what the pointer holds and which
 * piece is selected, and places an armed piece at once; the other steps wait for the release. The
 * document, the selection, the prover and the message live in EditorState, which the world keeps,
 * while the drag belongs to the screen itself. The functions at the end start a made level, take
 * in an opened one and put the editor's scenes into the world.
 */
#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/sound.h"
#include "common/texts.h"
#include "editor/difficulty.h"
#include "editor/kinds.h"
#include "editor/shelf.h"
#include "level/aiming.h"
#include "level/kinds.h"
#include "levelselect/level_map.h"
#include "progress/progress.h"
#include "runtime/keys.h"
#include "shell/scenes.h"

namespace carom::editor {

namespace {

// The bars along the view's top (the palette) and bottom (the tools).
constexpr double kBar = 56;
// The pitch of the slots, not their drawn width: each box leaves 4 pixels free on either side, so
// a slot of 64 is drawn 56 wide.
constexpr double kPaletteSlot = 64, kToolSlot = 76;
constexpr double kIcon = 40;        // a palette piece fits a square this wide
// Used whole to test a press and halved to draw the mark, so the area that answers is 28 pixels
// wide and the square seen is 14.
constexpr double kHandle = 14;      // half a stretch handle's width
constexpr long kMessageFrames = 150;
constexpr Colour kBarColour{16, 28, 56}, kSlotColour{40, 64, 112}, kArmedColour{0, 128, 128},
    kSelectColour{255, 220, 0}, kGridColour{90, 110, 160}, kOffColour{80, 80, 80};

// The palette, in its order.
constexpr KindId kPalette[] = {kinds::bounce_brick, kinds::kill_brick, kinds::static_hazard, kinds::heli,
                               kinds::circle,       kinds::skull_jaw,  kinds::magic,         kinds::collection1,
                               kinds::collection2};
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));

// The order must match kToolNames, which is also the row along the bottom. `path` has the value of
// kTools, one past that row: loops that stop before kTools leave it out, and the press test, which
// runs up to and including `path`, takes it in.
enum Tool { map, undo, redo, turn, remove, grid, play, prove, share, kTools, path = kTools };
const char* const kToolNames[kTools] = {"Map", "Undo", "Redo", "Turn", "Delete", "Grid", "Play", "Prove", "Share"};

// The proof's panel over the middle of the level, and its Watch button.
constexpr double kPanelWidth = 560, kPanelHeight = 260;
constexpr Colour kPanelColour{10, 18, 40}, kBarFill{0, 170, 120};

struct Area {
  double x0, y0, x1, y1;
  // The right and bottom edges are left out, so two areas that share an edge never both claim a
  // point.
  bool contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

Area palette_box(const World& w, int i) {
  const View& v = w.view();
  // Centred in the view: 9 slots of 64 make 576, so a view from 0 to 960 has its first slot at 192
  // and that slot's box at 196 … 252.
  const double left = v.left + v.width / 2 - kPaletteSlot * kPaletteSize / 2;
  return {left + i * kPaletteSlot + 4, v.top + 4, left + (i + 1) * kPaletteSlot - 4, v.top + kBar - 4};
}

Area tool_box(const World& w, int i) {
  const View& v = w.view();
  const double left = v.left + v.width / 2 - kToolSlot * static_cast<int>(kTools) / 2;
  const double top = v.top + v.height - kBar;
  return {left + i * kToolSlot + 4, top + 4, left + (i + 1) * kToolSlot - 4, top + kBar - 4};
}

// "Path", at the palette's right end: how the selected kill brick moves.
Area path_box(const World& w) {
  const View& v = w.view();
  return {v.left + v.width - kPaletteSlot - 4, v.top + 4, v.left + v.width - 8, v.top + kBar - 4};
}

Area tool_area(const World& w, int i) { return i == path ? path_box(w) : tool_box(w, i); }

Area panel_area(const World& w) {
  const View& v = w.view();
  const double cx = v.left + v.width / 2, cy = v.top + v.height / 2;
  return {cx - kPanelWidth / 2, cy - kPanelHeight / 2, cx + kPanelWidth / 2, cy + kPanelHeight / 2};
}

Area watch_area(const World& w) {
  const Area p = panel_area(w);
  return {p.x1 - 120, p.y1 - 52, p.x1 - 12, p.y1 - 12};
}

// Proven, unchanged since, and won on every display.
bool proven(const Level& level) {
  // Emptiness is tested apart because all_of is true of an empty list. Document drops the proof
  // with each committed change, which is why finding one is enough to call the level unchanged.
  return !level.proof.empty() &&
         std::all_of(level.proof.begin(), level.proof.end(), [](const ProofFigures& f) { return f.win_share > 0; });
}

bool on_bars(const World& w, Vec2 p) {
  const View& v = w.view();
  return p.y < v.top + kBar || p.y >= v.top + v.height - kBar;
}

const Sprite* sprite_of(const World& w, const KindInfo& k) { return w.assets().sprite(k.sprite); }

// The stretch handles of a piece: at the middle of its right edge and of its
// bottom edge, turned with it.
Vec2 handle(const World& w, const Piece& p, bool x_axis) {
  const Sprite* s = sprite_of(w, *p.kind);
  if (!s) return {p.x, p.y};
  // The reverse of the turn in piece_contains: offsets along the piece's axes are brought back to
  // the scene. At 90 degrees, an offset of 10 to the piece's right lands 10 above its centre.
  const double a = deg_to_rad(p.angle);
  const double lx = x_axis ? (s->width - s->origin.x) * p.xscale : (s->width / 2.0 - s->origin.x) * p.xscale;
  const double ly = x_axis ? (s->height / 2.0 - s->origin.y) * p.yscale : (s->height - s->origin.y) * p.yscale;
  return {p.x + lx * std::cos(a) + ly * std::sin(a), p.y - lx * std::sin(a) + ly * std::cos(a)};
}

void fill(World& w, const Area& b, Colour c, double alpha = 1) {
  // The alpha is multiplied into the one in force. Both alpha and colour are put back at the end,
  // or later drawing would take them over.
  const double before = w.draw_alpha();
  const Colour was = w.draw_colour();
  w.set_draw_alpha(before * alpha);
  w.set_draw_colour(c);
  w.draw_rect(b.x0, b.y0, b.x1, b.y1);
  w.set_draw_colour(was);
  w.set_draw_alpha(before);
}

void outline(World& w, const Area& b, Colour c) {
  fill(w, {b.x0, b.y0, b.x1, b.y0 + 2}, c);
  fill(w, {b.x0, b.y1 - 2, b.x1, b.y1}, c);
  fill(w, {b.x0, b.y0, b.x0 + 2, b.y1}, c);
  fill(w, {b.x1 - 2, b.y0, b.x1, b.y1}, c);
}

constexpr Colour kTrackColour{255, 150, 150};
constexpr double kTrackDot = 2, kTrackGap = 6;

// A thin dotted line through the points.
void draw_track(World& w, const std::vector<Vec2>& track, Colour c) {
  // Starts from the second point, so the track of a piece that stands still, a single point, draws
  // nothing.
  for (size_t i = 1; i < track.size(); ++i) {
    const Vec2 a = track[i - 1], b = track[i];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // At least one step, so two equal points do not lead to a division by zero. A length of 20
    // takes 3 steps, with dots about 6.7 apart and one on each end.
    const int dots = std::max(1, static_cast<int>(len / kTrackGap));
    for (int k = 0; k <= dots; ++k) {
      const Vec2 p = a + (b - a) * (static_cast<double>(k) / dots);
      fill(w, {p.x - kTrackDot / 2, p.y - kTrackDot / 2, p.x + kTrackDot / 2, p.y + kTrackDot / 2}, c);
    }
  }
}

// A piece's box on the scene, ignoring its turn: for the selection's mark.
Area extent(const World& w, const Piece& p) {
  const Sprite* s = sprite_of(w, *p.kind);
  if (!s) return {p.x - 16, p.y - 16, p.x + 16, p.y + 16};
  // The distance from the origin to the farthest corner. A square with this half-width holds the
  // piece at any angle, so a turned piece gets a looser mark than an upright one.
  const double r = std::hypot(std::max(s->origin.x, s->width - s->origin.x) * p.xscale,
                              std::max(s->origin.y, s->height - s->origin.y) * p.yscale);
  if (p.angle == 0) {
    return {p.x - s->origin.x * p.xscale, p.y - s->origin.y * p.yscale, p.x + (s->width - s->origin.x) * p.xscale,
            p.y + (s->height - s->origin.y) * p.yscale};
  }
  return {p.x - r, p.y - r, p.x + r, p.y + r};
}

void draw_piece(World& w, const Piece& p, double alpha = 1) {
  if (const Sprite* s = sprite_of(w, *p.kind)) w.draw_sprite(*s, 0, {p.x, p.y}, p.xscale, p.yscale, p.angle, alpha);
}

}  // namespace

void EditorScreen::on_create(World& w) {
  EditorState& st = w.keep<EditorState>();
  // A document already in the state is left alone, undo steps included, so coming back to this
  // scene does not lose the level.
  if (!st.doc) {
    st.doc = Document::fresh(w.kinds());
    st.doc->header().version = CAROM_VERSION;
  }
  // Outside the test above, because a document put into the state elsewhere needs the path shapes
  // too; without them its tracks would go unchecked.
  st.doc->set_paths(&w.assets());
}

void EditorScreen::say(World& w, const std::string& message) {
  // The document's steps return an empty text when there is nothing to tell. The message on screen
  // then stays until its own time is up.
  if (message.empty()) return;
  EditorState& st = w.keep<EditorState>();
  st.message = tr(w, message);
  st.message_until = w.frame() + kMessageFrames;
}

void EditorScreen::on_update(World& w) {
  // The prover gets its turn before the pointer does, and a press is handled before a release, so
  // a tap that begins and ends within one frame still works.
  EditorState& st = w.keep<EditorState>();
  if (st.prover) {
    st.prover->advance();
    const ProofStatus ps = st.prover->status();
    // A proof of the level as it still is becomes the level's own.
    if (ps.state == ProofStatus::State::done && ps.level_changes == st.doc->changes() && st.doc->level().proof.empty()) {
      // The status carries the change count the proof was started with: begun at 7, it is passed
      // over once a moved piece has made the count 8. Writing through header() is not itself a
      // change, and the test for an empty proof keeps this from being repeated each frame.
      st.doc->header().proof = ps.figures;
    }
  }
  if (w.pointer_pressed()) press(w, *w.pointer_press_at());
  if (w.pointer_released()) release(w, w.pointer());
}

void EditorScreen::press(World& w, Vec2 at) {
  // Looks for what is under the pointer from the front to the back: panel, palette, tools, the
  // selected piece's handles, the pieces and last the empty level. The first match returns, so the
  // order decides which of two overlapping things is taken.
  EditorState& st = w.keep<EditorState>();
  Document& doc = *st.doc;
  from_ = at;
  drag_ = Drag::none;
  if (st.panel) {
    drag_ = Drag::panel;  // the panel takes the press; its buttons act on the release
    return;
  }
  for (int i = 0; i < kPaletteSize; ++i) {
    if (palette_box(w, i).contains(at)) {
      drag_ = Drag::carry;
      carried_ = &w.kinds().get(kPalette[i]);
      return;
    }
  }
  for (int i = 0; i <= path; ++i) {
    if (tool_area(w, i).contains(at)) {
      drag_ = Drag::tool;
      tool_ = i;
      return;
    }
  }
  // A press between two slots ends here, so it neither reaches a piece behind the bar nor clears
  // the selection.
  if (on_bars(w, at)) return;
  // The selected piece's handles first, then the pieces from the top down.
  if (st.selected >= 0 && static_cast<size_t>(st.selected) < doc.pieces().size()) {
    const Piece& p = doc.pieces()[static_cast<size_t>(st.selected)];
    if (Document::stretches(p)) {
      for (bool x_axis : {true, false}) {
        const Vec2 h = handle(w, p, x_axis);
        if (std::fabs(at.x - h.x) <= kHandle && std::fabs(at.y - h.y) <= kHandle) {
          drag_ = x_axis ? Drag::stretch_x : Drag::stretch_y;
          return;
        }
      }
    }
  }
  // From the last piece to the first, since on_draw draws them in list order and the last lies on
  // top. Fixed pieces are passed over, so a press on the frame falls through to the steps below.
  for (size_t i = doc.pieces().size(); i-- > 0;) {
    const Piece& p = doc.pieces()[i];
    const Sprite* s = sprite_of(w, *p.kind);
    if (s && !Document::fixed(p) && piece_contains(p, *s, at)) {
      st.selected = static_cast<int>(i);
      drag_ = Drag::move;
      return;
    }
  }
  // The kind stays armed afterwards, so each further tap on a free spot tries to place another.
  if (st.armed) {
    say(w, doc.place(*st.armed, at));
    if (doc.pieces().back().kind == st.armed) st.selected = static_cast<int>(doc.pieces().size()) - 1;
    return;
  }
  st.selected = -1;
}

void EditorScreen::release(World& w, Vec2 at) {
  EditorState& st = w.keep<EditorState>();
  Document& doc = *st.doc;
  const Drag d = drag_;
  // Cleared before the switch, so that none of its many returns can leave a drag behind.
  drag_ = Drag::none;
  // Turning -1 into 0 only keeps the cast in range. Moving and stretching, which use this index,
  // begin only with a piece selected.
  const size_t sel = static_cast<size_t>(std::max(0, st.selected));
  switch (d) {
    case Drag::none:
      return;
    case Drag::panel: {
      // Stop while the proof runs; Watch, or closing it, once it is done.
      const bool running = st.prover && st.prover->status().state == ProofStatus::State::running;
      // Both ends of the press must lie on the button, so sliding onto it or off it does not
      // count.
      const bool on_button = watch_area(w).contains(at) && watch_area(w).contains(from_);
      if (running && on_button) {
        click(w);
        st.prover->stop();
        st.panel = false;
        say(w, tr(w, "Proof stopped"));
      } else if (on_button && proven(doc.level())) {
        click(w);
        st.watch = doc.level().proof.front();
        st.panel = false;
        play_made_level(w, doc.level(), kEditorScene);
      } else if (!running) {
        // With no proof running, a release away from the button closes the panel. While one runs
        // the panel stays open until it is stopped.
        st.panel = false;
      }
      return;
    }
    case Drag::carry:
      if (!on_bars(w, at)) {
        // The count shows whether a piece was added, which the returned text cannot: a piece
        // pulled in from outside the field is placed and still brings a message.
        const size_t before = doc.pieces().size();
        say(w, doc.place(*carried_, at));
        if (doc.pieces().size() > before) st.selected = static_cast<int>(doc.pieces().size()) - 1;
        st.armed = nullptr;
      } else if (palette_box(w, static_cast<int>(std::find_if(std::begin(kPalette), std::end(kPalette),
                                                              [&](KindId k) { return carried_->id() == k; }) -
                                                 std::begin(kPalette)))
                     .contains(at)) {
        st.armed = st.armed == carried_ ? nullptr : carried_;  // a tap arms it, a second disarms
        if (st.armed) {
          say(w, "Tap the level to place it");
        } else {
          st.message.clear();
        }
      }
      return;
    case Drag::move:
      if (std::hypot(at.x - from_.x, at.y - from_.y) < 1) return;  // a tap only selects
      {
        // The centre moves by as much as the pointer did, wherever the piece was held. Pressed at
        // 310 and let go at 342, a piece at 300 is sent to 332, which the grid makes 336.
        const Piece& p = doc.pieces()[sel];
        say(w, doc.move(sel, {p.x + at.x - from_.x, p.y + at.y - from_.y}));
      }
      return;
    case Drag::stretch_x:
    case Drag::stretch_y: {
      const Piece& p = doc.pieces()[sel];
      const Sprite* s = sprite_of(w, *p.kind);
      if (!s) return;
      const double a = deg_to_rad(p.angle);
      const double dx = at.x - from_.x, dy = at.y - from_.y;
      // The drag along the piece's own axis, in pixels, as a change of scale
      // (each side of the centre moves by half of it).
      if (d == Drag::stretch_x) {
        // Pulling the right handle 8 pixels outward on a sprite 32 wide adds 2 * 8 / 32 = 0.5 to
        // the scale. Document::stretch then rounds to quarters and applies the limits.
        const double along = dx * std::cos(a) - dy * std::sin(a);
        say(w, doc.stretch(sel, p.xscale + 2 * along / s->width, p.yscale));
      } else {
        const double along = dx * std::sin(a) + dy * std::cos(a);
        say(w, doc.stretch(sel, p.xscale, p.yscale + 2 * along / s->height));
      }
      return;
    }
    case Drag::tool:
      // Sliding off the tool before letting go cancels it.
      if (tool_area(w, tool_).contains(at)) {
        click(w);
        act(w, tool_);
      }
      return;
  }
}

void EditorScreen::act(World& w, int tool) {
  EditorState& st = w.keep<EditorState>();
  Document& doc = *st.doc;
  // Tested against the list's length as well as for -1, so the cases below can index the list
  // without a check of their own.
  const bool has_selection = st.selected >= 0 && static_cast<size_t>(st.selected) < doc.pieces().size();
  switch (tool) {
    case map:
      leave(w);
      return;
    case undo:
      if (!doc.can_undo()) return say(w, "Nothing to undo");
      doc.undo();
      // The whole list has been swapped, so the old index could now mean another piece or none.
      st.selected = -1;
      return;
    case redo:
      if (!doc.can_redo()) return say(w, "Nothing to redo");
      doc.redo();
      st.selected = -1;
      return;
    case turn:
      if (!has_selection) return say(w, "Tap a piece first");
      return say(w, doc.turn(static_cast<size_t>(st.selected)));
    case remove:
      if (!has_selection) return say(w, "Tap a piece first");
      say(w, doc.remove(static_cast<size_t>(st.selected)));
      if (!st.message.empty() && st.message_until > w.frame()) return;
      st.selected = -1;
      return;
    case path: {
      if (!has_selection || !Document::moves(doc.pieces()[static_cast<size_t>(st.selected)])) {
        return say(w, tr(w, "Tap a kill brick first: Path chooses how it moves"));
      }
      // The next of the game's motions whose track stays inside the frame.
      const size_t sel = static_cast<size_t>(st.selected);
      const std::vector<BrickMotion> choices = motion_choices();
      const auto now = parse_motion(doc.pieces()[sel].motion).value_or(BrickMotion{});
      const size_t at = static_cast<size_t>(std::find(choices.begin(), choices.end(), now) - choices.begin());
      // Begins after the motion the piece has and wraps round: with 5 choices and the present one
      // at index 3, it tries 4, 0, 1, 2 and then 3 itself. set_motion refuses a track that would
      // leave the frame, and the loop goes on to the next; an empty result means the choice was
      // accepted.
      for (size_t k = 1; k <= choices.size(); ++k) {
        const BrickMotion& next = choices[(at + k) % choices.size()];
        if (doc.set_motion(sel, motion_text(next)).empty()) {
          std::string label = tr(w, next.shape ? next.shape->label : "stands still");
          if (next.shape && next.shape->kind != MotionKind::path) label += ", " + std::to_string(static_cast<int>(next.span)) + " px";
          return say(w, tr(w, "Path") + ": " + label);
        }
      }
      return;
    }
    case grid:
      doc.set_grid(!doc.grid());
      return say(w, doc.grid() ? "Grid on" : "Grid off");
    case play:
      if (const Reason e = what_is_wrong(doc.level()); !e.empty()) return say(w, e.in(w));
      play_made_level(w, doc.level(), kEditorScene);
      return;
    case prove:
      if (const Reason e = what_is_wrong(doc.level()); !e.empty()) return say(w, e.in(w));
      if (!st.prover) return say(w, "This game cannot prove levels");
      st.panel = true;
      // With a proof in hand the panel only shows it. Otherwise the change count goes along with
      // the level, for on_update to compare once the proof is done.
      if (doc.level().proof.empty()) st.prover->start(doc.level(), doc.changes());
      return;
    case share: {
      if (const Reason e = what_is_wrong(doc.level()); !e.empty()) return say(w, e.in(w));
      if (doc.level().proof.empty()) return say(w, "Prove the level first: only a proven level is shared");
      for (const ProofFigures& f : doc.level().proof) {
        // A finished proof may hold a display on which no shot wins. The first such display is
        // named, and nothing is shelved.
        if (f.win_share == 0) return say(w, tr(w, "Not shared: no shot reaches the exit on ") + f.display);
      }
      // A copy, so that the file name in the state changes only once shelving has succeeded.
      std::string file = st.file;
      if (const std::string e = shelve(w.ini(), doc.level(), kMadePrefix, file); !e.empty()) return say(w, e);
      st.file = file;
      // Takes off a five-character ending, so that "a.json" would lead to "a.link.txt".
      const std::string stem = file.substr(0, file.size() - 5);
      LinkHandOver* links = w.links();
      // The address comes from the hand-over where there is one, else from the one built in. The
      // link is written to its file in both cases.
      const std::string link = share_link(doc.level(), links ? links->address() : std::string(CAROM_PLAY_ADDRESS));
      w.ini().write_text(stem + ".link.txt", link + "\n");
      // Where the machine can hand the link over, it does, and says where it went.
      if (links) {
        links->hand_over(link);
        return say(w, tr(w, "Shared in My levels"));
      }
      return say(w, tr(w, "Shared in My levels; its link is in ") + stem + ".link.txt");
    }
  }
}

void EditorScreen::on_key_release(World& w, int key) {
  if (key == kBackKey) leave(w);
}

void EditorScreen::leave(World& w) {
  // A proof left running would only keep the machine busy: nobody waits for it.
  EditorState& st = w.keep<EditorState>();
  if (st.prover && st.prover->status().state == ProofStatus::State::running) st.prover->stop();
  // The state is kept when the scene changes, so a panel left open would still be there on return.
  st.panel = false;
  w.go_to(levelselect::kMapScene);
}

void EditorScreen::on_draw(World& w) {
  // Draws from back to front: grid, pieces, selection, carried piece, bars, panel, message. It
  // mirrors the order in which press looks for things, so a change to one needs the same change in
  // the other, or a tap would reach something hidden.
  EditorState& st = w.keep<EditorState>();
  const Document& doc = *st.doc;
  const View& v = w.view();
  if (doc.grid()) {
    for (double x = kFieldLeft; x <= kFieldRight; x += kGrid * 2) {
      for (double y = kFieldTop; y <= kFieldBottom; y += kGrid * 2) fill(w, {x - 1, y - 1, x + 1, y + 1}, kGridColour);
    }
  }
  const bool moving = drag_ == Drag::move && w.pointer_press_at();
  for (size_t i = 0; i < doc.pieces().size(); ++i) {
    // A copy, so the drag can be shown while the document stays as it was until the release.
    // Document::move uses the same snap, so the piece is seen where it would land; whether its
    // track fits is tested only then.
    Piece p = doc.pieces()[i];
    if (moving && static_cast<int>(i) == st.selected) {
      const Vec2 to = doc.snap({p.x + w.pointer().x - from_.x, p.y + w.pointer().y - from_.y});
      p.x = to.x;
      p.y = to.y;
    }
    if (!p.motion.empty()) draw_track(w, doc.track(p), static_cast<int>(i) == st.selected ? kSelectColour : kTrackColour);
    draw_piece(w, p);
  }
  if (st.selected >= 0 && static_cast<size_t>(st.selected) < doc.pieces().size()) {
    const Piece& p = doc.pieces()[static_cast<size_t>(st.selected)];
    // Hidden during a drag, because `p` here is the document's own piece, still at its old place.
    if (!moving) {
      outline(w, extent(w, p), kSelectColour);
      if (Document::stretches(p)) {
        for (bool x_axis : {true, false}) {
          const Vec2 h = handle(w, p, x_axis);
          fill(w, {h.x - kHandle / 2, h.y - kHandle / 2, h.x + kHandle / 2, h.y + kHandle / 2}, kSelectColour);
        }
      }
    }
  }
  if (drag_ == Drag::carry && w.pointer_press_at() && !on_bars(w, w.pointer())) {
    const Vec2 to = doc.snap(w.pointer());
    draw_piece(w, {carried_, to.x, to.y}, 0.6);
  }
  // The palette and the tools.
  fill(w, {v.left, v.top, v.left + v.width, v.top + kBar}, kBarColour, 0.85);
  fill(w, {v.left, v.top + v.height - kBar, v.left + v.width, v.top + v.height}, kBarColour, 0.85);
  for (int i = 0; i < kPaletteSize; ++i) {
    const Area b = palette_box(w, i);
    const KindInfo& k = w.kinds().get(kPalette[i]);
    fill(w, b, st.armed == &k ? kArmedColour : kSlotColour);
    if (const Sprite* s = sprite_of(w, k)) {
      // Only ever shrinks: a sprite of 80 by 32 gets 0.5 and is drawn 40 by 16, while one no
      // larger than 40 keeps its size.
      const double scale = std::min(1.0, kIcon / std::max(s->width, s->height));
      const Vec2 c = b.centre();
      // The sprite's origin need not be its middle.
      w.draw_sprite(*s, 0, {c.x + (s->origin.x - s->width / 2.0) * scale, c.y + (s->origin.y - s->height / 2.0) * scale},
                    scale, scale, 0, 1);
    }
  }
  for (int i = 0; i < kTools; ++i) {
    const Area b = tool_box(w, i);
    // Grey changes only the look. The button still answers, and act then says there is nothing to
    // undo or redo, or turns the grid back on.
    const bool off = (i == undo && !doc.can_undo()) || (i == redo && !doc.can_redo()) || (i == grid && !doc.grid());
    fill(w, b, off ? kOffColour : kSlotColour);
    w.draw_text("fnt_menu", tr(w, kToolNames[i]), b.centre().x, b.y0 + 14, colours::white, Align::center,
                {b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2});
  }
  {
    const Area b = path_box(w);
    const bool can = st.selected >= 0 && static_cast<size_t>(st.selected) < doc.pieces().size() &&
                     Document::moves(doc.pieces()[static_cast<size_t>(st.selected)]);
    fill(w, b, can ? kSlotColour : kOffColour);
    w.draw_text("fnt_menu", tr(w, "Path"), b.centre().x, b.y0 + 14, colours::white, Align::center,
                {b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2});
  }
  if (st.panel) draw_panel(w);
  if (!st.message.empty() && w.frame() < st.message_until) {
    w.draw_text("fnt_menu", st.message, v.left + v.width / 2, v.top + v.height - kBar - 30, colours::white,
                Align::center);
  }
}

void EditorScreen::draw_panel(World& w) {
  EditorState& st = w.keep<EditorState>();
  // The panel has two faces. Without a proof in the level it shows the progress, or, when the
  // prover is not running, a note that the level has changed; with one it shows the figures. These
  // are read from the level and not from the prover, so the result of an outdated proof is not
  // shown.
  const Level& level = st.doc->level();
  const Area a = panel_area(w);
  fill(w, a, kPanelColour, 0.92);
  outline(w, a, kSlotColour);
  const double cx = (a.x0 + a.x1) / 2;
  const ProofStatus ps = st.prover ? st.prover->status() : ProofStatus{};
  if (level.proof.empty()) {
    const bool running = ps.state == ProofStatus::State::running;
    w.draw_text("fnt_small", tr(w, running ? "Proving: every shot, on every display" : "The level has changed since"),
                cx, a.y0 + 40, colours::white, Align::center);
    const Area bar{a.x0 + 40, a.y0 + 110, a.x1 - 40, a.y0 + 140};
    fill(w, bar, kSlotColour);
    fill(w, {bar.x0, bar.y0, bar.x0 + (bar.x1 - bar.x0) * (running ? ps.done : 0), bar.y1}, kBarFill);
    // Rounded down, so 0.996 reads as 99 % and 100 is not shown before the work is complete.
    w.draw_text("fnt_menu", std::to_string(static_cast<int>(std::floor((running ? ps.done : 0) * 100))) + " %", cx,
                bar.y0 + 6, colours::white, Align::center);
    if (running) {
      const Area b = watch_area(w);
      fill(w, b, kOffColour);
      w.draw_text("fnt_menu", tr(w, "Stop"), b.centre().x, b.y0 + 10, colours::white, Align::center);
    }
    return;
  }
  // One display without a winning shot is enough to make this false, and then neither the
  // difficulty nor the Watch button is drawn.
  const bool won = proven(level);
  const bool stars = std::all_of(level.proof.begin(), level.proof.end(), [](const ProofFigures& f) { return f.star1 && f.star2; });
  w.draw_text("fnt_small", tr(w, won ? "It can be won on every display" : "It cannot be won"), cx, a.y0 + 16,
              won ? colours::white : kSelectColour, Align::center);
  w.draw_text("fnt_menu", tr(w, stars ? "Both stars can be taken" : "Not both stars can be taken"), cx, a.y0 + 46,
              colours::white, Align::center);
  double y = a.y0 + 80;
  for (const ProofFigures& f : level.proof) {
    char share[32], run[32];
    // A share of 0.0117 is written as 1.17. The run below is kept in tenths of a degree, so 31 is
    // written as 3.1.
    std::snprintf(share, sizeof share, "%.2f", 100 * f.win_share);
    std::snprintf(run, sizeof run, "%.1f", f.widest_run / 10.0);
    const std::string line = fill_in(tr(w, "{display}: {share} % of shots win, widest run {run} degrees"),
                                     {{"{display}", f.display}, {"{share}", share}, {"{run}", run}});
    w.draw_text("fnt_menu", line, a.x0 + 24, y, colours::white, Align::left, {a.x0 + 24, y, a.x1 - 12, y + 22});
    // The rows start 80 below the panel's top and the Watch button 208 below it, so five rows,
    // ending at 190, stay clear of the button's height; a sixth would end at 212.
    y += 22;
  }
  // On the shipped levels' scale.
  if (const auto d = won ? level_difficulty(level) : std::nullopt) {
    w.draw_text("fnt_menu",
                tr(w, "Difficulty") + ": " + tr(w, d->band) + ", " + tr(w, "like level") + " " + std::to_string(d->like),
                a.x0 + 24, y + 4, kSelectColour, Align::left);
  }
  if (won) {
    // The same box as Stop has; release tells the two apart by whether a proof is running.
    const Area b = watch_area(w);
    fill(w, b, kArmedColour);
    w.draw_text("fnt_menu", tr(w, "Watch"), b.centre().x, b.y0 + 10, colours::white, Align::center,
                {b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2});
  }
}

void ShotReplay::on_update(World& w) {
  // The release is seen by the frame after the one it is given in, as the solver gives it.
  if (seen_++ == frame_) release_toward(w, angle_);
}

void play_made_level(World& w, const Level& level, const std::string& back_to) {
  // Put at the position the made scene already has, so put_editor_scenes must have run first.
  w.put_scene(made_scene(level, back_to), w.scene_position(progress::kMadeScene));
  w.go_to(progress::kMadeScene);
}

Reason open_level(World& w, std::string_view text) {
  bool edit = false;
  Read r = read_level_or_link(text, w.kinds(), &edit);
  // A refusal returns before the state or the shelf has been touched.
  if (!r.level) return r.why;
  EditorState& st = w.keep<EditorState>();
  // Kept among the opened levels, once.
  bool kept = false;
  // Levels are compared by content and not by file name, so opening the same one again adds no
  // second entry.
  for (const ShelfEntry& e : shelf(w.ini(), w.kinds())) kept = kept || e.level == *r.level;
  std::string file;
  if (!kept) shelve(w.ini(), *r.level, kOpenedPrefix, file);
  // Moved out last, because the comparison and the shelving above still read the level.
  st.opening = std::move(r.level);
  st.open_edit = edit;
  return {};
}

void put_editor_scenes(World& w) {
  // A second call finds the editor's scene and does nothing, so a made level put there since is
  // not replaced by a fresh one.
  if (w.scene_position(kEditorScene) >= 0) return;
  const int like = w.scene_position(level_scene(1));
  auto editor = std::make_shared<SceneData>();
  editor->name = kEditorScene;
  editor->width = kLevelWidth;
  editor->height = kLevelHeight;
  editor->view.width = kLevelWidth;
  editor->view.height = kLevelHeight;
  editor->view.port = {0, 0, kLevelWidth, kLevelHeight};
  editor->instances.push_back({&w.kinds().get(kinds::editor), 0, 0});
  w.put_scene(editor, like);
  // A fresh level fills the made scene for now, so that play_made_level finds a position for it.
  w.put_scene(made_scene(Document::fresh(w.kinds()).level(), kEditorScene), like);
  // A copy and not the same object, since the world has already been given the editor's scene;
  // only the name and the instances differ.
  auto shelf_scene = std::make_shared<SceneData>(*editor);
  shelf_scene->name = kShelfScene;
  shelf_scene->instances = {{&w.kinds().get(kinds::shelfscreen), 0, 0}};
  w.put_scene(shelf_scene, like);
}

}  // namespace carom::editor
