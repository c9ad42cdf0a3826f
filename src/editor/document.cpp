/*
 * Edits a level's list of pieces in whole steps. A step checks the limits, changes the list and
 * hands the list as it was to commit, which makes the step undoable and drops the level's proof; a
 * refusal returns its sentence before anything has changed. Undo and redo swap whole lists between
 * two stacks, so an index held by a caller may mean another piece afterwards. Tracks are checked
 * only once set_paths has given the path shapes.
 */
#include "editor/document.h"

#include <algorithm>
#include <cmath>

#include "level/kinds.h"
#include "runtime/assets.h"

namespace carom::editor {

namespace {

struct Label {
  KindId kind;
  const char* many;  // "at most 40 bounce bricks"
};

const Label kLabels[] = {
    {kinds::bounce_brick, "bounce bricks"}, {kinds::kill_brick, "kill bricks"}, {kinds::static_hazard, "spikes"},
    {kinds::heli, "blades"},                {kinds::circle, "crosses"},         {kinds::skull_jaw, "jaws"},
    {kinds::magic, "sparkles"},             {kinds::collection1, "first stars"}, {kinds::collection2, "second stars"},
    {kinds::arrow_ball, "arrows"},
};

std::string many(const KindInfo& k) {
  for (const Label& l : kLabels) {
    if (k.id() == l.kind) return l.many;
  }
  return k.name;
}

int count_of(const std::vector<Piece>& pieces, const KindInfo& k) {
  // Kinds are compared by address, so the pieces must point into the same registry as `k`.
  return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.kind == &k; }));
}

// Beyond the field by more than the grid's pull.
bool outside(Vec2 at) {
  // A point up to 16 pixels out is pulled to the edge without a word: x = 130 is not outside, x =
  // 127 is.
  return at.x < kFieldLeft - kGrid || at.x > kFieldRight + kGrid || at.y < kFieldTop - kGrid ||
         at.y > kFieldBottom + kGrid;
}

// These sentences are also the keys their translations are found by, so a new wording needs the
// translations changed with it.
const char* const kFixed = "The frame, the exit and the pause button stay where they are";
const char* const kInside = "Pieces stay inside the level's frame";
const char* const kTrackInside = "Its path would leave the level's frame";

}  // namespace

Document Document::fresh(const Registry& kinds) {
  Level level;
  // Adds straight to the list and not through commit, so a new level starts with nothing to undo.
  auto add = [&](KindId k, double x, double y, double xs = 1, double ys = 1) {
    level.pieces.push_back({&kinds.get(k), x, y, 0, xs, ys, ""});
  };
  add(kinds::blackbar, 120, 320, 1, 40);
  add(kinds::whitebar, 480, 80, 40, 1);
  add(kinds::whitebar2, 480, 560, 40, 1);
  add(kinds::exitbar, 840, 320, 1, 40);
  add(kinds::pausebutton, 180, 140);
  add(kinds::arrow_ball, 224, 320);
  add(kinds::collection1, 480, 208);
  add(kinds::collection2, 480, 432);
  return Document(std::move(level));
}

bool Document::fixed(const Piece& p) {
  const KindId k = p.kind->id();
  return k == kinds::blackbar || k == kinds::whitebar || k == kinds::whitebar2 || k == kinds::exitbar ||
         k == kinds::pausebutton;
}

bool Document::turns(const Piece& p) {
  const PieceRule* r = piece_rule(*p.kind);
  return r && r->turns;
}

bool Document::stretches(const Piece& p) {
  const PieceRule* r = piece_rule(*p.kind);
  return r && r->stretches;
}

Vec2 Document::snap(Vec2 p) const {
  if (grid_) {
    p.x = std::round(p.x / kGrid) * kGrid;
    p.y = std::round(p.y / kGrid) * kGrid;
  }
  // Clamping comes last because rounding can leave the field: y = 100 rounds to 96 and is brought
  // back to 104, which is not itself a multiple of 16.
  return {std::clamp(p.x, kFieldLeft, kFieldRight), std::clamp(p.y, kFieldTop, kFieldBottom)};
}

