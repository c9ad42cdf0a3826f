// The state dump is written as text straight away: it must read character
// for character as the JSON library writes the same tree.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "game/headless_game.h"
#include "runner/dump.h"
#include "runner/json_line.h"
#include "runner/runner.h"
#include "support/game_data.h"
#include "support/temp_dir.h"

namespace carom {
namespace {

using nlohmann::ordered_json;

TEST(DumpLine, WritesNumbersAndTextsAsTheLibraryDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double numbers[] = {0.0,   -0.0,   1.0,    212.0,   -39.5,  0.1,     1.0 / 3,  1e-5,   0.0001, 1e15,
                            1e16,  1e17,   -1e21,  5e-324,  1e308,  2.5e-7,  123456.789, 7.0e22, std::nan(""), inf,
                            -inf};
  const long long wholes[] = {0, -1, 7, 100001, std::numeric_limits<long long>::min(),
                              std::numeric_limits<long long>::max()};
  const std::string texts[] = {"", "Level Complete", "say \"hi\"", "back\\slash", "a/b", "\n\t\r\b\f",
                               std::string("\x01\x1f\x7f", 3), std::string("nul\0in", 6), "Niveau réussi", "日本"};
  JsonLine line;
  ordered_json tree = ordered_json::array();
  line.array();
  for (double v : numbers) line.value(v), tree.push_back(v);
  for (long long v : wholes) line.value(v), tree.push_back(v);
  for (const std::string& t : texts) line.value(t), tree.push_back(t);
  line.object().key("on").value(true).key("off").value(false).key("none").null().key("empty").array().end_array();
  line.key("inner").object().end_object().end_object();
  tree.push_back({{"on", true}, {"off", false}, {"none", nullptr}, {"empty", ordered_json::array()},
                  {"inner", ordered_json::object()}});
  line.end_array();
  EXPECT_EQ(line.text(), tree.dump());
}

TEST(DumpLine, TextThatIsNotUtf8IsRefusedAsByTheLibrary) {
  JsonLine line;
  EXPECT_THROW(line.value(std::string("bad \xff byte")), nlohmann::json::type_error);
}

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Real states: the menu, the map with its many tiles, levels with the ball in
// flight, a phone's touch areas and adverts, the editor's level.
TEST(DumpLine, IsTheTreeOfEveryRealState) {
  const std::string fixtures = CAROM_TEST_FIXTURES;
  const std::string scripts[] = {file_text(fixtures + "/app/scripts/whole_flow.script"),
                                 file_text(fixtures + "/editor/make_a_level.script"),
                                 "wait 3\ngoto rm_level33\nwait 2\nrelease 593 250\nwait 40\n"};
  // A dump takes the sounds and the adverts' calls since the last, so the
  // tree and the line are each taken of a game of their own, played alike.
  const auto played = [](const std::string& script, OsFamily os, const test::TempDir& data) {
    HeadlessOptions o;
    o.data_dir = data.str();
    o.os = os;
    auto game = std::make_unique<HeadlessGame>(test::game_data(), o);
    game->start();
    std::istringstream in(script);
    std::ostringstream err, out;
    const auto commands = parse_script(in, test::scene_names(), err);
    EXPECT_TRUE(commands) << err.str();
    if (commands) {
      EXPECT_EQ(run_script(*game, *commands, out, err, {}), 0) << err.str();
    }
    return game;
  };
  for (const std::string& script : scripts) {
    for (OsFamily os : {OsFamily::Linux, OsFamily::Android}) {
      test::TempDir one, two;
      const std::string line = dump_line(*played(script, os, one));
      EXPECT_EQ(line, dump_state(*played(script, os, two)).dump());
      EXPECT_NE(line.find("\"instances\":[{"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace carom
