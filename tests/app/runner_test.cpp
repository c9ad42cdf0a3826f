// The headless runner from outside: start-up through the real binary, the
// dump, and clear answers to bad command lines, scripts and scene files.
#include <gtest/gtest.h>

#include "support/run_carom.h"

namespace carom {
namespace {

using test::run_carom;
using test::TempDir;

// Runs the built binary as a child process for each check and judges it by its exit status, its
// standard output and its standard error. A test first puts any save or scene files it needs into
// a temporary folder, then passes a script whose "dump" commands print the game's state as JSON,
// which dumps() gives back in order. Status 0 means the run went through, 1 that a scene file or a
// shot failed, and 2 that the command line or the script was refused. Output is examined only
// after the status, since a refused run prints no dump.
TEST(Runner, StartUpFitsTheViewAndLoadsProgress) {
  struct Case {
    const char* args;
    double left, top;
    int width, height;
    int port_w, port_h;
  };
  // Each view is centred on (480, 320). On Android the height stays 480 and the width is 480 *
  // 1920 / 1080, or 853 as a whole number, so left is 480 - 426.5 = 53.5. On iOS the width stays
  // 720 and the height is 720 * 768 / 1024 = 540, so top is 320 - 270 = 50. On Linux both the view
  // and the port stay 720x480 whatever the display.
  const Case cases[] = {
      {"--os android --display 1920x1080", 53.5, 80, 853, 480, 1920, 1080},
      {"--os linux --display 1920x1080", 120, 80, 720, 480, 720, 480},
      {"--os ios --display 1024x768", 120, 50, 720, 540, 1024, 768},
  };
  for (const Case& c : cases) {
    TempDir data;
    // Must be written before the binary starts. The key Level111 is expected back in the dump as
    // "l11c1".
    std::ofstream(data.path() / "Levels.ini") << "[Levels]\nLevel=12\nLevel111=1\n";
    // The first dump comes before any frame has run and the second after exactly one, which tells
    // what start-up itself loads from what the first frame loads.
    const auto r = run_carom(std::string(c.args) + " --seed 3 --data-dir '" + data.str() + "'",
                             "dump\nwait 1\ndump\n", data);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["scene"], "rm_start");
    EXPECT_EQ(d[0]["globals"]["gamelevel"], 1) << "the level is loaded one frame after start-up";
    EXPECT_EQ(d[0]["collected"], nlohmann::json::array({"l11c1"}));
    EXPECT_EQ(d[1]["scene"], "rm_logo");
    EXPECT_EQ(d[1]["frame"], 1);
    EXPECT_EQ(d[1]["globals"]["gamelevel"], 12);
    const auto& v = d[1]["view"];
    EXPECT_EQ(v["left"], c.left) << c.args;
    EXPECT_EQ(v["top"], c.top) << c.args;
    EXPECT_EQ(v["width"], c.width) << c.args;
    EXPECT_EQ(v["height"], c.height) << c.args;
    EXPECT_EQ(v["port"], nlohmann::json::array({0, 0, c.port_w, c.port_h})) << c.args;
    EXPECT_EQ(d[1]["collected"], nlohmann::json::array({"l11c1"}));
    EXPECT_EQ(d[1]["save"]["keys"]["Level"], 12);
    EXPECT_EQ(d[1]["globals"]["sound"], 1);
  }
}

// The dump's save view shows the level key as the game reads it.
TEST(Runner, TheSaveViewShowsTheLevelTheGameReads) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte and what follows it; as a plain literal the value would be
  // cut to "4". The number at the front of the value counts: "12abc" gives 12, a value with no
  // number gives 1, and 1e20 is held at 61.
  const std::pair<std::string, int> cases[] = {{"4\0garbage"s, 4}, {"12abc", 12}, {"1e20", 61}, {"abc", 1}, {"7", 7}};
  for (const auto& [value, level] : cases) {
    SCOPED_TRACE(value);
    TempDir data;
    // Binary mode writes the zero byte and the line ends exactly as given.
    std::ofstream(data.path() / "Levels.ini", std::ios::binary) << "[Levels]\nLevel=" + value + "\nLevel11=1\n";
    const auto r = run_carom("--seed 3 --data-dir '" + data.str() + "'", "wait 2\ndump\n", data);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["globals"]["gamelevel"], level);
    // The save view must agree with the level the game took, not show the raw text of the file.
    EXPECT_EQ(d[0]["save"]["keys"]["Level"], level);
    // The key after the odd value is still read, so a bad level does not cost the rest of the
    // section.
    EXPECT_EQ(d[0]["save"]["keys"]["Level11"], 1);
  }
}

