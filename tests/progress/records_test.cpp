// The records file and the replay format: what they read back, what they
// refuse, and a damaged records file set aside without touching progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "progress/records.h"
#include "progress/replay.h"
#include "runtime/ini.h"
#include "support/temp_dir.h"

namespace carom {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so the bytes compare exactly as they stand on disk. A file that cannot be
// opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Level 60 is the highest number a records file may name, since 61 is refused below, so the round
// trip reaches that end of the range.
records::Table some_records() {
  records::Table t{};
  t[1] = {3, 1, 1, true, 84, false};
  t[12] = {1, 7, 7, false, 233, true};
  t[60] = {0, 4, 0, false, 0, false};  // tried, never won
  return t;
}

TEST(Records, ReadBackAsWritten) {
  std::string why;
  // The parser hands back either a table or nothing. The reason it leaves in why is printed only
  // when it refuses.
  const auto back = records::parse(records::to_text(some_records()), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, some_records());
  // A new table is a file too: the header and its end.
  EXPECT_TRUE(records::parse(records::to_text({}), why)) << why;
}

// Each text must be refused and a reason given. The hand-written cases break one rule each in an
// otherwise well-formed file, so a parser that drops a single check fails on the row named for it.
TEST(Records, ADamagedTextIsRefused) {
  // A valid text to damage. Cutting it at the last "end" leaves every level line whole, so only
  // the missing closing line can give the damage away.
  const std::string good = records::to_text(some_records());
  const struct {
    const char* what;
    // A std::string and not a char pointer, because the binary case holds zero bytes. Its length
    // of 16 is passed by hand, or the text would stop at the first zero.
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"cut before its end", good.substr(0, good.rfind("end"))},
      {"another file", "[Levels]\nLevel=3\n"},
      {"an end that does not count its levels", "carom-records 1\nlevel 1 1 1 1 1 50 0\nend 2\n"},
      {"a level twice", "carom-records 1\nlevel 1 1 1 1 1 50 0\nlevel 1 1 1 1 1 50 0\nend 2\n"},
      {"no such level", "carom-records 1\nlevel 61 1 1 1 1 50 0\nend 1\n"},
      {"a mark of 2", "carom-records 1\nlevel 1 1 1 1 2 50 0\nend 1\n"},
      {"a word for a number", "carom-records 1\nlevel 1 one 1 1 1 50 0\nend 1\n"},
      {"more after its end", good + "level 2 1 1 1 1 50 0\n"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a reason left by an earlier refusal cannot pass for this
    // one's.
    std::string why;
    EXPECT_FALSE(records::parse(c.text, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// Levels.ini as a player's game leaves it, and what the tests expect it to stay.
constexpr const char* kProgress = "[Levels]\nLevel=7\nLevel11=1\nLevel52=1\n";

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the next line runs. A file already there is replaced.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(RecordsFile, ADamagedOneIsSetAsideAndNewRecordsBegin) {
  const std::string good = records::to_text(some_records());
  const struct {
    const char* what;
    // When set, a folder stands where the records file should be, and text is not used.
    bool folder;
    std::string text;
  } cases[] = {
      {"empty", false, ""},
      {"binary", false, std::string("\0\1\2\3\xff\xfe", 6)},
      {"truncated", false, good.substr(0, good.size() - 4)},
      {"a folder", true, ""},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps the ".damaged" name free. In a shared one, the second case
    // would be set aside under the next name.
    test::TempDir dir;
    write(dir.path() / "Levels.ini", kProgress);
    const fs::path file = dir.path() / records::kFile;
    if (c.folder) {
      fs::create_directory(file);
      // Something inside the folder shows that it was moved with its contents, not emptied or made
      // anew.
      write(file / "inside", "kept");
    } else {
      write(file, c.text);
    }
    std::ostringstream log;
    IniStore store(dir.str(), &log);
    // One load does all the work checked below: it returns an empty table, moves the damaged file
    // aside and writes a new one.
    EXPECT_EQ(records::load(store), records::Table{}) << c.what;
    EXPECT_NE(log.str().find("damaged"), std::string::npos) << c.what << ": " << log.str();
    // The damaged file is kept whole beside the new one, which reads back.
    const fs::path aside = dir.path() / (std::string(records::kFile) + ".damaged");
    // An ASSERT, since the comparisons that follow read from the file set aside.
    ASSERT_TRUE(fs::exists(aside)) << c.what;
    if (c.folder) {
      EXPECT_EQ(slurp(aside / "inside"), "kept");
    } else {
      EXPECT_EQ(slurp(aside), c.text) << c.what;
    }
    std::string why;
    // Nothing has called save by now, so the file read here was written by load itself.
    EXPECT_TRUE(records::parse(slurp(file), why)) << c.what << ": " << why;
    EXPECT_EQ(slurp(dir.path() / "Levels.ini"), kProgress) << c.what;
    // Told once: the new file reads without a word.
    const std::string said = log.str();
    // Loads again only for its effect on the log, which must stay as it was.
    records::load(store);
    EXPECT_EQ(log.str(), said) << c.what;
  }
}

// The name ".damaged" is taken before the load, so the empty records file must go to ".damaged-2"
// and the older one must keep its text.
TEST(RecordsFile, ASecondDamagedFileTakesTheNextName) {
  test::TempDir dir;
  write(dir.path() / (std::string(records::kFile) + ".damaged"), "the first");
  write(dir.path() / records::kFile, "");
  IniStore store(dir.str(), nullptr);
  records::load(store);
  EXPECT_EQ(slurp(dir.path() / (std::string(records::kFile) + ".damaged")), "the first");
  EXPECT_TRUE(fs::exists(dir.path() / (std::string(records::kFile) + ".damaged-2")));
}

// Every save of this store fails at its rename, until told otherwise.
class FailingRename : public SaveCalls {
 public:
  // The test holds on to the object and clears this between two saves.
  bool fail = true;
  // Fails as the system call does, with -1 and errno set, and without moving anything. Once fail
  // is cleared, the real rename runs.
  int rename(const char* from, const char* to) override {
    if (fail) {
      errno = EIO;
      return -1;
    }
    return SaveCalls::rename(from, to);
  }
};

TEST(RecordsFile, AFailedSaveIsKeptInMemoryAndTriedAgain) {
  test::TempDir dir;
  std::ostringstream log;
  IniStore store(dir.str(), &log);
  // Shared with the store, so clearing fail later acts on the very object the store calls.
  auto calls = std::make_shared<FailingRename>();
  store.set_save_calls(calls);
  records::save(store, some_records());
  EXPECT_TRUE(store.unsaved());
  // The rename is what gives the file its real name, so a save that stops there leaves no records
  // file at all.
  EXPECT_FALSE(fs::exists(dir.path() / records::kFile));
  EXPECT_EQ(records::load(store), some_records());  // the game goes on with them
  calls->fail = false;
  records::Table more = some_records();
  // Level 2 is not among the levels of the failed save. The file can equal this table only if the
  // second save writes the new table, not just the one kept in memory.
  more[2].wins = 1;
  records::save(store, more);
  EXPECT_FALSE(store.unsaved());
  std::string why;
  EXPECT_EQ(records::parse(slurp(dir.path() / records::kFile), why), more);
}

TEST(Replay, ReadsBackExactly) {
  Replay r;
  r.version = "0.1.0";
  r.level = 17;
  r.display_width = 1920;
  r.display_height = 1080;
  // Doubles near 33.69 lie about 7e-15 apart, so 1e-13 moves the angle by some 14 steps. A text
  // rounded to 12 decimals would lose that, and the comparison below would fail.
  r.angle = 33.690067525979785 + 1e-13;  // every bit of it counts
  r.frame = 140;
  r.flight = 233;
  ReplayError e;
  const auto back = parse_replay(replay_text(r), e);
  ASSERT_TRUE(back) << e.reason;
  EXPECT_EQ(*back, r);
  // A later version's lines are passed over.
  const auto later = parse_replay(replay_text(r) + "spin 3\n", e);
  ASSERT_TRUE(later) << e.reason;
  EXPECT_EQ(*later, r);
}

TEST(Replay, ABadFileNamesItsLineAndWhy) {
  const std::string head = "carom-replay 1\nversion 0.1.0\nlevel 1\ndisplay 720x480\n";
  const struct {
    std::string text;
    int line;
    // A fragment the reason must contain, which leaves the rest of its wording free.
    const char* says;
  } cases[] = {
      {"", 1, "empty"},
      {"[Levels]\nLevel=3\n", 1, "not a replay"},
      {std::string("carom-replay 1\n\0", 16), 1, "not text"},
      {head + "angle 0\nframe 3\n", 6, "no \"flight\""},
      {head + "angle north\nframe 3\nflight 80\n", 5, "angle"},
      {head + "angle 1e999\nframe 3\nflight 80\n", 5, "angle"},
      {"carom-replay 1\nversion 0.1.0\nlevel 61\n", 3, "level"},
      {"carom-replay 1\nversion 0.1.0\nlevel 1\ndisplay 720*480\n", 4, "display"},
      {head + "angle 0\nframe -3\nflight 80\n", 6, "frame"},
      {head + "angle 0\nframe 3\nflight 0\n", 7, "flight"},
      {head + "angle 0\nangle 1\n", 6, "second"},
      // A carriage return kept in the version would not write back as it read.
      {"carom-replay 1\nversion 0\r\r\nlevel 1\n", 2, "control character"},
  };
  for (const auto& c : cases) {
    ReplayError e;
    EXPECT_FALSE(parse_replay(c.text, e)) << c.text;
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_NE(e.reason.find(c.says), std::string::npos) << c.text << ": " << e.reason;
  }
}

}  // namespace
}  // namespace carom
