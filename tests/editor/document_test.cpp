// The editor's steps on a level: kept inside the frame and the game's
// limits, each stopped step leaving the level as it was and saying why,
// every step undone and redone in order, and a change dropping the proof.
#include <gtest/gtest.h>

#include "editor/document.h"
#include "level/kinds.h"
#include "support/game_data.h"

namespace carom::test {
namespace {

using editor::Document;

// Looks a kind up in the shared game data, so the steps below are given the very entries the game
// plays with.
const KindInfo& kind(KindId k) { return game_data().kinds.get(k); }

// The steps run while the table is being filled, in the order of its rows and all on one document.
// Each is refused, so the positions stay good from row to row: 0 and 3 are frame pieces, 5 is the
// arrow and 6 is a star.
TEST(Document, LimitsStopAStepAndSayWhich) {
  Document doc = Document::fresh(game_data().kinds);
  const size_t fresh = doc.pieces().size();
  EXPECT_EQ(editor::check_level(doc.level()), "") << "a new level is sound";
  const struct {
    const char* what;
    std::string said;
    const char* says;
  } cases[] = {
      {"a third star", doc.place(kind(kinds::collection1), {300, 300}), "A level has one of these"},
      {"a second arrow", doc.place(kind(kinds::arrow_ball), {300, 300}), "A level has one of these"},
      {"a second exit", doc.place(kind(kinds::exitbar), {300, 300}), "stay where they are"},
      {"the frame moved", doc.move(0, {300, 300}), "stay where they are"},
      {"the frame deleted", doc.remove(3), "stay where they are"},
      {"the arrow deleted", doc.remove(5), "A level keeps its arrow"},
      {"a star turned", doc.turn(6), "does not turn"},
      {"a star stretched", doc.stretch(6, 2, 2), "does not stretch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(c.said.find(c.says), std::string::npos) << c.said;
  }
  EXPECT_EQ(doc.pieces().size(), fresh);
  EXPECT_FALSE(doc.can_undo()) << "no stopped step is an undo step";

  // All forty bricks go on the same spot, since pieces may lie on top of each other. Only the
  // forty-first is refused, by the limit for its kind.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(doc.place(kind(kinds::kill_brick), {300, 300}), "");
  EXPECT_EQ(doc.place(kind(kinds::kill_brick), {300, 300}), "A level holds at most 40 kill bricks");
  // A new level has 8 pieces: five of the frame, the arrow and two stars. With 40 kill bricks and
  // these 16 that makes 64, so the next piece is refused by the total, whatever its kind.
  for (int i = 0; i < 16; ++i) doc.place(kind(kinds::bounce_brick), {300, 300});
  EXPECT_EQ(doc.place(kind(kinds::magic), {300, 300}), "A level holds at most 64 pieces");
  EXPECT_EQ(doc.pieces().size(), 64u);
  EXPECT_EQ(editor::check_level(doc.level()), "") << "what the editor allows, a file may hold";
}

TEST(Document, PiecesStayInsideTheFrameOnTheGrid) {
  Document doc = Document::fresh(game_data().kinds);
  EXPECT_EQ(doc.place(kind(kinds::bounce_brick), {301, 309}), "");
  // 301 goes up to 304 and 309 goes down to it, so a piece snaps to the nearest grid line, not
  // always the same way.
  EXPECT_EQ(doc.pieces().back().x, 304);
  EXPECT_EQ(doc.pieces().back().y, 304);
  const size_t i = doc.pieces().size() - 1;
  // Unlike the refused steps above, this one gives a message and still moves the piece, as far as
  // the frame lets it: 2000 ends at the right bound, -50 at the top.
  EXPECT_EQ(doc.move(i, {2000, -50}), "Pieces stay inside the level's frame");
  EXPECT_EQ(doc.pieces()[i].x, editor::kFieldRight);
  EXPECT_EQ(doc.pieces()[i].y, editor::kFieldTop);
  doc.set_grid(false);
  EXPECT_EQ(doc.move(i, {301.5, 309.25}), "");
  EXPECT_EQ(doc.pieces()[i].x, 301.5);
  // A stretch beyond the brick's limits is cut to them without a message: 100 becomes 14 and 0.1
  // becomes 0.5.
  EXPECT_EQ(doc.stretch(i, 100, 0.1), "");
  EXPECT_EQ(doc.pieces()[i].xscale, 14);
  EXPECT_EQ(doc.pieces()[i].yscale, 0.5);
}

TEST(Document, UndoAndRedoRetraceEveryStepAndAChangeDropsTheProof) {
  Document doc = Document::fresh(game_data().kinds);
  // Entry k holds the pieces after k steps, with the new level at 0, so undo and redo can be
  // compared with the same list.
  std::vector<std::vector<editor::Piece>> states{doc.pieces()};
  doc.place(kind(kinds::heli), {400, 300});
  states.push_back(doc.pieces());
  const size_t i = doc.pieces().size() - 1;
  doc.turn(i);
  states.push_back(doc.pieces());
  doc.stretch(i, 2, 1);
  states.push_back(doc.pieces());
  doc.move(i, {500, 200});
  states.push_back(doc.pieces());
  doc.remove(i);
  states.push_back(doc.pieces());
  // The last entry is the level as it stands, so the first undo is compared with the one before
  // it. Six entries give five undos, k from 4 down to 0, and testing before the decrement ends the
  // loop before the unsigned k could wrap.
  for (size_t k = states.size() - 1; k-- > 0;) {
    doc.undo();
    EXPECT_EQ(doc.pieces(), states[k]) << "undone to step " << k;
  }
  EXPECT_FALSE(doc.can_undo());
  for (size_t k = 1; k < states.size(); ++k) {
    doc.redo();
    EXPECT_EQ(doc.pieces(), states[k]) << "redone to step " << k;
  }
  EXPECT_FALSE(doc.can_redo());
  // This brings the removed heli back at position i, which the turn further down relies on.
  doc.undo();
  doc.place(kind(kinds::magic), {300, 300});
  EXPECT_FALSE(doc.can_redo()) << "a new step after an undo drops what could be redone";

  // The proof is put straight into the header, not by a step, so it is there until the turn drops
  // it.
  doc.header().proof.push_back({"720x480", 0.5, true, true, 90, 40, 0, 0});
  doc.turn(i);
  EXPECT_TRUE(doc.level().proof.empty()) << "a changed level is not proven";
}

}  // namespace
}  // namespace carom::test
