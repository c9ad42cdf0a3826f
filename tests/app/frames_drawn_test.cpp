// The runner draws only the frames that a dump or a shot looks at. Every
// script must give the same dumps and the same pictures as drawing every
// frame, as the window does: above all where frames stop running (the game
// away, the game ended) and where the game changes between frames.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/headless_game.h"
#include "runner/runner.h"
#include "support/game_data.h"
#include "support/temp_dir.h"

namespace carom {
namespace {

// A shot that writes what the last frame drew, call by call, into the output.
ShotFn recording_shot(std::ostringstream& out) {
  return [&out](HeadlessGame& game, const std::string& file, std::string&) {
    const headless::RecordingCanvas& c = game.canvas();
    out << "shot " << file << " " << c.scene_name() << " " << c.view().left << "," << c.view().top << "\n";
    for (const headless::DrawCall& d : c.calls()) {
      out << static_cast<int>(d.op) << " " << d.frame << " " << d.x << " " << d.y << " " << d.x2 << " " << d.y2 << " "
          << d.angle << " " << d.alpha << " " << int{d.colour.r} << "\n";
    }
    for (const headless::DrawnText& t : c.texts()) out << t.text << " " << t.x << " " << t.y << " " << t.alpha << "\n";
    return true;
  };
}

std::string run(const std::string& script, ScriptDrawing drawing, OsFamily os) {
  test::TempDir data;
  HeadlessOptions o;
  o.data_dir = data.str();
  o.os = os;
  o.hints = true;
  HeadlessGame game(test::game_data(), o);
  game.start();
  std::istringstream in(script);
  std::ostringstream err, out;
  const auto commands = parse_script(in, test::scene_names(), err);
  EXPECT_TRUE(commands) << err.str();
  if (!commands) return "";
  EXPECT_EQ(run_script(game, *commands, out, err, recording_shot(out), drawing), 0) << err.str();
  // What the caller finds on the canvas afterwards counts too.
  std::string unused;
  recording_shot(out)(game, "after", unused);
  return out.str();
}

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(FramesDrawn, DumpsAndShotsAreThoseOfEveryFrameDrawn) {
  const std::string fixtures = CAROM_TEST_FIXTURES;
  struct Case {
    const char* name;
    std::string script;
  };
  const Case cases[] = {
      {"the game away: its telling frame is the last one",
       "wait 3\ngoto rm_level1\nwait 5\nmove 300 200\nfocus lost\nwait 10\ndump\nshot a\nmove 100 100\ndump\n"
       "focus lost\ntap 200 200\ndump\nfocus gained\nwait 0\ndump\nwait 1\ndump\nfocus gained\nfocus lost\ndump\n"},
      {"changes between frames before a read",
       "wait 130\nset pause 1\ndump\nwait 2\nset sound 0\ngoto rm_LevelSelection\ndump\nwait 1\nshot b\nwait 20\n"
       "key right tap\ndump\npad connect\npad down tap\nshot c\nset gamelevel 20\nback press\ndump\nback release\n"
       "wait 40\ngoto rm_level33\nwait 3\nmove 500 100\nshot d\nmove 100 500\nwait 1\n"},
      {"the game ends inside a wait", "wait 130\nback press\nwait 1\nback release\nwait 500\ndump\nshot e\n"},
      {"a level's shots and the map", file_text(fixtures + "/app/scripts/level1_twice.script")},
      {"a whole visit", file_text(fixtures + "/app/scripts/whole_flow.script")},
      {"the map", file_text(fixtures + "/levelselect/map_flow.script")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.script.empty());
    for (OsFamily os : {OsFamily::Linux, OsFamily::Android}) {
      const std::string every = run(c.script, ScriptDrawing::every_frame, os);
      EXPECT_NE(every.find("\"texts\""), std::string::npos);
      EXPECT_EQ(run(c.script, ScriptDrawing::as_read, os), every);
    }
  }
}

}  // namespace
}  // namespace carom
