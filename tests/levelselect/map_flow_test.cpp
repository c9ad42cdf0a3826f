// The level map through the real binary and a runner script: the slides as
// the dump shows them, the banner on the map, and a level started.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levelselect/map_game.h"

namespace carom::map_test {
namespace {

std::vector<nlohmann::json> run_script(const std::string& script, const std::string& options) {
  const TempDir data;
  const std::string cmd = std::string(CAROM_BINARY) + " --headless " + options + " --data-dir " + data.str() +
                          " --script " + CAROM_TEST_FIXTURES + "/" + script;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  EXPECT_TRUE(pipe);
  std::string out;
  char buf[65536];
  size_t n;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  std::vector<nlohmann::json> dumps;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    dumps.push_back(nlohmann::json::parse(out.substr(start, end - start)));
  }
  return dumps;
}

TEST(MapFlow, SlidesToPageThreeAndBackThenStartsLevelOne) {
  const auto d = run_script("levelselect/map_flow.script", "--os android --display 1920x1080 --seed 1");
  ASSERT_EQ(d.size(), 5u);
  const double lefts[] = {53.5, 1013.5, 2933.5, 53.5};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i]["scene"], "rm_LevelSelection");
    EXPECT_EQ(d[i]["view"]["left"].get<double>(), lefts[i]);
    EXPECT_EQ(d[i]["view"]["width"], 853);
    EXPECT_EQ(d[i]["ads"]["banner"]["x"].get<double>(), 800);
    EXPECT_EQ(d[i]["ads"]["banner"]["y"].get<double>(), 1030);
    for (const auto& in : d[i]["instances"]) {
      if (in["kind"] == "move") {
        EXPECT_EQ(in["hspeed"].get<double>(), 0);
      }
    }
  }
  // The map's one banner move came with its entry.
  int moves = 0;
  for (const auto& c : d[0]["ads"]["calls"]) moves += c["op"] == "move_banner";
  EXPECT_EQ(moves, 1);
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(d[i]["ads"]["calls"].empty());
  EXPECT_EQ(d[4]["scene"], "rm_level1");
}

}  // namespace
}  // namespace carom::map_test