void Document::commit(std::vector<Piece> before) {
  // `before` must be the list from ahead of the change, since undo puts it back whole. Past 200
  // steps the oldest is dropped, and a new step discards whatever had been undone.
  undo_.push_back(std::move(before));
  if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
  redo_.clear();
  ++changes_;
  level_.proof.clear();
}

std::string Document::place(const KindInfo& kind, Vec2 at) {
  const PieceRule* r = piece_rule(kind);
  if (!r || Document::fixed({&kind})) return kFixed;
  if (pieces().size() >= static_cast<size_t>(kMaxPieces)) {
    return "A level holds at most " + std::to_string(kMaxPieces) + " pieces";
  }
  if (count_of(pieces(), kind) >= r->most) {
    return r->most == 1 ? "A level has one of these" : "A level holds at most " + std::to_string(r->most) + " " + many(kind);
  }
  auto before = level_.pieces;
  const Vec2 p = snap(at);
  level_.pieces.push_back({&kind, p.x, p.y, 0, 1, 1, ""});
  commit(std::move(before));
  // The piece has been added even when a sentence is returned here: a far point is pulled to the
  // edge and the caller is told. The text alone therefore does not tell success from refusal.
  return outside(at) ? kInside : "";
}

std::string Document::move(size_t i, Vec2 to) {
  if (i >= pieces().size()) return "";
  if (fixed(pieces()[i])) return kFixed;
  const Vec2 p = snap(to);
  const bool clamped = outside(to);
  // A move that ends on the same spot takes no undo step and keeps the proof.
  if (p.x == pieces()[i].x && p.y == pieces()[i].y) return clamped ? kInside : "";
  Piece moved = pieces()[i];
  moved.x = p.x;
  moved.y = p.y;
  // The track is measured on the copy, so a refusal leaves the level untouched.
  if (!track_inside(moved)) return kTrackInside;
  auto before = level_.pieces;
  level_.pieces[i] = std::move(moved);
  commit(std::move(before));
  return clamped ? kInside : "";
}

std::string Document::turn(size_t i) {
  if (i >= pieces().size()) return "";
  if (fixed(pieces()[i])) return kFixed;
  if (!turns(pieces()[i])) return "This piece does not turn";
  // 165 + 15 gives 180, which is stored as -180; the next turn gives -165.
  double a = std::fmod(level_.pieces[i].angle + kTurnStep, 360);
  if (a >= 180) a -= 360;  // kept within the file's range either way round
  Piece turned = pieces()[i];
  turned.angle = a;
  if (!track_inside(turned)) return kTrackInside;
  auto before = level_.pieces;
  level_.pieces[i] = std::move(turned);
  commit(std::move(before));
  return "";
}

std::string Document::stretch(size_t i, double xscale, double yscale) {
  if (i >= pieces().size()) return "";
  if (fixed(pieces()[i])) return kFixed;
  if (!stretches(pieces()[i])) return "This piece does not stretch";
  auto q = [](double s) { return std::round(s / kScaleStep) * kScaleStep; };
  // Bars stretch from a quarter to fourteen times a brick, as the shipped levels' do.
  constexpr double kLongest = 14;
  // Rounded to quarters first, then held between 0.5 and 14: 1.1 becomes 1, 0.1 becomes 0.5 and 20
  // becomes 14.
  const double xs = std::clamp(q(xscale), kScaleStep * 2, kLongest), ys = std::clamp(q(yscale), kScaleStep * 2, kLongest);
  const Piece& p = pieces()[i];
  if (xs == p.xscale && ys == p.yscale) {
    return q(xscale) > kLongest || q(yscale) > kLongest ? "A piece stretches to fourteen times its size at most" : "";
  }
  auto before = level_.pieces;
  level_.pieces[i].xscale = xs;
  level_.pieces[i].yscale = ys;
  commit(std::move(before));
  return "";
}

