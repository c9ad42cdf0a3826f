// Made-level files and share links: every shipped level goes through both and
// back unchanged, and a level from outside that breaks any bound is refused
// with a message that names the fault, before anything of it is built.
#include <gtest/gtest.h>

#include <string>

#include "editor/level_file.h"
#include "editor/pack.h"
#include "progress/progress.h"
#include "shell/scenes.h"
#include "support/game_data.h"
#include "support/run_carom.h"

namespace carom::test {
namespace {

using editor::Level;

// Searches by scene name, so the order of the scenes does not matter. A missing level throws,
// because a reference has no way to say "none" and the test should stop there.
const SceneData& shipped(int n) {
  for (const SceneData& s : game_data().scenes) {
    if (s.name == level_scene(n)) return s;
  }
  throw std::runtime_error("no level " + std::to_string(n));
}

std::string fixture(const std::string& name) { return slurp(std::string(CAROM_TEST_FIXTURES) + "/editor/" + name); }

TEST(LevelFile, EveryShippedLevelGoesThroughItsFileAndItsLinkUnchanged) {
  size_t longest = 0;
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Level level = editor::level_of_scene(shipped(n), n);
    // The proof has a different value in nearly every field, fractions among them and one star
    // taken but not the other, so a field lost or swapped on the way would make the levels differ.
    level.proof.push_back({"720x480", 0.1234, true, false, 85, 57, 12.5, 30});
    const std::string text = editor::level_text(level);
    const editor::Read file = editor::read_level(text, game_data().kinds);
    ASSERT_TRUE(file.level) << file.error;
    EXPECT_EQ(*file.level, level);
    const std::string link = editor::share_link(level, "https://example.org/play/");
    // A search backwards from position 0 can only match at the very start, so this asks whether
    // the link begins with the address and the play marker.
    EXPECT_EQ(link.rfind("https://example.org/play/#play=", 0), 0u);
    longest = std::max(longest, link.size());
    // Starts as true, the opposite of what a plain link means, so the check below fails if the
    // reader leaves it untouched.
    bool edit = true;
    const editor::Read back = editor::read_link(link, game_data().kinds, &edit);
    ASSERT_TRUE(back.level) << back.error;
    EXPECT_EQ(*back.level, level);
    EXPECT_FALSE(edit);
    // The link's length counts the address too, so the packing has to save more than the address
    // and the text encoding add.
    EXPECT_LT(link.size(), text.size()) << "the link is packed";
  }
  // A chat program or an address bar takes a link of this size.
  EXPECT_LT(longest, 2000u);
}

TEST(LevelFile, AnEditLinkAsksForTheEditorAndTheLinkTextMayStandAlone) {
  const Level level = editor::level_of_scene(shipped(3), 3);
  const std::string link = editor::share_link(level, "https://example.org/play/", true);
  // Starts as false for the same reason as in the test above, turned round: only the link itself
  // can make it true.
  bool edit = false;
  // The blanks in front and the line break behind stand for what comes along when a link is copied
  // out of a message; the reader has to skip them.
  const auto read = editor::read_level_or_link("  " + link + "\n", game_data().kinds, &edit);
  ASSERT_TRUE(read.level) << read.error;
  EXPECT_TRUE(edit);
  // Everything after the # is passed on without the address. The edit flag is left out here, as it
  // is optional.
  const std::string fragment = link.substr(link.find('#') + 1);
  EXPECT_TRUE(editor::read_link(fragment, game_data().kinds).level);
}

TEST(LevelFile, TheMadeSceneFollowsTheRulesOfTheLevelItNamesAndSavesNothing) {
  const Level level = editor::level_of_scene(shipped(52), 52);
  const auto scene = editor::made_scene(level, "rm_editor");
  EXPECT_EQ(scene->name, progress::kMadeScene);
  // The made scene is played by level 52's rules but does not bear its name. The last check shows
  // that no level number can be read from that name, so a win cannot be booked to level 52 by it.
  EXPECT_EQ(scene->rules_level, 52);
  EXPECT_EQ(scene->next_scene, "rm_editor");
  EXPECT_EQ(scene->instances.size(), shipped(52).instances.size());
  EXPECT_FALSE(progress::level_number(scene->name));
}

// A sound level's text with one replacement made in it.
std::string changed(const std::string& from, const std::string& to) {
  // Only the first match is replaced, so each text to be replaced must first occur at the place
  // the case means. If the fixture no longer holds it, this throws; otherwise a case would go on
  // to test an unchanged, sound level.
  std::string text = fixture("open_field.json");
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in the fixture");
  return text.replace(at, from.size(), to);
}

TEST(LevelFile, ALevelThatBreaksABoundIsRefusedWithWhatIsWrong) {
  // This text is both searched for in the fixture and put into it, so it must match the fixture's
  // arrow line to the letter, blanks included.
  const std::string arrow = R"({"kind": "arrow_ball", "x": 220, "y": 320})";
  std::string many;
  // Each piece ends in a comma so that the whole run can stand in front of the arrow. The sixty
  // are added to the pieces the fixture already has, which takes the level over 64.
  for (int i = 0; i < 60; ++i) many += R"({"kind": "magic", "x": 400, "y": 300},)";
  // Some rows also show which check comes first. The blank text of one byte over the limit is not
  // valid JSON either, yet it must be refused for its size. Instances are counted from 0, so a
  // piece put in front of the arrow is reported as number 3. The span 096 is refused although 96
  // is a good span, so a motion has one spelling only.
  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"not JSON", "{\"name\": ", "line 1, column 10: not valid JSON"},
      {"bytes", std::string(editor::kMaxLevelBytes + 1, ' '), "larger than 32 KiB"},
      {"nesting", std::string(100, '[') + std::string(100, ']'), "nested deeper"},
      {"an array", "[]", "expected a JSON object"},
      {"unknown field", changed("\"width\"", "\"colour\": 1, \"width\""), "unknown field \"colour\""},
      {"scene name", changed("\"rm_made\"", "\"rm_level3\""), "\"name\" must be \"rm_made\""},
      {"size", changed("\"width\": 960", "\"width\": 961"), "\"width\" must lie from 960 to 960"},
      {"no header", changed("\"level\":", "\"level_\":"), "unknown field \"level_\""},
      {"newer format", changed("\"format\": 1", "\"format\": 3"), "newer version of the game"},
      {"long name", changed("Open field", std::string(33, 'x')), "\"name\" must have 1 to 32 characters"},
      {"control character", changed("Open field", "Open\\u0007field"), "control character"},
      {"bad version", changed("0.1.0", "0.1 beta"), "not a version"},
      {"rules", changed("\"rules\": 0", "\"rules\": 61"), "\"rules\" must lie from 0 to 60"},
      {"kind", changed(arrow, R"({"kind": "wizard", "x": 1, "y": 1}, )" + arrow), "instance 3: \"wizard\" is not a piece"},
      {"not a piece", changed(arrow, R"({"kind": "ball", "x": 1, "y": 1}, )" + arrow), "\"ball\" is not a piece"},
      {"outside", changed("\"x\": 500", "\"x\": 1500"), "instance 0: field \"x\" must lie from 0 to 960"},
      {"too large", changed("\"x\": 500", "\"x\": 1e999"), "line 7, column 31: number out of range"},
      {"a string number", changed("\"x\": 500", "\"x\": \"500\""), "\"x\" must be a number"},
      {"flat", changed("\"xscale\": 0.5", "\"xscale\": 0"), "\"xscale\" must lie from 0.25 to 40"},
      {"angle", changed("\"yscale\": 3", "\"yscale\": 3, \"angle\": 400"), "\"angle\" must lie from -360 to 360"},
      {"no arrow", changed(arrow + ",", ""), "a level needs its \"arrow_ball\""},
      {"two arrows", changed(arrow, arrow + ", " + arrow), "at most 1 of \"arrow_ball\""},
      {"two exits", changed(arrow, arrow + R"(, {"kind": "exitbar", "x": 700, "y": 320})"), "at most 1 of \"exitbar\""},
      {"many pieces", changed(arrow, many + arrow), "more than 64 pieces"},
      {"role", changed("\"yscale\": 3", "\"yscale\": 3, \"role\": \"level 2\""), "does not take the role \"level 2\""},
      {"role on a star", changed(R"("x": 400, "y": 320)", R"("x": 400, "y": 320, "role": "brick 1")"),
       "\"collection1\" does not take the role"},
      {"role twice",
       changed("\"yscale\": 3", "\"yscale\": 3, \"role\": \"brick 1\"}, {\"kind\": \"kill_brick\", \"x\": 300, \"y\": 300, "
                                "\"role\": \"brick 1\""),
       "a second \"brick 1\""},
      {"motion on a star", changed(R"("x": 400, "y": 320)", R"("x": 400, "y": 320, "motion": "arch")"),
       "\"collection1\" does not take a motion"},
      {"unknown motion", changed("\"yscale\": 3", "\"yscale\": 3, \"motion\": \"zigzag\""), "\"zigzag\" is not a motion"},
      {"swing too wide", changed("\"yscale\": 3", "\"yscale\": 3, \"motion\": \"updown 449\""), "is not a motion"},
      {"swing without span", changed("\"yscale\": 3", "\"yscale\": 3, \"motion\": \"sideways\""), "is not a motion"},
      {"path with a span", changed("\"yscale\": 3", "\"yscale\": 3, \"motion\": \"loop 96\""), "is not a motion"},
      {"span spelt oddly", changed("\"yscale\": 3", "\"yscale\": 3, \"motion\": \"updown 096\""), "is not a motion"},
      {"long motion", changed("\"yscale\": 3", "\"yscale\": 3, \"motion\": \"" + std::string(17, 'a') + "\""),
       "\"motion\" must have 1 to 16 characters"},
      {"motion and role", changed("\"yscale\": 3", "\"yscale\": 3, \"motion\": \"arch\", \"role\": \"brick 1\""),
       "a kill brick with a motion plays no role"},
      {"bad proof", changed("\"rules\": 0", "\"rules\": 0, \"proof\": [{\"display\": \"big\"}]"), "proof 0:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const editor::Read r = editor::read_level(c.text, game_data().kinds);
    EXPECT_FALSE(r.level);
    // Only a part of the message is looked for, so its wording around the fault may change; the
    // part that names the fault may not.
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
  // Without this, a fault in the fixture could be what gets the cases refused, and not the
  // replacement each one makes.
  EXPECT_TRUE(editor::read_level(fixture("open_field.json"), game_data().kinds).level) << "the fixture itself is sound";
}

TEST(LevelFile, BricksMotionsGoThroughTheFileAndIntoThePlayedScene) {
  const editor::Read r = editor::read_level(fixture("moving_bricks.json"), game_data().kinds);
  ASSERT_TRUE(r.level) << r.error;
  const Level& level = *r.level;
  EXPECT_EQ(level.pieces[0].motion, "updown 192");
  EXPECT_EQ(level.pieces[1].motion, "arch");
  const editor::Read again = editor::read_level(editor::level_text(level), game_data().kinds);
  ASSERT_TRUE(again.level) << again.error;
  EXPECT_EQ(*again.level, level);
  // The writer picks the format by content: 2 when a brick has a motion, 1 when none has. It puts
  // no blank after the colon, unlike the fixture, so the text searched for has none either.
  EXPECT_NE(editor::level_text(level).find("\"format\":2"), std::string::npos) << "older games refuse it by its format";
  const auto scene = editor::made_scene(level, "");
  // In the scene a motion travels in the instance's role, behind the word "motion", so a brick has
  // no room for another role beside it. Turning the scene back into a level takes that word off
  // again, as the comparison of the pieces shows.
  EXPECT_EQ(scene->instances[0].role, "motion updown 192");
  EXPECT_EQ(scene->instances[2].role, "motion loop");
  EXPECT_EQ(editor::level_of_scene(*scene, 0).pieces, level.pieces) << "a played scene gives its motions back";
  // A level without motions is written as the games before them read it.
  const Level still = editor::level_of_scene(shipped(4), 4);
  // Level 4 stands for the levels without motions; a writer that gave format 2 to everything would
  // fail here.
  EXPECT_NE(editor::level_text(still).find("\"format\":1"), std::string::npos);
}

TEST(LevelFile, ADamagedOrForeignLinkIsRefusedWithWhatIsWrong) {
  const std::string good = editor::share_link(editor::level_of_scene(shipped(7), 7), "https://example.org/");
  // A packing that would unfold past the bound: one literal, then matches
  // of eighteen bytes over and over.
  std::string bomb = "\xfe" "a";
  // The length 2 has to be given because the first byte is zero, and a string made from the bare
  // literal would end before it. The loop adds 7,500 bytes, about 10,000 characters once encoded,
  // so this link is far shorter than the one in the "too long" row and is refused for its packing
  // instead.
  for (int i = 0; i < 4000; ++i) bomb += i % 8 == 7 ? std::string("\xff") : std::string("\x00\x0f", 2);
  // The character after "play=" is the version: 1 is read and 9 is refused. In the "changed" row
  // the link keeps its length, but an exclamation mark is no character of the encoding. The last
  // row is packed correctly and fails only on the level inside, so its message comes from the
  // level reader: a link does not get round the level's own checks.
  const struct {
    const char* what;
    std::string link;
    const char* says;
  } cases[] = {
      {"no level", "https://example.org/", "not a level link"},
      {"empty", "https://example.org/#play=", "holds no level"},
      {"other version", "https://example.org/#play=9AAAA", "another version"},
      {"cut short", good.substr(0, good.size() / 2), "damaged"},
      {"changed", good.substr(0, good.size() - 8) + "!!!!!!!!", "damaged"},
      {"unfolds too far", "#play=1" + editor::base64url(bomb), "damaged"},
      {"too long", "#play=1" + std::string(editor::kMaxLevelBytes * 2, 'A'), "too long"},
      {"packs a bad level", "#play=1" + editor::base64url(editor::compress("{\"name\": \"rm_made\"}")), "\"width\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const editor::Read r = editor::read_link(c.link, game_data().kinds);
    EXPECT_FALSE(r.level);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST(LevelFile, PackingGivesBackEveryTextAndNeverMoreThanItsBound) {
  // The texts go from nothing to a real level: a single byte with nothing to repeat, one long run,
  // and repeats broken by a stray letter.
  for (const std::string& text : {std::string(), std::string("a"), std::string(5000, 'z'),
                                 std::string("abcabcabcabcabcXabcabc"), fixture("open_field.json")}) {
    // The bound is exactly the text's size, so a limit that is one too strict would fail here.
    const auto back = editor::decompress(editor::compress(text), text.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
    // The empty text is left out because its size less one would wrap to a huge bound, and the
    // unpacking would rightly succeed. For the others, one byte too few must give no result at
    // all, not a text cut short.
    if (!text.empty()) {
      EXPECT_FALSE(editor::decompress(editor::compress(text), text.size() - 1));
    }
    EXPECT_EQ(editor::from_base64url(editor::base64url(text)), text);
  }
  EXPECT_FALSE(editor::from_base64url("abcde"));  // no encoding is one more than a multiple of four
  // Four characters are a sound length, so it is the characters that are refused: plus and slash
  // belong to ordinary base64, while the form for links has minus and underscore in their place.
  EXPECT_FALSE(editor::from_base64url("ab+/"));
}

}  // namespace
}  // namespace carom::test