TEST(Runner, SetAndGotoActOnTheNextFrame) {
  TempDir data;
  // The first dump is made in the same frame as the set and goto commands, the second one frame
  // later. What was set already shows in the first, while the scene changes only in the second.
  const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'",
                           "wait 3\nset l7c2 1\nset pause2 1\ngoto rm_level5\ndump\nwait 1\ndump\n", data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["collected"], nlohmann::json::array({"l7c2"}));
  EXPECT_EQ(d[0]["globals"]["pause2"], 1);
  EXPECT_NE(d[0]["scene"], "rm_level5");
  EXPECT_EQ(d[1]["scene"], "rm_level5");
}

// Each on-off flag the runner sets is a flag of its own, and the dump shows
// it under the name it was set by; the numbers take any whole number.
TEST(Runner, EachFlagIsSetAndDumpedUnderItsOwnName) {
  const std::vector<std::string> on_off = {"pause", "pause2", "sound", "first", "second", "third", "fi", "se", "th"};
  std::string script = "wait 3\n";
  // All flags are cleared first, whatever start-up left in them. Then each is set alone, dumped
  // and cleared again, so two names sharing one flag would show up as a second 1 in the same dump.
  for (const auto& f : on_off) script += "set " + f + " 0\n";
  for (const auto& f : on_off) script += "set " + f + " 1\ndump\nset " + f + " 0\n";
  script += "set gamelevel 17\nset templevel -4\ndump\n";
  TempDir data;
  const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'", script, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  // One dump for each flag and a last one for the two numbers. It is fatal because the loop below
  // indexes the dumps by flag.
  ASSERT_EQ(d.size(), on_off.size() + 1);
  for (size_t i = 0; i < on_off.size(); ++i) {
    // Checks the whole row: the flag just set is 1 and the other eight are 0.
    for (const auto& f : on_off) EXPECT_EQ(d[i]["globals"][f], f == on_off[i] ? 1 : 0) << "set " << on_off[i];
  }
  EXPECT_EQ(d.back()["globals"]["gamelevel"], 17);
  EXPECT_EQ(d.back()["globals"]["templevel"], -4);
}

// The runner built without the window plays the same game; only a shot,
// which needs the renderer, is refused, naming the file.
TEST(Runner, WithoutTheWindowItPlaysAlikeAndRefusesShots) {
  // The same script and the same seed go to both binaries, so their whole output can be compared
  // as text.
  const std::string script = "wait 130\ndump\ntap 480 400\nwait 20\ndump\n";
  std::vector<std::string> outs;
  for (const std::string binary : {CAROM_BINARY, CAROM_HEADLESS_BINARY}) {
    // A new folder for each run, so that nothing saved by the first binary can change what the
    // second one plays.
    TempDir data;
    const auto r = run_carom("--seed 5 --data-dir '" + data.str() + "'", script, data, binary);
    ASSERT_EQ(r.status, 0) << binary << ": " << r.err;
    ASSERT_EQ(r.dumps().size(), 2u);
    outs.push_back(r.out);
  }
  EXPECT_EQ(outs[0], outs[1]);

  TempDir data;
  // The shot stands on the second line, which is the line the error must name. The dump after it
  // must not be reached.
  const auto r = run_carom("--data-dir '" + data.str() + "'", "wait 1\nshot a.png\ndump\n", data, CAROM_HEADLESS_BINARY);
  // The status is 1 and not 2, because the script itself is well formed and fails only when the
  // shot is tried.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script:2: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("a.png"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << "nothing after the refused shot runs";
}

