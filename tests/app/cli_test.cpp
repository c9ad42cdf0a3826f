// The command lines of carom and carom-solve: one reader of options for
// both, its every case, and what each program says and returns at start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/cli.h"
#include "support/run_carom.h"
#include "support/temp_dir.h"

namespace carom {
namespace {

using test::TempDir;

// The outcome of one parse_cli call: options is empty when the line was refused, and error then
// holds the reason.
struct Parsed {
  std::optional<CliOptions> options;
  std::string error;
};

// Builds the argument array as main receives it, with the program's name first and a null pointer
// last that the count leaves out: for --seed 9 the count is 3 and the array holds 4 pointers. The
// name is inserted before any pointer is taken, because inserting can move the strings and leave
// earlier pointers dangling.
Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "carom");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Parsed p;
  p.options = parse_cli(static_cast<int>(args.size()), argv.data(), p.error);
  return p;
}

TEST(CommandLine, EveryCaseOfTheOptionReader) {
  // The cases need a real folder, a plain file and a name that does not exist, because the reader
  // tells them apart: --data-dir accepts a missing folder, --scene-dir refuses it, and a plain
  // file is refused as a data folder.
  TempDir scratch;
  const std::string dir = scratch.str();
  const std::string file = (scratch.path() / "plain").string();
  // The temporary stream closes at the end of the statement, so the empty file exists before the
  // first case is read.
  std::ofstream(file) << "";
  const std::string missing = (scratch.path() / "not-yet").string();
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
    std::function<bool(const CliOptions&)> check;
  };
  // Fills the check of the refused rows, where it is not called.
  const auto none = [](const CliOptions&) { return true; };
  // The checks capture dir and missing by reference, so both must outlive this table. When an
  // option is repeated the last value wins: --seed=007 followed by --seed 9 gives 9.
  const std::vector<Case> cases = {
      {{"--data-dir=" + dir}, nullptr, [&](const CliOptions& o) { return o.data_dir == dir; }},
      {{"--data-dir", dir}, nullptr, [&](const CliOptions& o) { return o.data_dir == dir; }},
      {{"--data-dir", missing}, nullptr, [&](const CliOptions& o) { return o.data_dir == missing; }},
      {{"--seed=5", "--display=1920x1080"}, nullptr,
       [](const CliOptions& o) { return o.seed_given && o.seed == 5 && o.display_width == 1920; }},
      {{"--script=-"}, nullptr, [](const CliOptions& o) { return o.script == "-"; }},
      {{"--script", "-"}, nullptr, [](const CliOptions& o) { return o.script == "-"; }},
      {{"--headless", "--"}, nullptr, [](const CliOptions& o) { return o.headless; }},
      {{"-h"}, nullptr, [](const CliOptions& o) { return o.help; }},
      {{"--version"}, nullptr, [](const CliOptions& o) { return o.version; }},
      {{"--seed=007", "--seed", "9"}, nullptr, [](const CliOptions& o) { return o.seed == 9; }},
      // The data folder: empty or not a folder is refused before the game starts.
      {{"--data-dir", ""}, "--data-dir takes a folder, not an empty name", none},
      {{"--data-dir="}, "--data-dir takes a folder, not an empty name", none},
      {{"--data-dir", file}, "is none", none},
      {{"--data-dir=" + file}, "is none", none},
      {{"--scene-dir="}, "--scene-dir takes a folder, not an empty name", none},
      {{"--scene-dir", missing}, "--scene-dir takes a folder", none},
      // Names and values.
      {{"--bogus"}, "unknown option --bogus", none},
      {{"--bogus=3"}, "unknown option --bogus", none},
      {{"-x"}, "unknown option -x", none},
      {{"-hx"}, "unknown option -hx", none},
      {{"--data"}, "unknown option --data", none},
      {{"--headless=yes"}, "--headless takes no value", none},
      {{"--seed"}, "--seed needs a value", none},
      {{"--seed="}, "--seed takes a whole number", none},
      {{"--script="}, "--script takes a file", none},
      {{"--frames=-1"}, "--frames takes a whole number", none},
      {{"--os=amiga"}, "--os takes linux", none},
      // After `--` nothing is an option; carom takes no other words.
      {{"--", "--headless"}, "unexpected argument --headless", none},
      {{"stray"}, "unexpected argument stray", none},
      {{"-"}, "unexpected argument -", none},
      {{""}, "unexpected argument ''", none},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The brackets keep an empty argument visible in a failure message, as [].
    for (const auto& a : c.args) shown += "[" + a + "] ";
    const Parsed p = parse(c.args);
    if (c.error) {
      EXPECT_FALSE(p.options) << shown;
      // The expected text may stand anywhere in the message, so a row can give just its telling
      // part, such as "is none" without the scratch path before it.
      EXPECT_NE(p.error.find(c.error), std::string::npos) << shown << "said: " << p.error;
    } else {
      // Must stop the test on failure, since the next line dereferences the options.
      ASSERT_TRUE(p.options) << shown << "said: " << p.error;
      EXPECT_TRUE(c.check(*p.options)) << shown;
    }
  }
}

