// The quick reader of the game's plain data files against the general JSON
// parser: every shipped file is read quickly, and whatever the quick reader
// takes it reads as the general parser does, down to the sign of a zero; what
// the general parser refuses, the quick one declines, so the fault is said as
// before.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/hints.h"
#include "game/kinds.h"
#include "runtime/assets.h"
#include "runtime/json_file.h"
#include "runtime/scene.h"
#include "support/game_data.h"

namespace carom {
namespace {

namespace fs = std::filesystem;

// Compares two readings of one text, from the quick reader and from the general parser, and fails
// where they differ. The expect_same overloads compare scenes, hints and sprite tables field by
// field and end in this bit comparison, under which 0.0 and -0.0 differ though == calls them
// equal; text tables are compared with their own ==. One test walks the files on disk, and two
// send handwritten cases through read_both_ways, which also checks whether the quick reader takes
// each text. The last two go through Assets, where a table or language is added and a refused one
// must leave nothing behind.
bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

void expect_same(const SceneData& a, const SceneData& b, const std::string& what) {
  EXPECT_EQ(a.name, b.name) << what;
  EXPECT_EQ(a.width, b.width) << what;
  EXPECT_EQ(a.height, b.height) << what;
  EXPECT_TRUE(a.view == b.view) << what;
  // Fatal, because the loop below indexes both lists by the length of the first. It leaves only
  // this helper, so the calling test goes on to its next file or case.
  ASSERT_EQ(a.instances.size(), b.instances.size()) << what;
  for (size_t i = 0; i < a.instances.size(); ++i) {
    const Placement &p = a.instances[i], &q = b.instances[i];
    EXPECT_EQ(p.kind, q.kind) << what << " instance " << i;
    EXPECT_EQ(p.role, q.role) << what << " instance " << i;
    // Only the first pair is spelled out: the list's element type is deduced from it, and the bare
    // braces after it are converted to that type.
    for (auto [x, y] : {std::pair{p.x, q.x}, {p.y, q.y}, {p.angle, q.angle}, {p.xscale, q.xscale}, {p.yscale, q.yscale}}) {
      EXPECT_TRUE(same(x, y)) << what << " instance " << i << ": " << x << " against " << y;
    }
  }
}

// Hints are matched by position, so both readers must also keep them in the order of the file.
void expect_same(const std::vector<ShippedHint>& a, const std::vector<ShippedHint>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].level, b[i].level) << what << " hint " << i;
    EXPECT_EQ(a[i].width, b[i].width) << what << " hint " << i;
    EXPECT_EQ(a[i].height, b[i].height) << what << " hint " << i;
    EXPECT_EQ(a[i].shot.frame, b[i].shot.frame) << what << " hint " << i;
    // The angle is the one field compared by its bits, so an angle written as -0 must come out
    // with the same sign of zero from both readers.
    EXPECT_TRUE(same(a[i].shot.angle, b[i].shot.angle)) << what << " hint " << i;
  }
}

void expect_same(const std::map<std::string, Sprite>& a, const std::map<std::string, Sprite>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  // Both maps are sorted by key and have equal sizes by now, so they can be walked in step and q
  // cannot pass its end. A name held by one map alone shows up as two different keys at the same
  // step.
  for (auto p = a.begin(), q = b.begin(); p != a.end(); ++p, ++q) {
    const Sprite &s = p->second, &t = q->second;
    const std::string at = what + " sprite " + p->first;
    EXPECT_EQ(p->first, q->first) << at;
    EXPECT_EQ(s.name, t.name) << at;
    EXPECT_EQ(s.width, t.width) << at;
    EXPECT_EQ(s.height, t.height) << at;
    EXPECT_EQ(s.frames, t.frames) << at;
    EXPECT_TRUE(same(s.origin.x, t.origin.x) && same(s.origin.y, t.origin.y)) << at;
    // Boxes and disks are kept in two separate lists, so what is compared is the order within each
    // list and not how the two were mixed in the file. Each size check is fatal because the loop
    // after it indexes both sides.
    ASSERT_EQ(s.boxes.size(), t.boxes.size()) << at;
    for (size_t i = 0; i < s.boxes.size(); ++i) {
      const ShapeBox &m = s.boxes[i], &n = t.boxes[i];
      EXPECT_TRUE(same(m.left, n.left) && same(m.top, n.top) && same(m.right, n.right) && same(m.bottom, n.bottom)) << at;
    }
    ASSERT_EQ(s.disks.size(), t.disks.size()) << at;
    for (size_t i = 0; i < s.disks.size(); ++i) {
      const ShapeDisk &m = s.disks[i], &n = t.disks[i];
      EXPECT_TRUE(same(m.cx, n.cx) && same(m.cy, n.cy) && same(m.r, n.r)) << at;
    }
  }
}