// While the game is away no command runs a frame, whatever it is: each is
// given after `focus lost` and the frame stands; the first frame after
// `focus gained` is the next one.
TEST(Runner, NoCommandRunsAFrameWhileTheGameIsAway) {
  TempDir data;
  const std::string shot = (data.path() / "away.png").string();
  const std::string commands[] = {
      "wait 5",        "move 300 200",    "press 300 200",   "release 300 200", "tap 300 200",
      "back press",    "back release",    "key enter press", "key enter release", "key enter tap",
      "key r tap",     "key space tap",   "key escape tap",  "key p tap",       "goto rm_level2",
      "set pause2 0",  "dump",            "shot " + shot,   "focus lost",      "wait 0",
  };
  // The dump right after "focus lost" gives the frame that the later dumps are held against. The
  // 90 frames before it bring the game well into the level, so the commands meet a running scene.
  std::string script = "wait 3\ngoto rm_level1\nwait 90\nfocus lost\ndump\n";
  for (const std::string& c : commands) script += c + "\ndump\n";
  script += "focus gained\nwait 1\ndump\n";
  const auto r = run_carom("--seed 2 --data-dir '" + data.str() + "'", script, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  // The 20 commands make 23 dumps: the one before them, one after each, one more from the command
  // "dump" itself, and the last one after the focus returns.
  const size_t n = std::size(commands);
  // Each command's own dump comes twice.
  ASSERT_EQ(d.size(), n + 3);
  const auto frame = d[0]["frame"];
  EXPECT_EQ(d[0]["scene"], "rm_level1");
  for (size_t i = 0, k = 1; i < n; ++i, ++k) {
    // Skips the output of the command "dump" itself to reach the dump that follows it. At i = 16,
    // k goes from 17 to 18 and stays one ahead from there on.
    if (commands[i] == "dump") ++k;
    EXPECT_EQ(d[k]["frame"], frame) << "after " << commands[i];
    // The list includes "goto rm_level2", so this also shows that a change of scene waits while
    // the game is away.
    EXPECT_EQ(d[k]["scene"], "rm_level1") << "after " << commands[i];
  }
  EXPECT_EQ(d.back()["frame"], frame.get<long>() + 1) << "back, frames run again";
  // A shot needs no new frame: the picture is written even while the frames stand still.
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(Runner, BadCommandLinesExitWithStatusTwo) {
  TempDir data;
  // An empty ordinary file, to be given where a folder of scenes is wanted.
  std::ofstream(data.path() / "plain") << "";
  const std::string not_a_folder = "--scene-dir '" + (data.path() / "plain").string() + "'";
  const std::string missing = "--scene-dir '" + (data.path() / "missing").string() + "'";
  // The inner quotes are for the shell, so that a seed with a leading space and an empty seed
  // reach the program as they are. A bare "--dpi" is followed by "--data-dir", which is no number
  // either.
  for (const std::string& args :
       {std::string("--display 0x480"), std::string("--display 720x-1"), std::string("--display 720"),
        std::string("--display axb"), std::string("--os amiga"), std::string("--frames -1"), std::string("--seed x"),
        std::string("--seed ' 5'"), std::string("--seed +5"), std::string("--seed ''"), std::string("--bogus"),
        std::string("--dpi 0"), std::string("--dpi 96.5"), std::string("--dpi 5000"), std::string("--dpi"),
        not_a_folder, missing}) {
    // The script is a valid one, so a status of 2 can come only from the options.
    const auto r = run_carom(args + " --data-dir '" + data.str() + "'", "dump\n", data);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("carom: "), std::string::npos) << args;
    EXPECT_TRUE(r.out.empty()) << args;
  }
}

TEST(Runner, ExtremeDisplaysFitWithoutFault) {
  TempDir data;
  for (const char* display : {"10000x1", "1x10000"}) {
    const auto r = run_carom(std::string("--os android --display ") + display + " --data-dir '" + data.str() + "'",
                             "wait 3\ndump\n", data);
    ASSERT_EQ(r.status, 0) << display << r.err;
    const auto v = r.dumps().at(0)["view"];
    // JSON has no way to write infinity or NaN as a number, so this holds only if the fit at a
    // ratio of 10000 to 1 still gave finite values.
    EXPECT_TRUE(v["left"].is_number() && v["top"].is_number()) << display;
  }
}

TEST(Runner, BadScriptsNameTheLine) {
  TempDir data;
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\n\n# fine\njump 3\n", "script:4: "},
      {"wait x\n", "script:1: "},
      {"wait 1\nmove 10\n", "script:2: "},
      {"goto rm_nowhere\n", "script:1: "},
      {"set nothing 1\n", "script:1: "},
      {"set pause 1.5\n", "script:1: "},
      {"set pause2 2\n", "script:1: "},  // an on-off flag takes 0 or 1
      {"back down\n", "script:1: "},
      {"focus away\n", "script:1: "},
  };
  for (const auto& [script, want] : cases) {
    const auto r = run_carom("--data-dir '" + data.str() + "'", script, data);
    EXPECT_EQ(r.status, 2) << script;
    // The message has to begin with the place, so nothing else may be printed to standard error
    // before it.
    EXPECT_EQ(r.err.rfind(want, 0), 0u) << script << " said: " << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing runs before the script is checked";
  }
}

