// The save file: the key rule, the procedures, damaged files, failing saves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "progress/progress.h"
#include "support/test_world.h"

namespace carom {
namespace {

using test::scene;
using test::TestWorld;

// A missing or unreadable file gives an empty string rather than a failure, so a test that
// compares contents first needs a file to be there.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text has left its buffer before the next line reads the file.
void write_file(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// A world with a menu and two level scenes, over a folder of its own. The registry is declared
// before the world because the world's constructor takes it, and it is resolved before the world
// starts.
struct Progress : ::testing::Test {
  Progress() : t(kinds, {}, {scene("rm_menu", 100, 100), scene("rm_level14", 100, 100), scene("rm_level1", 100, 100)}) {
    kinds.resolve();
    t.world->start();
  }
  // The tests read and write this path directly, past the store, to play the part of the disk or
  // of another program.
  std::filesystem::path file() const { return t.dir.path() / "Levels.ini"; }
  // Saving a collectible and noting a completed level take the level from the current scene, so
  // tests that need one come through here first.
  void enter(const std::string& name) {
    t.world->go_to(name);
    t.world->step();
  }
  Registry kinds;
  TestWorld t;
};

TEST(LevelNumber, OnlyLevelScenesHaveOne) {
  EXPECT_EQ(progress::level_number("rm_level1"), 1);
  EXPECT_EQ(progress::level_number("rm_level60"), 60);
  // Just below and just above the range 1 to 60, a leading zero, a letter or nothing where the
  // number belongs, and scenes that are no levels.
  for (const char* s : {"rm_level0", "rm_level61", "rm_level01", "rm_levelx", "rm_level", "rm_LevelSelection",
                        "rm_menu", "rm_allcomplete"}) {
    EXPECT_EQ(progress::level_number(s), std::nullopt) << s;
  }
}

TEST(CollectibleKey, LastDigitIsTheCollectible) {
  // The key is "Level", the level number, then the collectible, with nothing between them. Level
  // 10 with collectible 1 gives "Level101", so a reader has to split off the last digit alone.
  EXPECT_EQ(progress::collectible_key(1, 1), "Level11");
  EXPECT_EQ(progress::collectible_key(9, 2), "Level92");
  EXPECT_EQ(progress::collectible_key(10, 1), "Level101");
  EXPECT_EQ(progress::collectible_key(11, 1), "Level111");
  EXPECT_EQ(progress::collectible_key(60, 2), "Level602");
}

TEST_F(Progress, NoFileReadsAsANewGame) {
  // Both flags start at values a new game does not have, so a load that merely left them alone
  // would fail here.
  t.world->flags.unlocked_level = 9;
  t.world->flags.collectible(3, 2) = 1;
  progress::load_unlocked_level(*t.world);
  progress::load_collectibles(*t.world);
  EXPECT_EQ(t.world->flags.unlocked_level, 1);
  for (int n = 1; n <= kLevels; ++n) {
    EXPECT_EQ(t.world->flags.collectible(n, 1), 0);
    EXPECT_EQ(t.world->flags.collectible(n, 2), 0);
  }
}

TEST_F(Progress, Level111IsLevelElevenNotLevelOne) {
  // Split before the last digit, 111 is level 11 and collectible 1. Taken as level 1 with a
  // remainder of 11, it would light the wrong star.
  write_file(file(), "[Levels]\nLevel111=1\n");
  progress::load_collectibles(*t.world);
  EXPECT_EQ(t.world->flags.collectible(11, 1), 1);
  EXPECT_EQ(t.world->flags.collectible(1, 1), 0);
}

TEST_F(Progress, WritesChangeOneKeyAndReadBack) {
  enter("rm_level14");
  progress::save_collectible(*t.world, 1);
  // 61 is one past the last level scene, rm_level60, and the highest value that a load gives.
  t.world->flags.unlocked_level = 61;
  progress::save_unlocked_level(*t.world);
  progress::save_collectible(*t.world, 2);
  EXPECT_EQ(t.world->flags.collectible(14, 1), 0) << "saving leaves the flag in memory alone";

  IniText saved = IniText::parse(read_file(file()));
  EXPECT_EQ(saved.number("Levels", "Level"), 61);
  EXPECT_EQ(saved.number("Levels", "Level141"), 1);
  EXPECT_EQ(saved.number("Levels", "Level142"), 1);
  // Memory goes back to 1 so that the 61 expected below can only come from the file.
  t.world->flags.unlocked_level = 1;
  progress::load_unlocked_level(*t.world);
  progress::load_collectibles(*t.world);
  EXPECT_EQ(t.world->flags.unlocked_level, 61);
  EXPECT_EQ(t.world->flags.collectible(14, 1), 1);
  EXPECT_EQ(t.world->flags.collectible(14, 2), 1);
}

// A save kept in memory (the solver's games) is read again only when its
// file has changed; each read finds what the save holds, whatever changed it
// and whatever was put into the flags in memory meanwhile.
TEST_F(Progress, StarsReadFromASaveInMemoryAreWhatItHolds) {
  t.ini = IniStore::in_memory();
  enter("rm_level14");
  World& w = *t.world;
  // Writes a key straight through the store, past the progress procedures, so that a read which
  // only noticed their saves would miss it.
  const auto write_key = [&](const std::string& key, double v) {
    w.ini().open(progress::kFile);
    w.ini().write(progress::kSection, key, v);
    w.ini().close();
  };
  // The steps share one save and run in order, so the expected stars depend on what the earlier
  // steps left behind.
  struct Step {
    const char* what;
    std::function<void()> change;
    int star1, star2;  // level 14's stars after a read
  };
  // The star put in memory alone is 1 before the read and 0 after it, because the save has no
  // Level142 yet. In the last step star 1 stays 0 since the file was removed one step earlier, and
  // star 2 is saved as 1, then overwritten with 0.
  const Step steps[] = {
      {"a save with no file", [] {}, 0, 0},
      {"a star saved", [&] { progress::save_collectible(w, 1); }, 1, 0},
      {"nothing changed", [] {}, 1, 0},
      {"a star put in memory alone", [&] { w.flags.collectible(14, 2) = 1; }, 1, 0},
      {"the level unlocked, then nothing", [&] { w.flags.unlocked_level = 15, progress::save_unlocked_level(w); }, 1, 0},
      {"a star written by another hand", [&] { write_key("Level142", 1); }, 1, 1},
      {"the file removed", [&] { w.ini().remove(progress::kFile); }, 0, 0},
      {"a star taken back", [&] { progress::save_collectible(w, 2), write_key("Level142", 0); }, 0, 0},
  };
  for (const Step& s : steps) {
    s.change();
    progress::load_collectibles(w);
    EXPECT_EQ(w.flags.collectible(14, 1), s.star1) << s.what;
    EXPECT_EQ(w.flags.collectible(14, 2), s.star2) << s.what;
  }
}

// Two games on one save: a save of the unlocked level never lowers what the
// file holds, as another game may have got further meanwhile.
TEST_F(Progress, SavingTheLevelNeverLowersWhatTheFileHolds) {
  struct Case {
    const char* file;  // the level key's value on disk, or nullptr for no file
    int memory;
    const char* saved;
  };
  // The larger of file and memory is written: 4 against 2 stays 4, 4 against 5 becomes 5. Text
  // that is no number, "abc", gives way to the 3 in memory, and 1e20 is cut to 61 before it is
  // compared and written back.
  const Case cases[] = {
      {"4", 2, "4"}, {"4", 5, "5"}, {"4", 4, "4"}, {nullptr, 2, "2"}, {"abc", 3, "3"}, {"61", 12, "61"}, {"1e20", 3, "61"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    std::filesystem::remove(file());
    // The Level11 line is there to show that saving the level leaves the other keys alone.
    if (c.file) write_file(file(), std::string("[Levels]\nLevel=") + c.file + "\nLevel11=1\n");
    t.world->flags.unlocked_level = c.memory;
    progress::save_unlocked_level(*t.world);
    const IniText saved = IniText::parse(read_file(file()));
    EXPECT_EQ(saved.get("Levels", "Level"), c.saved);
    if (c.file) {
      EXPECT_EQ(saved.number("Levels", "Level11"), 1);
    }
  }
}

TEST_F(Progress, OutsideALevelNothingIsWrittenAndTempKeepsItsValue) {
  write_file(file(), "[Levels]\nLevel=4\n");
  const std::string before = read_file(file());
  // No level has been entered yet, so this 7 has to survive the call below. Once inside rm_level14
  // the same call replaces it with 14.
  t.world->flags.completed_level = 7;
  progress::save_collectible(*t.world, 1);
  progress::save_collectible(*t.world, 2);
  progress::note_completed_level(*t.world);
  EXPECT_EQ(read_file(file()), before);
  EXPECT_EQ(t.world->flags.completed_level, 7);
  enter("rm_level14");
  progress::note_completed_level(*t.world);
  EXPECT_EQ(t.world->flags.completed_level, 14);
}

TEST_F(Progress, ADamagedFileGivesDefaultsAndKeepsEverythingElse) {
  // One kind of damage to a line: no equals sign, a word, nan, a number too large for a double, an
  // empty value. Level31 is the one sound star among them and still has to be read.
  write_file(file(),
             "garbage line without equals\n"
             "[Levels]\n"
             "Level12\n"
             "Level11=abc\n"
             "Level21=nan\n"
             "Level22=1e999\n"
             "Level31=1\n"
             "Level32=\n"
             "[Other]\n"
             "keep=me\n");
  progress::load_collectibles(*t.world);
  EXPECT_EQ(t.world->flags.collectible(1, 1), 0);
  EXPECT_EQ(t.world->flags.collectible(2, 1), 0);
  EXPECT_EQ(t.world->flags.collectible(2, 2), 0);
  EXPECT_EQ(t.world->flags.collectible(3, 1), 1);
  EXPECT_EQ(t.world->flags.collectible(3, 2), 0);

  // The file holds no usable Level key, so 2 is written as a new one. The unreadable lines must
  // come through that rewrite as they were.
  t.world->flags.unlocked_level = 2;
  progress::save_unlocked_level(*t.world);
  const std::string after = read_file(file());
  for (const char* kept : {"garbage line without equals", "Level12", "Level11=abc", "Level21=nan", "Level22=1e999",
                           "Level31=1", "[Other]", "keep=me", "Level=2"}) {
    EXPECT_NE(after.find(kept), std::string::npos) << kept;
  }
}

TEST_F(Progress, LevelKeyIsKeptWithinTheLevelsThatExist) {
  using namespace std::string_literals;
  // The number at the start of the text counts, its fraction is dropped and the result is held
  // within 1 to 61: "12abc" gives 12, "61.9" gives 61, "-3" gives 1. "0x10" reads as 0 and is
  // raised to 1, while "nan" and "inf" count as no number. The s suffix on the first entry keeps
  // the text after its zero byte, where a plain literal would end.
  const std::pair<std::string, int> cases[] = {
      {"4\0garbage"s, 4}, {"12abc", 12}, {"7 stars", 7}, {"3.5.1", 3}, {"2e", 2}, {"-", 1}, {".", 1},
      {"0", 1},      {"-3", 1},       {"999", 61},    {"61", 61},   {"12", 12},     {"abc", 1},
      {"2.5", 2},    {"61.9", 61},    {"-0.5", 1},    {"1e9", 61},  {"1e20", 61},   {"-1e20", 1},
      {"1e999", 61}, {"-1e999", 1},   {"1e-999", 1},  {"nan", 1},   {"inf", 1},     {"0x10", 1},
      {"+7", 7},       {"", 1},        {"3e0", 3},   {".5e1", 5},
  };
  for (const auto& [value, want] : cases) {
    write_file(file(), "[Levels]\nLevel=" + value + "\n");
    // 30 is not among the expected results, so a load that leaves the flag untouched cannot pass.
    t.world->flags.unlocked_level = 30;
    progress::load_unlocked_level(*t.world);
    EXPECT_EQ(t.world->flags.unlocked_level, want) << "Level=" << value;
  }
}

TEST_F(Progress, ProgressThatCouldNotBeSavedIsNotLostOnTheNextReload) {
  // A folder at the save path cannot be overwritten by a file. It must stay empty, as the remove
  // further down deletes only an empty folder.
  std::filesystem::create_directories(file());  // the disk refuses every save
  enter("rm_level14");
  t.world->flags.unlocked_level = 15;
  progress::save_unlocked_level(*t.world);
  progress::save_collectible(*t.world, 2);
  // With memory back at 1 and nothing on disk, the 15 has to come from what the store kept after
  // the failed save.
  t.world->flags.unlocked_level = 1;
  progress::load_unlocked_level(*t.world);
  progress::load_collectibles(*t.world);
  EXPECT_EQ(t.world->flags.unlocked_level, 15);
  EXPECT_EQ(t.world->flags.collectible(14, 2), 1);
  EXPECT_TRUE(t.ini.unsaved());

  std::filesystem::remove(file());  // room again: the next save writes it all
  // Only star 1 is saved here, yet the level and star 2 reach the disk with it, because the store
  // still holds the changes it could not write.
  progress::save_collectible(*t.world, 1);
  EXPECT_FALSE(t.ini.unsaved());
  const IniText saved = IniText::parse(read_file(file()));
  EXPECT_EQ(saved.number("Levels", "Level"), 15);
  EXPECT_EQ(saved.number("Levels", "Level141"), 1);
  EXPECT_EQ(saved.number("Levels", "Level142"), 1);
}

TEST(IniStore, AFailedSaveLeavesTheOldFileWhole) {
  test::TempDir dir;
  const auto path = dir.path() / "Levels.ini";
  write_file(path, "[Levels]\nLevel=5\n");
  // The temporary file cannot be made: a folder stands in its place.
  std::filesystem::create_directories(dir.path() / "Levels.ini.tmp" / "x");
  std::stringstream log;
  IniStore ini(dir.str(), &log);
  // Two failing rounds are needed to show that the second one adds no further message.
  for (int i = 0; i < 2; ++i) {
    ini.open("Levels.ini");
    ini.write("Levels", "Level", 6);
    ini.close();
  }
  EXPECT_EQ(read_file(path), "[Levels]\nLevel=5\n");
  const std::string said = log.str();
  EXPECT_NE(said.find("cannot save"), std::string::npos);
  // The first and the last place of the text are the same only if it occurs once.
  EXPECT_EQ(said.find("cannot save"), said.rfind("cannot save")) << "said once only";
}

TEST(IniStore, ASavePathThatIsAFolderKeepsTheGameRunning) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Levels.ini");
  std::stringstream log;
  IniStore ini(dir.str(), &log);
  ini.open("Levels.ini");
  // A folder has no text to read, so the default comes back.
  EXPECT_EQ(ini.read("Levels", "Level", 1), 1);
  ini.write("Levels", "Level", 3);
  ini.close();
  EXPECT_TRUE(ini.exists("Levels.ini")) << "what could not be saved still counts";
  EXPECT_NE(log.str().find("cannot save"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Levels.ini"));
}

// The store keeps what it last read or wrote, but the file on the disk is
// what counts: a change by anyone else is read, whether it keeps the file's
// size or not, and so is a file put in its place or taken away.
TEST(IniStore, ReadsWhatIsOnTheDiskAfterAnotherProgramChangesIt) {
  test::TempDir dir;
  const auto path = dir.path() / "Levels.ini";
  IniStore ini(dir.str(), nullptr);
  // Opens and closes around each read, since opening is when the store can notice that the file on
  // disk has changed.
  auto level = [&] {
    ini.open("Levels.ini");
    const double v = ini.read("Levels", "Level", 1);
    ini.close();
    return v;
  };
  // Two writes close together may get the same time from the file system. Moving it on makes a
  // change of equal size visible without a wait.
  auto later = [&](int seconds) {  // the file's time moves as a later edit would move it
    const auto t = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, t + std::chrono::seconds(seconds));
  };
  write_file(path, "[Levels]\nLevel=5\n");
  EXPECT_EQ(level(), 5);
  EXPECT_EQ(level(), 5);
  {  // edited in place, same size
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // "[Levels]" and its line end take 9 bytes and "Level=" takes 6, so offset 15 is the digit 5.
    // Writing 7 there keeps the file at 17 bytes.
    f.seekp(15);
    f << '7';
  }
  later(1);
  EXPECT_EQ(level(), 7);
  write_file(path, "[Levels]\nLevel=12\n");
  EXPECT_EQ(level(), 12);
  // Its own save, then a copy put over the file by another program.
  ini.open("Levels.ini");
  ini.write("Levels", "Level", 20);
  ini.close();
  EXPECT_EQ(level(), 20);
  // 30 has as many digits as the 20 just saved, so the size of the new file gives no hint of the
  // change.
  write_file(dir.path() / "other.ini", "[Levels]\nLevel=30\n");
  std::filesystem::rename(dir.path() / "other.ini", path);
  EXPECT_EQ(level(), 30);
  std::filesystem::remove(path);
  EXPECT_EQ(level(), 1);
}

TEST(IniStore, NumbersReadBackExactly) {
  test::TempDir dir;
  IniStore ini(dir.str(), nullptr);
  // 0.1 and a third have no exact binary form, and the comparison below allows no tolerance, so
  // the text must carry enough digits to give back the same double.
  const double values[] = {0, 1, 61, -7, 0.1, 1.0 / 3, 123456789.25};
  ini.open("a.ini");
  for (size_t i = 0; i < std::size(values); ++i) ini.write("S", "k" + std::to_string(i), values[i]);
  ini.close();
  ini.open("a.ini");
  // The default of -1 is not among the values, so a key that was lost would show.
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(ini.read("S", "k" + std::to_string(i), -1), values[i]);
  ini.close();
  ini.remove("a.ini");
  EXPECT_FALSE(ini.exists("a.ini"));
}

TEST(IniStore, SaysWhenAFileChangedAndOnlyThen) {
  test::TempDir dir;
  IniStore ini(dir.str(), nullptr);
  int changes = 0;
  ini.on_change([&] { ++changes; });
  ini.open("Levels.ini");  // read only: nothing to write back
  ini.read("Levels", "Level", 1);
  ini.close();
  // Removing a file that is not there changes nothing on disk and so must not be reported.
  ini.remove("Levels.ini");  // no such file
  EXPECT_EQ(changes, 0);
  ini.open("Levels.ini");
  ini.write("Levels", "Level", 2);
  EXPECT_EQ(changes, 0) << "not before the file is on disk";
  ini.close();
  EXPECT_EQ(changes, 1);
  ini.remove("Levels.ini");
  EXPECT_EQ(changes, 2);
  // A save that fails changed nothing.
  std::filesystem::create_directories(dir.path() / "Levels.ini.tmp" / "x");
  // The folder in the temporary file's place makes this save fail at close, so the count stays at
  // the 2 reached by the earlier save and removal.
  ini.open("Levels.ini");
  ini.write("Levels", "Level", 3);
  ini.close();
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace carom