std::vector<fs::path> json_files(const std::string& folder) {
  std::vector<fs::path> out;
  // Looks at the folder itself and not at folders inside it. The order of the paths is
  // unspecified, so no caller may rely on it. A folder that cannot be opened throws, which fails
  // the test that asked.
  for (const auto& e : fs::directory_iterator(fs::path(test::asset_dir()) / folder)) {
    if (e.path().extension() == ".json") out.push_back(e.path());
  }
  return out;
}

TEST(PlainData, EveryShippedFileIsReadQuicklyAndAsTheGeneralParserReadsIt) {
  const Registry kinds = game_kinds();
  const auto scenes = json_files("scenes");
  // Without a lower bound the loop would pass on an empty or half-filled folder, having compared
  // little or nothing.
  EXPECT_GE(scenes.size(), 65u);
  for (const fs::path& f : scenes) {
    const std::string text = read_text_file(f.string());
    const auto quick = read_plain_scene(text, kinds);
    // Fatal, since *quick on the next line needs a value. The first file that the quick reader
    // declines therefore ends the whole test.
    ASSERT_TRUE(quick) << f << " is not read quickly";
    // The general parser also gets the path, which it uses to name the file in its errors. If it
    // refuses a shipped file, the exception leaves the test and fails it.
    expect_same(*quick, parse_scene_text(text, f.string(), kinds), f.string());
  }
  for (const fs::path& f : json_files("texts")) {
    const std::string text = read_text_file(f.string());
    const auto quick = read_plain_texts(text);
    ASSERT_TRUE(quick) << f << " is not read quickly";
    EXPECT_TRUE(*quick == parse_texts(text, f.string())) << f;
  }
  for (const fs::path& f : json_files("sprites")) {
    const std::string text = read_text_file(f.string());
    const auto quick = read_plain_sprites(text);
    ASSERT_TRUE(quick) << f << " is not read quickly";
    expect_same(*quick, parse_sprites(text, f.string()), f.string());
  }
  const std::string hints = (fs::path(test::asset_dir()) / "hints.json").string();
  const std::string text = read_text_file(hints);
  const auto quick = read_plain_hints(text);
  ASSERT_TRUE(quick) << hints << " is not read quickly";
  expect_same(*quick, parse_hints(text, hints), hints);
}

struct Case {
  // A C string, so a case cannot hold a zero byte: the text would end there when it is copied into
  // a std::string.
  const char* text;
  bool quick;  // does the quick reader take it?
};