// Runs the binary on a script path as given, with standard input from `input`.
test::RunResult run_script_path(const std::string& script, const std::string& input, const TempDir& scratch) {
  const auto out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  // The script path and the folder are put in single quotes, so they must not contain one
  // themselves. The input goes to the shell unquoted, which suits the device paths passed here.
  const std::string cmd = std::string(CAROM_BINARY) + " --headless --data-dir '" + scratch.str() + "' --script '" +
                          script + "' >'" + out.string() + "' 2>'" + err.string() + "' <" + input;
  test::RunResult r;
  const int raw = std::system(cmd.c_str());
  // system returns a wait status, not an exit code. A child ended by a signal is recorded as -1,
  // which matches no status a test expects.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = test::slurp(out);
  r.err = test::slurp(err);
  return r;
}

TEST(Runner, AScriptMustBeARegularFileOrStandardInputWithLinesOfAtMost64KiB) {
  TempDir data;
  // The command and 65536 spaces make 65542 bytes. The spaces would mean nothing to the command,
  // so only the length can be at fault.
  const std::string long_line = "wait 1" + std::string(64 * 1024, ' ') + "\n";
  std::ofstream(data.path() / "long.txt") << "wait 1\n" << long_line;
  // A comment of exactly 65536 bytes, which is allowed: the line break does not count towards the
  // limit.
  std::ofstream(data.path() / "longest.txt") << std::string(64 * 1024, '#') << "\nwait 1\ndump\n";
  struct Case {
    std::string script, input, said;
  };
  // /dev/zero comes in both ways. As a path it is refused for what it is; as standard input it
  // never ends and holds no line break, so the limit on the line is what stops the reading.
  const Case refused[] = {
      {data.str(), "/dev/null", "is not a regular file"},
      {"/dev/zero", "/dev/null", "is not a regular file"},
      {(data.path() / "missing.txt").string(), "/dev/null", "cannot read the script"},
      {(data.path() / "long.txt").string(), "/dev/null", "script:2: the line is longer than 65536 bytes"},
      {"-", "/dev/zero", "script:1: the line is longer than 65536 bytes"},
  };
  for (const Case& c : refused) {
    const auto r = run_script_path(c.script, c.input, data);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.script << " said: " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.script;
  }
  const auto r = run_script_path((data.path() / "longest.txt").string(), "/dev/null", data);
  EXPECT_EQ(r.status, 0) << "a line of exactly 64 KiB is fine: " << r.err;
  // One dump shows that the lines after the longest allowed one were still run.
  EXPECT_EQ(r.dumps().size(), 1u);
}