std::string Document::remove(size_t i) {
  if (i >= pieces().size()) return "";
  if (fixed(pieces()[i])) return kFixed;
  if (pieces()[i].kind->id() == kinds::arrow_ball) return "A level keeps its arrow";
  auto before = level_.pieces;
  level_.pieces.erase(level_.pieces.begin() + static_cast<std::ptrdiff_t>(i));
  commit(std::move(before));
  return "";
}

bool Document::moves(const Piece& p) { return p.kind && p.kind->id() == kinds::kill_brick; }

std::vector<Vec2> Document::track(const Piece& p) const {
  const auto m = parse_motion(p.motion);
  // Text that cannot be read and a motion without a shape both count as standing still.
  if (!m || !m->shape) return {{p.x, p.y}};
  const Path* path = paths_ && m->shape->path ? paths_->path(m->shape->path) : nullptr;
  return motion_track(*m, {p.x, p.y}, p.angle, path);
}

bool Document::track_inside(const Piece& p) const {
  if (p.motion.empty() || !paths_) return true;
  for (const Vec2& at : track(p)) {
    if (at.x < kFieldLeft || at.x > kFieldRight || at.y < kFieldTop || at.y > kFieldBottom) return false;
  }
  return true;
}

std::string Document::set_motion(size_t i, const std::string& motion) {
  if (i >= pieces().size()) return "";
  if (!moves(pieces()[i])) return "Only a kill brick follows a path";
  if (!parse_motion(motion)) return "Not a motion of the game";
  if (pieces()[i].motion == motion && pieces()[i].role.empty()) return "";
  Piece changed = pieces()[i];
  changed.motion = motion;
  changed.role.clear();  // its own motion takes the place of a shipped level's rule
  if (!track_inside(changed)) return kTrackInside;
  auto before = level_.pieces;
  level_.pieces[i] = std::move(changed);
  commit(std::move(before));
  return "";
}

void Document::undo() {
  if (undo_.empty()) return;
  redo_.push_back(level_.pieces);
  level_.pieces = std::move(undo_.back());
  undo_.pop_back();
  // The count goes up here too and never back, so a proof begun before the undo cannot be taken
  // for one of the restored list.
  ++changes_;
  level_.proof.clear();
}

void Document::redo() {
  if (redo_.empty()) return;
  undo_.push_back(level_.pieces);
  level_.pieces = std::move(redo_.back());
  redo_.pop_back();
  ++changes_;
  level_.proof.clear();
}

bool piece_contains(const Piece& p, const Sprite& s, Vec2 at) {
  constexpr double kFinger = 16;  // half the least width a finger can hit
  const double a = deg_to_rad(p.angle);
  // The turn is taken out so that the box can be tested upright. For a piece at 90 degrees, a
  // point 10 above its centre gives lx = 10 and ly = 0, on the piece's own right.
  const double dx = at.x - p.x, dy = at.y - p.y;
  // Into the piece's own axes (angles turn counterclockwise, y grows downward).
  const double lx = dx * std::cos(a) - dy * std::sin(a), ly = dx * std::sin(a) + dy * std::cos(a);
  double x0 = -s.origin.x * p.xscale, x1 = (s.width - s.origin.x) * p.xscale;
  double y0 = -s.origin.y * p.yscale, y1 = (s.height - s.origin.y) * p.yscale;
  // A narrow box is widened about its own middle: -5 … 5 becomes -16 … 16.
  if (x1 - x0 < 2 * kFinger) x0 = (x0 + x1) / 2 - kFinger, x1 = x0 + 2 * kFinger;
  if (y1 - y0 < 2 * kFinger) y0 = (y0 + y1) / 2 - kFinger, y1 = y0 + 2 * kFinger;
  return lx >= x0 && lx <= x1 && ly >= y0 && ly <= y1;
}

}  // namespace carom::editor
