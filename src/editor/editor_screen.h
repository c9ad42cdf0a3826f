// The editor, rm_editor: the level being made drawn as it will be played,
// a palette of pieces along the top of the view and the tools along its
// bottom. Everything is done by pressing, dragging and releasing, so a mouse,
// a finger and the runner's taps all work it:
//  - a piece of the palette dragged into the level is placed where it is let
//    go; a tap on it arms it, and each tap on the level then places one;
//  - a piece of the level dragged is moved; a tap selects it, and the tools
//    turn, stretch (the handles at its right and bottom edges) or delete it;
//  - places snap to a grid while the grid is on; every step can be undone;
//  - Play plays the level at once; its Edit button (or the board's next
//    button, once won) comes back to the editor as it was.
// A limit that stops a step (the pieces' counts, the frame) is said at the
// bottom of the level for a while.
#pragma once

#include <optional>
#include <string>

#include "editor/document.h"
#include "editor/proof_service.h"
#include "runtime/world.h"

namespace carom::editor {

inline constexpr const char* kEditorScene = "rm_editor";
inline constexpr const char* kShelfScene = "rm_mylevels";  // My levels

// What the editor keeps while its level is played.
struct EditorState {
  std::optional<Document> doc;
  int selected = -1;                // a piece of the level, or none
  const KindInfo* armed = nullptr;  // a palette piece each tap on the level places
  std::string message;              // the last limit met, shown until …
  long message_until = 0;           // … this frame
  ProofService* prover = nullptr;   // the game's, where it proves levels
  bool panel = false;               // the proof's panel is open
  std::optional<ProofFigures> watch;  // a winning shot to play in the next play of the level
  std::string file;                 // in My levels: the file the level was shared as, or "" for none
  // A level the game was started with (a file or a link): opened once the
  // game is up, into play or (`open_edit`) into the editor.
  std::optional<Level> opening;
  bool open_edit = false;
};

// A level from a file's text or link text, given at start-up: checked, kept
// in My levels among the opened ones, and opened once the game is up. Empty
// when it will open, else what is wrong with it (the game goes on).
Reason open_level(World& w, std::string_view text);
// Opens the level that open_level() took, now: into play, or into the editor
// when its link asked for that. Nothing when none waits.
void open_given_level(World& w);

// The editor's one instance: it reads the pointer each frame and draws the
// level, the palette and the tools.
class EditorScreen final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_draw(World& w) override;
  void on_key_release(World& w, int key) override;

 private:
  enum class Drag { none, carry, move, stretch_x, stretch_y, tool, panel };
  void press(World& w, Vec2 at);
  void release(World& w, Vec2 at);
  void say(World& w, const std::string& message);
  void act(World& w, int tool);
  void leave(World& w);  // to the level map, giving up a proof that runs
  void draw_panel(World& w);

  Drag drag_ = Drag::none;
  const KindInfo* carried_ = nullptr;  // Drag::carry
  int tool_ = -1;                      // Drag::tool: the tool pressed
  Vec2 from_{};                        // where the drag began
};

// Plays a winning shot of the proof in a level played from the editor: the
// release toward its angle, after its frames of the level.
class ShotReplay final : public Instance {
 public:
  void set(double angle, int frame) { angle_ = angle, frame_ = frame; }
  void on_update(World& w) override;

 private:
  double angle_ = 0;
  int frame_ = 0, seen_ = 0;
};


// Plays the editor's level in the made scene; its completion board goes back to the editor.
void play_made_level(World& w, const Level& level, const std::string& back_to);

// Sets up the put scenes the editor needs: called once a world is made.
void put_editor_scenes(World& w);

}  // namespace carom::editor
