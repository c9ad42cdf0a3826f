// The level being made: its pieces and what may be done to them (place, move,
// turn, stretch, delete), each step undoable, each kept inside the level's
// frame and the game's limits. A step a limit stops leaves the level as it
// was and says which limit.
#pragma once

#include <string>
#include <vector>

#include "editor/level_file.h"
#include "level/brick_motion.h"
#include "runtime/geometry.h"

namespace carom {
struct Assets;
}

namespace carom::editor {

// Where pieces may stand: inside the frame's bars, which stay where they are.
inline constexpr double kFieldLeft = 144, kFieldTop = 104, kFieldRight = 816, kFieldBottom = 536;
inline constexpr double kGrid = 16;        // the grid's cell, in pixels
inline constexpr double kTurnStep = 15;    // degrees a turn adds
inline constexpr double kScaleStep = 0.25; // stretching snaps to quarters of a piece
inline constexpr size_t kUndoSteps = 200;

class Document {
 public:
  // A new level: the frame, the exit, the arrow, the pause button and the two stars.
  static Document fresh(const Registry& kinds);
  explicit Document(Level level) : level_(std::move(level)) {}

  const Level& level() const { return level_; }
  Level& header() { return level_; }  // name, maker, proof: not pieces
  const std::vector<Piece>& pieces() const { return level_.pieces; }

  bool grid() const { return grid_; }
  void set_grid(bool on) { grid_ = on; }
  // A point on the grid (when it is on) and inside the field.
  Vec2 snap(Vec2 p) const;

  // Each returns "" when done, or the limit that stopped it.
  std::string place(const KindInfo& kind, Vec2 at);
  std::string move(size_t piece, Vec2 to);
  std::string turn(size_t piece);
  std::string stretch(size_t piece, double xscale, double yscale);
  std::string remove(size_t piece);
  // Gives a kill brick its own motion (text as the level file keeps it; ""
  // for none). Its track must stay inside the field, as it must after a move
  // or a turn of the brick.
  std::string set_motion(size_t piece, const std::string& motion);
  // The path shapes the tracks are measured on; without them a track is not checked.
  void set_paths(const Assets* assets) { paths_ = assets; }
  // The points the piece's middle passes through as it moves (its place alone when it stands still).
  std::vector<Vec2> track(const Piece& p) const;
  // May the piece be given a motion?
  static bool moves(const Piece& p);

  // May the piece be moved, turned, stretched, deleted?
  static bool fixed(const Piece& p);  // the frame, the exit and the pause button
  static bool turns(const Piece& p);
  static bool stretches(const Piece& p);

  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  void undo();
  void redo();
  // Changes since the level was last proven drop its proof.
  long changes() const { return changes_; }

 private:
  void commit(std::vector<Piece> before);
  bool track_inside(const Piece& p) const;

  Level level_;
  bool grid_ = true;
  std::vector<std::vector<Piece>> undo_, redo_;
  long changes_ = 0;
  const Assets* paths_ = nullptr;
};

// The piece's outline on the scene, as drawn: its sprite's box, scaled and
// turned; at least a finger's width across.
bool piece_contains(const Piece& p, const Sprite& sprite, Vec2 at);

}  // namespace carom::editor
