// Records and replays through the real binary: wins leave records and a
// replay that `--headless --replay` plays back; a damaged records file
// leaves progress as it was and the game playing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/pack.h"
#include "game/replays.h"
#include "support/game_data.h"
#include "support/run_carom.h"
#include "support/temp_dir.h"

namespace carom::test {
namespace {

namespace fs = std::filesystem;

const std::string kScripts = std::string(CAROM_TEST_FIXTURES) + "/app/scripts";

struct ReplayRun {
  int status;
  std::string out, err;
};

ReplayRun replay(const fs::path& file, const TempDir& scratch, const std::string& args = "") {
  const auto out = scratch.path() / "replay-out.txt", err = scratch.path() / "replay-err.txt";
  const std::string cmd = std::string(CAROM_BINARY) + " --headless " + args + " --replay '" + file.string() + "' >'" +
                          out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

std::vector<std::string> texts(const nlohmann::json& dump) {
  std::vector<std::string> out;
  for (const auto& t : dump["texts"]) out.push_back(t["text"]);
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(Records, TwoWinsLeaveRecordsAndAReplayThatWinsAgain) {
  TempDir data, scratch;
  const RunResult r = run_carom("--data-dir '" + data.str() + "'", slurp(kScripts + "/level1_twice.script"), scratch);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 3u);

  const auto& first = dumps[0]["records"];
  EXPECT_EQ(first["exists"], true);
  EXPECT_EQ(first["damaged"], false);
  EXPECT_EQ(first["levels"]["1"]["wins"], 1);
  EXPECT_EQ(first["levels"]["1"]["tries"], 1);
  EXPECT_EQ(first["levels"]["1"]["first_try"], true);
  EXPECT_EQ(first["replays"], nlohmann::json::array({1}));
  EXPECT_TRUE(has(texts(dumps[0]), "First try!"));

  const auto& second = dumps[1]["records"]["levels"]["1"];
  EXPECT_EQ(second["wins"], 2);
  EXPECT_EQ(second["fewest"], 1);
  EXPECT_EQ(second["flight"], first["levels"]["1"]["flight"]);
  // Nothing beaten the second time: the board tells no record.
  EXPECT_FALSE(has(texts(dumps[1]), "First try!"));
  EXPECT_TRUE(has(texts(dumps[1]), "Level Complete"));

  // The replay watched wins again in the level, and counts as no win.
  EXPECT_EQ(dumps[2]["scene"], "rm_level1");
  EXPECT_NE(first_of(dumps[2], "LevelCompleteMenu"), nullptr);
  EXPECT_EQ(dumps[2]["records"]["levels"]["1"], dumps[1]["records"]["levels"]["1"]);

  for (const char* file : {"replays/level1.txt", "replays/level1-best.txt"}) {
    const ReplayRun p = replay(data.path() / file, scratch);
    EXPECT_EQ(p.status, 0) << file << ": " << p.err;
    const auto j = nlohmann::json::parse(p.out);
    EXPECT_EQ(j["won"], true);
    EXPECT_EQ(j["flight"], j["recorded_flight"]);
  }
}

TEST(Records, TheMapShowsTheStarTotalAndFirstTriesAndItsBoardPlaysAWin) {
  TempDir data, scratch;
  const std::string win = "wait 3\ngoto rm_level1\nwait 2\nmove 400 320\nwait 1\nrelease 400 320\nwait 120\n";
  // The map, its records board (the trophy at the view's top right), and the
  // first row's "Watch".
  const std::string map = "goto rm_LevelSelection\nwait 20\ndump\ntap 796 124\nwait 10\ndump\ntap 728 195\nwait 100\ndump\n";
  const RunResult r = run_carom("--data-dir '" + data.str() + "'", win + map, scratch);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_TRUE(has(texts(dumps[0]), "1/120"));
  EXPECT_TRUE(has(texts(dumps[0]), "1st"));
  EXPECT_EQ(dumps[0]["records"]["stars"], 1);
  EXPECT_NE(first_of(dumps[1], "recordsBoard"), nullptr);
  EXPECT_TRUE(has(texts(dumps[1]), "Records"));
  EXPECT_TRUE(has(texts(dumps[1]), "Watch"));
  EXPECT_EQ(dumps[2]["scene"], "rm_level1");
  EXPECT_TRUE(has(texts(dumps[2]), "Replay"));
  EXPECT_NE(first_of(dumps[2], "LevelCompleteMenu"), nullptr);
  EXPECT_EQ(dumps[2]["records"]["levels"]["1"]["wins"], 1);
}

TEST(Records, AReplayThatNoLongerWinsOrIsNoReplayIsTold) {
  TempDir scratch;
  const std::string head = "carom-replay 1\nversion 0.1.0\nlevel 1\ndisplay 720x480\n";
  const fs::path lost = scratch.path() / "lost.txt", slow = scratch.path() / "slow.txt",
                 bad = scratch.path() / "bad.txt";
  std::ofstream(lost) << head << "angle 90\nframe 3\nflight 84\n";   // into the top bar, and lost
  std::ofstream(slow) << head << "angle 0\nframe 3\nflight 500\n";   // it wins, but not as recorded
  std::ofstream(bad) << head << "angle 0\nframe soon\nflight 84\n";
  EXPECT_EQ(replay(lost, scratch).status, 1);
  const ReplayRun s = replay(slow, scratch);
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("recorded after 500"), std::string::npos) << s.err;

  const ReplayRun b = replay(bad, scratch);
  EXPECT_EQ(b.status, 2);
  EXPECT_EQ(b.err.rfind(bad.string() + ":6: ", 0), 0u) << b.err;
  EXPECT_EQ(replay(scratch.path(), scratch).status, 2);  // a folder
  EXPECT_EQ(replay(scratch.path() / "none.txt", scratch).status, 2);

  // Another display says so and plays all the same: a win is what it shows.
  const fs::path straight = scratch.path() / "straight.txt";
  std::ofstream(straight) << head << "angle 0\nframe 3\nflight 84\n";
  const ReplayRun other = replay(straight, scratch, "--display 1920x1080");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_NE(other.err.find("made on a 720x480 display"), std::string::npos) << other.err;
}

// What differs about a replay is told in the player's language on screen,
// and in English on the command line.
TEST(Records, WhatDiffersAboutAReplayIsToldInThePlayersLanguage) {
  TempDir data;
  HeadlessOptions o;
  o.data_dir = data.str();
  HeadlessGame game(test::game_data(), o);
  game.start();
  ReplayError why;
  const auto r =
      parse_replay("carom-replay 1\nversion 0.0.9\nlevel 1\ndisplay 720x480\nangle 0\nframe 3\nflight 84\n", why);
  ASSERT_TRUE(r) << why.reason;
  const struct { const char* language; const char* differs; } cases[] = {
      {"en", "made by version 0.0.9 of the game, this is 0.1.0; made on a 720x480 display, this one is 1920x1080"},
      {"de", "mit Version 0.0.9 des Spiels gemacht, dies ist 0.1.0; auf einem 720x480-Bildschirm gemacht, dieser hat 1920x1080"},
      {"ru", "сделан в версии игры 0.0.9, здесь 0.1.0; сделан на экране 720x480, этот экран 1920x1080"},
  };
  for (const auto& c : cases) {
    game.world().prefs.language = c.language;
    EXPECT_EQ(replay_differences(*r, "0.1.0", 1920, 1080, &game.world()), c.differs) << c.language;
  }
  EXPECT_EQ(replay_differences(*r, "0.1.0", 1920, 1080), cases[0].differs) << "English without a world";
}

// A replay in a link (the browser opens it): the same replay comes back out
// of the link or its fragment alone, and a bad link says what is wrong
// without reading more than a replay's bytes.
TEST(ReplayLinks, ALinkCarriesTheReplayWholeAndABadOneSaysWhy) {
  const Replay r{"0.1.0", 12, 1920, 1080, 33.690067525979785, 140, 233};
  const std::string link = replay_link(r, "https://example.org/carom/");
  ASSERT_EQ(link.rfind("https://example.org/carom/#replay=1", 0), 0u) << link;
  const std::string fragment = link.substr(link.find('#'));
  for (const std::string& l : {link, fragment, fragment.substr(1), " " + link + "\n"}) {
    std::string why;
    const auto back = read_replay_link(l, why);
    ASSERT_TRUE(back) << l << ": " << why;
    EXPECT_EQ(*back, r);
    EXPECT_TRUE(is_replay_link(l));
  }
  EXPECT_FALSE(is_replay_link("https://example.org/carom/#play=1abc")) << "a level's link";
  EXPECT_FALSE(is_replay_link("https://example.org/carom/#noreplay=1abc"));

  const auto packed = [](const std::string& text) { return "#replay=1" + editor::base64url(editor::compress(text)); };
  const struct {
    std::string link, why;
  } bad[] = {
      {"https://example.org/carom/", "not a replay link (no #replay=)"},
      {"#replay=", "the link holds no replay"},
      {"#replay=2" + fragment.substr(9), "the link was made by another version of the game"},
      // Cut short, it is refused: as damaged, or for the lines it lost.
      {link.substr(0, link.size() - 6), ""},
      {"#replay=1!!!!", "the link is damaged (cut short or changed)"},
      {"#replay=1" + std::string(100 * 1024, 'A'), "the link is too long for a replay"},
      // A small packing of a text far longer than any replay is not unpacked whole.
      {packed(std::string(200 * 1024, 'a')), "the link is damaged (cut short or changed)"},
      {packed("hello"), "line 1: not a replay: the first line must be \"carom-replay 1\""},
      {packed(replay_text(r).replace(replay_text(r).find("frame 140"), 9, "frame soon")), "line 6: "},
  };
  for (const auto& c : bad) {
    std::string why;
    EXPECT_FALSE(read_replay_link(c.link, why)) << c.link.substr(0, 80);
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.link.substr(0, 80) << ": " << why;
  }
}

TEST(Records, ADamagedRecordsFileLeavesProgressAndPlayAlone) {
  const std::string progress = "[Levels]\nLevel=7\nLevel11=1\nLevel52=1\n";
  const struct {
    const char* what;
    bool folder;
    std::string text;
  } cases[] = {
      {"empty", false, ""},
      {"binary", false, std::string("\x7f" "ELF\2\1\1\0\0\0", 10)},
      {"truncated", false, "carom-records 1\nlevel 1 2 1 1 1 84 0\nlevel 2 1 1"},
      {"a folder", true, ""},
  };
  for (const auto& c : cases) {
    TempDir data, scratch;
    std::ofstream(data.path() / "Levels.ini", std::ios::binary) << progress;
    const fs::path records = data.path() / "Records.txt";
    if (c.folder) {
      fs::create_directory(records);
    } else {
      std::ofstream(records, std::ios::binary) << c.text;
    }
    const RunResult r = run_carom("--data-dir '" + data.str() + "'",
                                  "wait 3\ngoto rm_level1\nwait 2\nmove 400 320\nwait 1\nrelease 400 320\nwait 120\ndump\n",
                                  scratch);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << c.what << ": " << r.err;
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 1u) << c.what;
    EXPECT_NE(first_of(dumps[0], "LevelCompleteMenu"), nullptr) << c.what;
    EXPECT_EQ(dumps[0]["records"]["levels"]["1"]["wins"], 1) << c.what;
    EXPECT_EQ(slurp(data.path() / "Levels.ini"), progress) << c.what;
    EXPECT_TRUE(fs::exists(data.path() / "Records.txt.damaged")) << c.what;
  }
}

}  // namespace
}  // namespace carom::test