// What one run of a program left behind; status is -1 when the command did not exit normally.
struct Ran {
  int status;
  std::string out, err;
};

// Runs the program through the shell and reads both outputs back from files in the scratch folder,
// which the next run overwrites. Standard input is /dev/null, so a program told to read its script
// from there meets the end of input instead of waiting. The arguments are pasted in as they are:
// the caller must quote paths and empty values.
Ran run(const std::string& binary, const std::string& args, const TempDir& scratch) {
  const auto out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  const std::string cmd = binary + " " + args + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only after
  // a normal exit. The -1 matches neither 0 nor 2, the codes expected by the tests.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::slurp(out), test::slurp(err)};
}

TEST(CommandLine, BothProgramsRefuseABadLineAtStartWithAOneLineHint) {
  TempDir scratch;
  const std::string file = (scratch.path() / "plain").string();
  std::ofstream(file) << "";
  struct Case {
    const char* binary;
    std::string args;
    const char* error;  // the first line of standard error
  };
  // A std::string makes the comparison in the loop one of text; two const char pointers would
  // compare addresses.
  const std::string solve = CAROM_SOLVE_BINARY;
  // The quoted '' reaches the program as an empty argument. A null error marks the rows whose
  // message names the scratch file, so only part of their first line can be given beforehand.
  const std::vector<Case> cases = {
      {CAROM_BINARY, "--bogus", "carom: unknown option --bogus"},
      {CAROM_BINARY, "--headless --data-dir ''", "carom: --data-dir takes a folder, not an empty name"},
      {CAROM_BINARY, "--headless --data-dir '" + file + "' --script -", nullptr},
      {CAROM_BINARY, "--headless --script - extra", "carom: unexpected argument extra"},
      {CAROM_HEADLESS_BINARY, "--data-dir='" + file + "'", nullptr},
      {CAROM_SOLVE_BINARY, "--bogus", "carom-solve: unknown option --bogus"},
      {CAROM_SOLVE_BINARY, "--level=61", "carom-solve: --level takes a level from 1 to 60 or a level file"},
      {CAROM_SOLVE_BINARY, "--level", "carom-solve: --level needs a value"},
      {CAROM_SOLVE_BINARY, "-- --all", "carom-solve: unexpected argument --all"},
  };
  for (const auto& c : cases) {
    const Ran r = run(c.binary, c.args, scratch);
    const std::string program = std::string(c.binary) == solve ? "carom-solve" : "carom";
    EXPECT_EQ(r.status, 2) << c.binary << " " << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
    const std::string first = r.err.substr(0, r.err.find('\n'));
    if (c.error) {
      EXPECT_EQ(first, c.error) << c.args;
    } else {
      EXPECT_NE(first.find("is none"), std::string::npos) << c.args << ": " << r.err;
    }
    // Compares the whole of standard error, so any extra line fails. The headless binary is
    // expected to call itself carom too, since only the solver's path selects the other name.
    EXPECT_EQ(r.err, first + "\nTry '" + program + " --help' for the options.\n") << c.args;
  }
}

TEST(CommandLine, BothProgramsTellTheirVersionAndTakeValuesAfterAnEqualsSign) {
  TempDir scratch;
  Ran r = run(CAROM_SOLVE_BINARY, "--version", scratch);
  EXPECT_EQ(r.status, 0);
  // The compiler joins the adjacent literals, which works only while CAROM_VERSION is itself a
  // string literal.
  EXPECT_EQ(r.out, "carom-solve " CAROM_VERSION "\n");
  r = run(CAROM_BINARY, "--version", scratch);
  EXPECT_EQ(r.out, "carom " CAROM_VERSION "\n");

  // The runner's whole line in the --opt=value form, and `--` at its end.
  std::ofstream(scratch.path() / "s.txt") << "wait 2\ndump\n";
  // The data folder named here is never created by the test, which is allowed for --data-dir.
  // Android matters as well: a desktop system would be fitted as 720 × 480 whatever the display
  // option says.
  r = run(CAROM_BINARY,
          "--headless --seed=3 --display=1920x1080 --os=android --data-dir='" + (scratch.path() / "data").string() +
              "' --script='" + (scratch.path() / "s.txt").string() + "' --",
          scratch);
  EXPECT_EQ(r.status, 0) << r.err;
  // The script waits two frames before its dump, hence frame 2.
  EXPECT_NE(r.out.find("\"frame\":2"), std::string::npos) << r.out;
  // fit_view widens the view to 480 × 1920 / 1080 = 853.3, rounded to 853.
  EXPECT_NE(r.out.find("\"width\":853"), std::string::npos) << "the 16:9 phone's view: " << r.out;
}

}  // namespace
}  // namespace carom