// Each case read both ways: the quick reader takes it or not as the case
// says, and what it takes is what the general parser reads.
template <typename Quick, typename General, typename Same>
void read_both_ways(std::initializer_list<Case> cases, const std::string& (*wrap)(const char*, std::string&),
                    Quick quick_read, General general_read, Same expect_same_read) {
  // Owned here because the wrap functions return a reference to it. Each round overwrites it, so
  // `text` holds only until the next call of wrap.
  std::string buffer;
  for (const Case& c : cases) {
    const std::string& text = wrap(c.text, buffer);
    // Stands outside the try block on purpose: the quick reader has to decline by returning
    // nothing, and an AssetError thrown from it would leave the loop and fail the test.
    const auto quick = quick_read(text);
    EXPECT_EQ(quick.has_value(), c.quick) << text;
    try {
      const auto general = general_read(text);
      // The values are compared only when both readers gave one. A text that the quick reader
      // declines and the general parser reads is no failure.
      if (quick) expect_same_read(*quick, general, text);
    } catch (const AssetError& e) {
      // Reached when the general parser refuses the text. The quick reader must then have declined
      // it, whatever the case claims, so a case wrongly marked true fails here as well.
      EXPECT_FALSE(quick) << text << " is refused by the general parser: " << e.what();
    }
  }
}

// The assignment yields the buffer itself, so the reference returned is to the caller's string and
// not to a temporary.
const std::string& as_is(const char* text, std::string& buffer) { return buffer = text; }

// A scene of one instance whose fields are `fields`.
const std::string& scene_with(const char* fields, std::string& buffer) {
  // The case supplies only what stands between the braces of the instance, so a stray comma or a
  // field written twice reaches the readers exactly as typed.
  return buffer = R"({"name": "rm_test", "width": 960, "height": 640, "instances": [{)" + std::string(fields) + "}]}";
}

TEST(PlainData, ASceneTheQuickReaderTakesIsTheOneTheGeneralParserReads) {
  const Registry kinds = game_kinds();
  const auto quick = [&](const std::string& text) { return read_plain_scene(text, kinds); };
  const auto general = [&](const std::string& text) { return parse_scene_text(text, "rm_test.json", kinds); };
  // expect_same is an overloaded name and cannot be passed to a template as it is; the lambda
  // picks the overload for scenes.
  const auto same_scene = [](const SceneData& a, const SceneData& b, const std::string& w) { expect_same(a, b, w); };
  // The accepted numbers are ones where two readers could part: 1E2 is 100, 0.1e-2 is 0.001,
  // 123456789012345678 lies above 2^53 and has to be rounded, and 2.2250738585072014e-308 is the
  // smallest normal double. Among the declined ones, 1e309 is beyond the largest double, about
  // 1.8e308, and the 22-digit integer does not fit 64 bits. Forms such as 01, 1., .5 and +1 are
  // not JSON numbers at all.
  read_both_ways({
      {R"("kind": "bounce_brick", "x": 1, "y": 2)", true},
      {R"("kind": "bounce_brick", "x": -0, "y": -0.0, "angle": 1E2, "xscale": 0.1e-2, "yscale": 14.5417)", true},
      {R"("kind": "bounce_brick", "x": 123456789012345678, "y": 2.2250738585072014e-308)", true},
      {"\t\"kind\"\r\n:\"bounce_brick\" ,\"x\":1,\"y\":2 ", true},
      {R"("kind": "kill_brick", "x": 1, "y": 2, "role": "brick 12")", true},
      {R"("kind": "kill_brick", "x": 1, "y": 2, "role": "brick 012")", false},
      {R"("kind": "bounce_brick", "x": 1, "y": 2, "role": "brick 12")", false},    // a role it does not take
      {R"("kind": "no_such_kind", "x": 1, "y": 2)", false},
      {R"("kind": "bounce_brick", "x": 1)", false},                                   // no y
      {R"("kind": "bounce_brick", "x": 1, "y": 2, "x": 3)", false},                   // written twice
      {R"("kind": "bounce_brick", "x": 1, "y": 2, "colour": 3)", false},              // a field it does not know
      {R"("kind": "bounce_brick", "x": "1", "y": 2)", false},
      {R"("kind": "bounce_brick", "x": 01, "y": 2)", false},
      {R"("kind": "bounce_brick", "x": 1., "y": 2)", false},
      {R"("kind": "bounce_brick", "x": .5, "y": 2)", false},
      {R"("kind": "bounce_brick", "x": +1, "y": 2)", false},
      {R"("kind": "bounce_brick", "x": 1e309, "y": 2)", false},
      {R"("kind": "bounce_brick", "x": 1234567890123456789012, "y": 2)", false},
      {R"("kind": "bounce_brick", "x": 1, "y": 2,)", false},
      {R"("kind": "bounce_\u0062rick", "x": 1, "y": 2)", false},
      {R"("kind": "bounce_brick", "x": 1, "y": 2, "role": "brick\t1")", false},
      {"\"kind\": \"bounce_brick\", \"x\": 1, \"y\": 2, \"role\": \"brick\x01\"", false},
      {"\"kind\": \"bounce_brick\", \"x\": 1, \"y\": 2, \"role\": \"\xc3\xa9\"", false},  // UTF-8, no role
  }, scene_with, quick, general, same_scene);
  // The scene's own fields, and what stands around them.
  read_both_ways({
      {R"({"name": "rm_test", "width": 960, "height": 640, "instances": []})", true},
      {R"( {"instances": [], "height": 640.0, "width": 96e1, "name": "rm_test"} )", true},
      {R"({"name": "rm_test", "width": 960.5, "height": 640, "instances": []})", false},
      {R"({"name": "rm_test", "width": 0, "height": 640, "instances": []})", false},
      {R"({"name": "rm_test", "width": 960, "height": 640})", false},
      {R"({"name": "rm_test", "width": 960, "height": 640, "instances": {}})", false},
      {R"({"name": "rm_test", "width": 960, "height": 640, "instances": []} x)", false},
      {R"({"name": "rm_test", "width": 960, "height": 640, "instances": [], "name": "rm_other"})", false},
      {"\xef\xbb\xbf{\"name\": \"rm_test\", \"width\": 960, \"height\": 640, \"instances\": []}", false},
      {R"([])", false},
      {"", false},
  }, as_is, quick, general, same_scene);
}

