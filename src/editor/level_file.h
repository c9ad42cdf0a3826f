// A made level: what the editor makes and shares. On disk it is a scene file
// of the game's own format (name, width, height, instances) with a header
// under "level": the level's name, its maker, the game's version that wrote
// it, the level whose moving rules its hazards follow, and the figures of its
// last proof. Levels come from outside (files, links), so reading one checks
// it whole before anything of it is built: known pieces only, finite numbers
// in range, bounded sizes, counts and bytes, and a message that says what is
// wrong.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/texts.h"
#include "runtime/kind_id.h"
#include "runtime/registry.h"
#include "runtime/scene.h"

namespace carom::editor {

inline constexpr int kFormat = 2;                 // the header's "format": 2 once a brick has a motion
inline constexpr int kFirstFormat = 1;            // what a level without motions is written as
inline constexpr size_t kMaxLevelBytes = 32768;   // a level file's text at most
inline constexpr int kMaxPieces = 64;             // pieces in a level, the frame and the arrow counted
inline constexpr int kLevelWidth = 960, kLevelHeight = 640;
inline constexpr size_t kMaxNameChars = 32;       // the level's name and its maker's
inline constexpr int kMaxProofs = 8;              // displays in the proof's figures
inline constexpr double kMinScale = 0.25, kMaxScale = 40;

// One placed piece, as the scene file has it.
struct Piece {
  const KindInfo* kind = nullptr;
  double x = 0, y = 0, angle = 0, xscale = 1, yscale = 1;
  std::string role;  // "brick N" on a kill brick that a moving rule names
  std::string motion;  // a kill brick's own motion ("updown 192", "arch"; see level/brick_motion.h)
  bool operator==(const Piece&) const = default;
};

// What a proof found on one display.
struct ProofFigures {
  std::string display;    // "720x480"
  double win_share = 0;   // of all shots tried, 0 … 1
  bool star1 = false, star2 = false;
  int fastest_win = -1;   // frames of flight; -1 when nothing wins
  int widest_run = 0;     // winning angles side by side, a tenth of a degree apart
  double win_angle = 0;   // a winning shot: the arrow's angle at the release …
  int win_frame = 0;      // … after this many frames of the level
  bool operator==(const ProofFigures&) const = default;
};

struct Level {
  std::string name = "My level";
  std::string maker;
  std::string version;  // the game's version that wrote the file
  int rules = 0;        // the level (1 … 60) whose moving rules its hazards follow; 0: none
  std::vector<Piece> pieces;
  std::vector<ProofFigures> proof;  // empty: not proven since the last change
  bool operator==(const Level&) const = default;
};

// A level, or what is wrong with it.
struct Read {
  std::optional<Level> level;
  std::string error;  // in English: "line 3, column 9: ..." or "instance 4: ..."
  Reason why;         // the same, to be said in the player's language
};

// What a level may hold of each kind.
struct PieceRule {
  KindId kind;
  int least, most;    // how many a level holds
  bool takes_role;    // takes "brick N"
  bool turns;         // the editor may turn it
  bool stretches;     // the editor may stretch it
};
const std::vector<PieceRule>& piece_rules();
const PieceRule* piece_rule(const KindInfo& kind);

// Reads and checks a level file's text.
Read read_level(std::string_view text, const Registry& kinds);
// The file's text: the same level reads back equal.
std::string level_text(const Level& level);
// Checks a level built in the game (the editor's, before a play or a save):
// the same checks as a file's. Empty when it is sound; check_level() says it
// in English.
Reason what_is_wrong(const Level& level);
std::string check_level(const Level& level);

// The scene a made level is played in (progress::kMadeScene), going on to
// `next_scene` from its completion board.
std::shared_ptr<SceneData> made_scene(const Level& level, const std::string& next_scene);
// A shipped level's scene as a made level (every piece, its rules by number).
Level level_of_scene(const SceneData& scene, int level_number);

// The share link: `address` (the browser build's page) with the level in the
// fragment, compressed: "#play=" opens it straight into play, "#edit=" into
// the editor.
std::string share_link(const Level& level, std::string_view address, bool edit = false);
// A level from a link or from its fragment alone; `edit` tells which it asked for.
Read read_link(std::string_view link, const Registry& kinds, bool* edit = nullptr);
// A level from a file's text or from link text, whichever it is.
Read read_level_or_link(std::string_view text, const Registry& kinds, bool* edit = nullptr);

}  // namespace carom::editor