TEST(Runner, BadSceneFilesExitWithStatusOneNamingFileAndPlace) {
  // Each text has one fault, and the message must lead to it: by line for broken JSON, where the
  // fault stands on the second line, and by field or by instance number from 0 for the rest. In
  // the last case the file is sound, but the name in it is not that of its file.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"name\": \"rm_menu\", \"width\": 960,\n \"height\": 640, \"instances\": [}", "rm_menu.json:2:"},
      {"{\"name\": \"rm_menu\", \"height\": 640, \"instances\": []}", "missing field \"width\""},
      {"{\"name\": \"rm_menu\", \"width\": 960, \"height\": 640, \"instances\": [{\"kind\": \"dragon\", \"x\": 1, "
       "\"y\": 2}]}",
       "instance 0: unknown kind \"dragon\""},
      {"{\"name\": \"rm_menu\", \"width\": 960, \"height\": 640, \"instances\": [{\"kind\": \"screencontrol\", "
       "\"x\": 1}]}",
       "instance 0: missing field \"y\""},
      {"{\"name\": \"rm_menu\", \"width\": 960, \"height\": 640, \"instances\": [{\"kind\": \"screencontrol\", "
       "\"x\": 1, \"y\": 1, \"role\": \"brick 1\"}]}",
       "does not take the role \"brick 1\""},
      {"{\"name\": \"rm_other\", \"width\": 960, \"height\": 640, \"instances\": []}", "expected \"rm_menu\""},
  };
  for (const auto& [text, want] : cases) {
    TempDir data;
    std::filesystem::create_directories(data.path() / "scenes");
    std::ofstream(data.path() / "scenes" / "rm_menu.json") << text;
    const auto r = run_carom("--scene-dir '" + (data.path() / "scenes").string() + "' --data-dir '" + data.str() + "'",
                             "dump\n", data);
    // A bad scene file gives 1, unlike a bad --scene-dir, which is an error of the command line
    // and gives 2.
    EXPECT_EQ(r.status, 1) << text;
    EXPECT_NE(r.err.find("rm_menu.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(want), std::string::npos) << "wanted " << want << " in " << r.err;
    // Counts the line ends, so the whole message, parser's words included, must fit on a single
    // line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
  }
}

// Level 1 won while the save path is a folder: the save fails, is said once,
// and the level map's reload still shows level 2 open; the dump tells what
// the disk holds.
TEST(Runner, AnUnwritableDataFolderIsSaidOnceAndTheGameRunsOn) {
  TempDir data;
  // A folder standing where the save file belongs can be neither read nor written as a file, so
  // the save fails even for a user with full rights.
  std::filesystem::create_directories(data.path() / "Levels.ini");
  const auto r = run_carom("--data-dir '" + data.str() + "'",
                           "wait 3\ngoto rm_level1\nwait 2\nmove 400 320\nwait 1\nrelease 400 320\nwait 110\n"
                           "goto rm_LevelSelection\nwait 3\ndump\n",
                           data);
  EXPECT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps().at(0);
  EXPECT_EQ(d["scene"], "rm_LevelSelection");
  EXPECT_EQ(d["globals"]["gamelevel"], 2);
  // The folder does not count as a save: the dump reports the disk, while the level above comes
  // from what the running game remembers.
  EXPECT_EQ(d["save"]["exists"], false);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("cannot save"), std::string::npos) << r.err;
}

TEST(Runner, WithoutAScriptItRunsTheGivenFrames) {
  TempDir data;
  // There is no script here and the output is thrown away; only the exit status is checked. A raw
  // result of 0 from system means a normal exit with code 0.
  const std::string cmd = std::string(CAROM_BINARY) + " --headless --frames 5 --data-dir '" + data.str() +
                          "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  const std::string help = std::string(CAROM_BINARY) + " --help >'" + (data.path() / "help").string() + "'";
  ASSERT_EQ(std::system(help.c_str()), 0);
  const std::string text = test::slurp(data.path() / "help");
  for (const char* opt : {"--headless", "--script", "--frames", "--display", "--os", "--data-dir", "--scene-dir",
                          "--seed"}) {
    EXPECT_NE(text.find(opt), std::string::npos) << opt;
  }
}

TEST(Runner, TellsItsVersionAndTheManualPageHasEveryOption) {
  TempDir data;
  // Gives back what the binary prints and leaves the raw result of system in `status`, so a test
  // can compare it with 0 but must not read it as an exit code.
  auto output = [&](const std::string& option, int& status) {
    const auto file = data.path() / "out";
    status = std::system((std::string(CAROM_BINARY) + " " + option + " >'" + file.string() + "'").c_str());
    return test::slurp(file);
  };
  int status = -1;
  // The expected text is joined from adjacent string literals, so CAROM_VERSION has to be defined
  // as a quoted string.
  EXPECT_EQ(output("--version", status), "carom " CAROM_VERSION "\n");
  EXPECT_EQ(status, 0);

  // Every option of --help is in the manual page (where roff writes "-" as "\-").
  const std::string help = output("--help", status);
  std::string manual = test::slurp(std::string(CAROM_TEST_FIXTURES) + "/../dist/carom.6");
  // Removes only the backslash and keeps the dash, so "\-\-seed" becomes "--seed". Each round
  // takes one backslash away, so the loop comes to an end.
  for (size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.erase(at, 1);
  std::istringstream lines(help);
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    // Only lines whose first word starts with "--" count as options; usage lines, continued
    // descriptions and empty lines are passed over.
    if (!(words >> first) || first.rfind("--", 0) != 0) continue;
    ++options;
    EXPECT_NE(manual.find(first), std::string::npos) << first << " is not in carom.6";
  }
  // Guards the loop itself: if the layout of the help changed and no line began with an option,
  // nothing would be compared and the test would pass unnoticed.
  EXPECT_GE(options, 9) << help;
}

}  // namespace
}  // namespace carom
