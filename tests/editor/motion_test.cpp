// A kill brick given its own motion in the editor moves in play exactly along
// the track the editor draws for it, from where it stands and turned with it,
// and the solver, which plays the real world, finds the level moving.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/document.h"
#include "editor/editor_screen.h"
#include "editor/level_file.h"
#include "game/headless_game.h"
#include "level/brick_motion.h"
#include "level/kinds.h"
#include "progress/progress.h"
#include "support/game_data.h"
#include "support/level_fixture.h"
#include "support/run_carom.h"
#include "tools/solve/solver.h"

namespace carom::test {
namespace {

// Takes the shortest distance from the point to any stretch between two neighbouring track points.
// A track of fewer than two points gives infinity, so a missing track fails the check that uses
// this.
double distance_to(const std::vector<Vec2>& track, Vec2 p) {
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 1; i < track.size(); ++i) {
    const Vec2 a = track[i - 1], ab = track[i] - a;
    const double len2 = dot(ab, ab);
    // Finds how far along the stretch the nearest point lies, held between its two ends. From (0,
    // 0) to (10, 0), the point (13, 4) gives 130 / 100 = 1.3, cut to 1, so the distance is 5,
    // measured from the end. Two equal track points have no length, and the test keeps that from
    // dividing by zero.
    const double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0;
    const Vec2 q = a + ab * t;
    best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  }
  return best;
}

TEST(BrickMotion, EachBrickRunsItsOwnTrackFromWhereItStandsAndReachesItsFarEnd) {
  editor::Level level = fixture_level("moving_bricks.json");
  // One brick of each motion, spread out on the field.
  level.pieces.erase(std::remove_if(level.pieces.begin(), level.pieces.end(),
                                    [](const editor::Piece& p) { return !p.motion.empty(); }),
                     level.pieces.end());
  const KindInfo& brick = game_data().kinds.get(kinds::kill_brick);
  const struct {
    const char* motion;
    double x, y, angle;
  } cases[] = {
      {"updown 96", 200, 120, 0}, {"sideways 192", 300, 500, 0}, {"line", 560, 140, 0}, {"line", 700, 300, 90},
      {"arch", 300, 300, 0},      {"arch", 420, 460, 180},       {"loop", 520, 200, 0}, {"curve", 400, 120, 270},
  };
  // The bricks go in at the end and in the table's order; the lookups by position further down
  // depend on that.
  for (const auto& c : cases) level.pieces.push_back({&brick, c.x, c.y, c.angle, 1, 1, "", c.motion});
  ASSERT_EQ(editor::check_level(level), "");
  editor::Document doc(level);
  // The document is here only to draw the tracks, and it needs the game's assets for the motions
  // that follow a path.
  doc.set_paths(&game_data().assets);

  HeadlessGame g(game_data(), {.record_texts = false});
  g.start();
  g.step(3);
  editor::play_made_level(g.world(), level, "");
  g.step(2);
  // The bricks are collected only once the made level is on, since pointers taken from the scene
  // before it would be of no use.
  ASSERT_EQ(g.world().scene_name(), progress::kMadeScene);
  std::vector<Instance*> bricks;
  for (const auto& in : g.world().instances()) {
    if (in->is(kinds::kill_brick)) bricks.push_back(in.get());
  }
  // A still brick left over from the fixture would shift the bricks against the table, so the
  // count must match before brick i is taken for case i.
  ASSERT_EQ(bricks.size(), std::size(cases));
  std::vector<double> nearest_far(bricks.size(), std::numeric_limits<double>::infinity());
  for (int frame = 0; frame < 400; ++frame) {
    for (size_t i = 0; i < bricks.size(); ++i) {
      SCOPED_TRACE(std::string(cases[i].motion) + " turned " + std::to_string(cases[i].angle) + " at frame " +
                   std::to_string(frame));
      const auto m = parse_motion(cases[i].motion);
      // Counts back from the end of the level, past the arrow and stars in front: with eight
      // bricks, brick 0 is the eighth piece from the end.
      const auto track = doc.track(level.pieces[level.pieces.size() - bricks.size() + i]);
      const Vec2 at{bricks[i]->x(), bricks[i]->y()};
      // A swing turns in the frame after passing a bound, so it may pass it by a frame's travel.
      ASSERT_LE(distance_to(track, at), m->shape->speed + 1e-6);
      // The far end: the swing's other bound, an open path's last point, the loop's opposite corner.
      const Vec2 far = track[m->shape->path && std::string(m->shape->path) == "path3" ? 2 : track.size() - 1];
      // Keeps the closest the brick has come so far. For "updown 96" from (200, 120) the far end
      // is (200, 216).
      nearest_far[i] = std::min(nearest_far[i], std::hypot(at.x - far.x, at.y - far.y));
    }
    g.step();
  }
  for (size_t i = 0; i < bricks.size(); ++i) {
    // A brick moves a whole frame's travel at a time and can step over the far end without landing
    // on it, so coming within one such step counts as being there.
    EXPECT_LE(nearest_far[i], parse_motion(cases[i].motion)->shape->speed) << cases[i].motion << " never got there";
  }
}

TEST(BrickMotion, TheEditorKeepsATrackInsideTheFrameThroughMovesTurnsAndUndo) {
  editor::Document doc = editor::Document::fresh(game_data().kinds);
  doc.set_paths(&game_data().assets);
  const KindInfo& brick = game_data().kinds.get(kinds::kill_brick);
  ASSERT_EQ(doc.place(brick, {480, 320}), "");
  const size_t i = doc.pieces().size() - 1;
  EXPECT_EQ(doc.set_motion(i, "updown 192"), "");
  // A piece on its own is pushed back to the frame's edge, but one whose path would leave is not
  // moved at all, so y is still 320 afterwards.
  EXPECT_EQ(doc.move(i, {480, 400}), "Its path would leave the level's frame") << "y 400 + 192 is below the field";
  EXPECT_EQ(doc.pieces()[i].y, 320);
  EXPECT_EQ(doc.move(i, {544, 112}), "");
  EXPECT_EQ(doc.set_motion(i, "curve"), "") << "240 px right of the brick, dipping 60";
  // The end 240 px to the side would come to stand 240 px above the brick, at 112 - 240 = -128.
  // Moved down to y 320 it ends at 80, and the same turn is allowed.
  EXPECT_EQ(doc.turn(i), "Its path would leave the level's frame") << "turned up, its end rises past the top";
  EXPECT_EQ(doc.move(i, {544, 320}), "");
  EXPECT_EQ(doc.turn(i), "");
  EXPECT_EQ(doc.set_motion(i, "sideways 288"), "Its path would leave the level's frame") << "544 + 288 is past the exit";
  // A new level ends with its stars and the brick was added after them, so the last piece but one
  // is a star.
  EXPECT_EQ(doc.set_motion(doc.pieces().size() - 2, "arch"), "Only a kill brick follows a path") << "a star";
  EXPECT_EQ(doc.set_motion(i, "zigzag"), "Not a motion of the game");
  // The refused steps left nothing to undo. The three undos therefore take back the turn, then the
  // move to y 320, then the change to "curve", which brings "updown 192" back.
  doc.undo();
  EXPECT_EQ(doc.pieces()[i].angle, 0);
  doc.undo();
  EXPECT_EQ(doc.pieces()[i].y, 112);
  doc.undo();
  EXPECT_EQ(doc.pieces()[i].motion, "updown 192");
  EXPECT_TRUE(doc.level().proof.empty());
}

TEST(BrickMotion, TheSolverPlaysAMadeBricksMotion) {
  editor::Level level = fixture_level("moving_bricks.json");
  const solve::Solver solver(game_data(), editor::made_scene(level, ""));
  EXPECT_TRUE(solver.level_moves(solve::kMadeLevel, {720, 480}));
  // Clearing the motions is the only difference between the two levels, so the solver's other
  // answer can only come from them. A new scene and solver are made afterwards, as the first ones
  // were built with the motions in.
  for (editor::Piece& p : level.pieces) p.motion.clear();
  const solve::Solver still(game_data(), editor::made_scene(level, ""));
  EXPECT_FALSE(still.level_moves(solve::kMadeLevel, {720, 480}));
}

}  // namespace
}  // namespace carom::test