// A sprite table of one sprite whose fields are `fields`.
const std::string& sprite_with(const char* fields, std::string& buffer) {
  // The name spr_test is fixed, so these cases vary only the fields. Cases about the names in a
  // table write out the whole table and use as_is.
  return buffer = R"({"spr_test": {)" + std::string(fields) + "}}";
}

TEST(PlainData, SpritesTextsAndHintsTheQuickReaderTakesAreTheOnesTheGeneralParserReads) {
  // A box takes four numbers and a disk three, and an entry of the shape holds one or the other,
  // not both. An empty shape is accepted, while a list of seven disks is declined. Whole numbers
  // may be written as 64.0, but 64.5 is no width.
  read_both_ways({
      {R"("width": 64, "height": 32)", true},
      {R"("width": 64.0, "height": 32, "origin": [32, -0.5], "frames": 4)", true},
      {R"("width": 64, "height": 32, "shape": [{"box": [0, 0, 64, 16]}, {"disk": [32, 16, 15.5]}])", true},
      {R"("width": 64, "height": 32, "shape": [])", true},  // no contact at all
      {R"("width": 64, "height": 32, "shape": [{"box": [0, 0, 64]}])", false},
      {R"("width": 64, "height": 32, "shape": [{"box": [0, 0, 64, 16], "disk": [1, 2, 3]}])", false},
      {R"("width": 64, "height": 32, "shape": [{"disk": [1, 2, 3]}, {"disk": [1, 2, 3]}, {"disk": [1, 2, 3]},
          {"disk": [1, 2, 3]}, {"disk": [1, 2, 3]}, {"disk": [1, 2, 3]}, {"disk": [1, 2, 3]}])", false},
      {R"("width": 64.5, "height": 32)", false},
      {R"("width": 64, "height": 100001)", false},
      {R"("width": 64, "height": 32, "frames": 0)", false},
      {R"("width": 64)", false},
      {R"("width": 64, "height": 32, "origin": [1])", false},
      {R"("width": 64, "height": 32, "width": 16)", false},
      {R"("width": 64, "height": 32, "colour": 1)", false},
  }, sprite_with, read_plain_sprites, [](const std::string& t) { return parse_sprites(t, "sprites.json"); },
  [](const auto& a, const auto& b, const std::string& w) { expect_same(a, b, w); });
  // A sprite name written twice in one table is declined, unlike a repeated key in a table of
  // texts, where the last one stands. An empty object is a valid table of no sprites.
  read_both_ways({
      {R"({"spr_a": {"width": 1, "height": 1}, "spr_b": {"width": 2, "height": 2}})", true},
      {R"({"spr_a": {"width": 1, "height": 1}, "spr_a": {"width": 2, "height": 2}})", false},
      {R"({})", true},
      {R"([])", false},
  }, as_is, read_plain_sprites, [](const std::string& t) { return parse_sprites(t, "sprites.json"); },
  [](const auto& a, const auto& b, const std::string& w) { expect_same(a, b, w); });
  read_both_ways({
      {R"({"Paused": "Pause", "Level ": "Level "})", true},
      {R"({"a \"b\" \\ \/ \b\f\n\r\t": "\u00e9"})", false},
      {"{\"Paused\": \"\xd0\x9f\xd0\xb0\xd1\x83\xd0\xb7\xd0\xb0 \xf0\x9f\x8e\xb1\"}", true},  // Cyrillic, an emoji
      {R"({"a \"b\" \\ \/ \b\f\n\r\t": "x"})", true},
      {R"({"Paused": "Pause", "Paused": "Halt"})", true},  // the last one, as the parser keeps it
      {R"({"Paused": 1})", false},
      {R"({})", true},
      {"{\"Paused\": \"\xc0\xaf\"}", false},        // an overlong form
      {"{\"Paused\": \"\xed\xa0\x80\"}", false},    // a surrogate
      {"{\"Paused\": \"\xf4\x90\x80\x80\"}", false},  // beyond U+10FFFF
      {"{\"Paused\": \"\xe2\x82\"}", false},         // cut short
      {"{\"Paused\": \"a\nb\"}", false},
      {R"({"Paused": "Pause",})", false},
      {R"(["Pause"])", false},
  }, as_is, read_plain_texts, [](const std::string& t) { return parse_texts(t, "xx.json"); },
  [](const TextTable& a, const TextTable& b, const std::string& w) { EXPECT_TRUE(a == b) << w; });
  // The field "window" may be present or absent, while an unknown one such as "note" makes the
  // reader decline. Level 60 is taken and 61 is not, and a level must be written as an integer, so
  // 1.0 is declined. The width 4294967296 is 2^32, one more than 32 bits can hold.
  read_both_ways({
      {R"({"hints": [{"angle": 0.0, "frame": 0, "height": 480, "level": 1, "width": 720, "window": 1735}]})", true},
      {R"({"hints": [{"angle": -0, "frame": 3, "height": 480, "level": 60, "width": 720}]})", true},
      {R"({"hints": []})", true},
      {R"({"hints": [{"angle": 0, "frame": 3, "height": 480, "level": 1.0, "width": 720}]})", false},
      {R"({"hints": [{"angle": 0, "frame": 3, "height": 480, "level": 61, "width": 720}]})", false},
      {R"({"hints": [{"angle": 0, "frame": -1, "height": 480, "level": 1, "width": 720}]})", false},
      {R"({"hints": [{"angle": 0, "frame": 3, "height": 0, "level": 1, "width": 720}]})", false},
      {R"({"hints": [{"angle": 0, "frame": 3, "height": 480, "level": 1, "width": 4294967296}]})", false},
      {R"({"hints": [{"angle": 0, "frame": 3, "height": 480, "level": 1}]})", false},
      {R"({"hints": [{"angle": 0, "frame": 3, "height": 480, "level": 1, "width": 720, "note": "x"}]})", false},
      {R"({"hints": [], "made": 1})", false},
      {R"({"hints": [1]})", false},
  }, as_is, read_plain_hints, [](const std::string& t) { return parse_hints(t, "hints.json"); },
  [](const auto& a, const auto& b, const std::string& w) { expect_same(a, b, w); });
}

// A sprite named in two tables is refused whichever way either is read.
TEST(PlainData, ASpriteInTwoTablesIsRefused) {
  Assets a;
  a.add_sprite_table(R"({"spr_a": {"width": 1, "height": 1}})", "sprites.json");
  // The first text holds only fields the quick reader knows. The second has a "note", an unknown
  // field that makes it decline, so the same refusal must come by way of the general parser. Both
  // are tried on the same Assets, so the first refusal must not disturb the second.
  for (const char* text : {R"({"spr_b": {"width": 1, "height": 1}, "spr_a": {"width": 1, "height": 1}})",
                           R"({"spr_a": {"width": 1, "height": 1, "note": "general"}})"}) {
    try {
      a.add_sprite_table(text, "effects.json");
      ADD_FAILURE() << text << " is taken";
    } catch (const AssetError& e) {
      // The message names the file being added, not the one that defined the sprite first.
      EXPECT_STREQ(e.what(), "effects.json: sprite \"spr_a\" is defined in another table too");
    }
  }
  // spr_b is new and stands ahead of the repeated spr_a in its text, yet it is absent: a refused
  // table adds none of its sprites.
  EXPECT_FALSE(a.sprite("spr_b"));
}

// A language's table is made at its first use, but a fault in its file is
// told when the file is read, with the words of the general parser.
TEST(PlainData, ALanguageIsReadAtItsFirstUseButItsFaultIsToldAtOnce) {
  Assets a;
  a.add_texts(R"({"Paused": "Pause", "Level ": "Niveau "})", "fr.json", "fr");
  a.add_texts(R"({"Paused": "\u00c9tape"})", "xx.json", "xx");  // beyond the quick reader
  EXPECT_EQ(a.translate("fr", "Paused"), "Pause");
  EXPECT_EQ(a.translate("fr", "Level "), "Niveau ");
  EXPECT_EQ(a.translate("xx", "Paused"), "\xc3\x89tape");
  // A language without a table gives the English text back unchanged, and texts_of answers null
  // for it.
  EXPECT_EQ(a.translate("de", "Paused"), "Paused");
  EXPECT_EQ(a.texts_of("de"), nullptr);
  const Assets copy = a;  // copies share what is read
  // Compares the pointers and not the contents: the copy must hold the very same table, not an
  // equal one.
  EXPECT_EQ(copy.texts_of("fr"), a.texts_of("fr"));

  // Each text is paired with the start of its message. The start is enough because after "not
  // valid JSON: " the parser's own words follow.
  for (const auto& [text, said] : std::initializer_list<std::pair<const char*, const char*>>{
           {R"({"Paused": 1})", "de.json: the translation of \"Paused\" is not a text"},
           {R"(["Pause"])", "de.json: the texts must be one object of English text to translation"},
           {R"({"Paused": "Pause",})", "de.json: not valid JSON: "},
           {R"({"Paused": 1e400})", "de.json: not valid JSON: "},
       }) {
    // A fresh object for each text, so that the null checked at the end of the round can come only
    // from this refusal.
    Assets bad;
    try {
      bad.add_texts(text, "de.json", "de");
      ADD_FAILURE() << text << " is taken";
    } catch (const AssetError& e) {
      // rfind with position 0 can match only at the very start, so this tests for a prefix.
      EXPECT_EQ(std::string(e.what()).rfind(said, 0), 0u) << e.what();
    }
    // A refused file leaves the language without a table, not with a half-read one.
    EXPECT_EQ(bad.texts_of("de"), nullptr);
  }
}

}  // namespace
}  // namespace carom
