// The INI store: the text forms other editors write, failing saves kept in
// memory and retried, and saves that replace only what they should.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/ini.h"
#include "support/test_world.h"

namespace carom {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so line ends and a byte-order mark are compared as they are on disk.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// One complete save: by the time it returns, the store has either written the file or kept the
// value in memory.
void save_level(IniStore& ini, double level) {
  ini.open("Levels.ini");
  ini.write("Levels", "Level", level);
  ini.close();
}

// Gives -1 when the key is absent, which no test uses as a level.
double read_level(IniStore& ini) {
  ini.open("Levels.ini");
  const double v = ini.read("Levels", "Level", -1);
  ini.close();
  return v;
}

// Changed lines lose the spaces around their equals sign but keep the key's spelling: "level = 7"
// becomes "level=8". CR and CR LF line ends come out as LF.
TEST(IniText, ReadsWhatOtherEditorsWriteAndKeepsTheirSpelling) {
  struct Case {
    const char* what;
    std::string text;
    std::string rewritten;  // after Level=8 and Level11=1 are written
  };
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF[Levels]\nLevel=7\n", "\xEF\xBB\xBF[Levels]\nLevel=8\nLevel11=1\n"},
      {"CR line ends", "[Levels]\rLevel=7\r", "[Levels]\nLevel=8\nLevel11=1\n"},
      {"CR LF line ends", "[Levels]\r\nLevel=7\r\n", "[Levels]\nLevel=8\nLevel11=1\n"},
      {"other case", "[LEVELS]\nlevel = 7\n", "[LEVELS]\nlevel=8\nLevel11=1\n"},
      {"mark, CR and case", "\xEF\xBB\xBF[levels]\rLEVEL=7", "\xEF\xBB\xBF[levels]\nLEVEL=8\nLevel11=1\n"},
      // Lines the save does not change stay as they were, a mark-like first key included.
      {"untouched lines", " \xEF\xBB\xBFodd =  spacing \n[Levels]\nLevel=7\n  other = 1 \n",
       " \xEF\xBB\xBFodd =  spacing \n[Levels]\nLevel=8\n  other = 1 \nLevel11=1\n"},
  };
  for (const Case& c : cases) {
    IniText t = IniText::parse(c.text);
    EXPECT_EQ(t.number("Levels", "Level"), 7) << c.what;
    t.set("Levels", "Level", "8");
    // No case has this key yet, so it is added at the end of the section, after "other = 1" in the
    // last one.
    t.set("Levels", "Level11", "1");
    EXPECT_EQ(t.str(), c.rewritten) << c.what;
    // Looks the new key up in lower case in the text just written, so names match whatever their
    // case after a rewrite too.
    EXPECT_EQ(IniText::parse(t.str()).number("levels", "level11"), 1) << c.what;
  }
}

// The order of the members matters. The store is built from dir and log, so both must come before
// it, and it is destroyed before either of them.
struct FailingSave : ::testing::Test {
  fs::path file() const { return dir.path() / "Levels.ini"; }
  test::TempDir dir;
  std::stringstream log;
  IniStore ini{dir.str(), &log};
};

TEST_F(FailingSave, WhatCouldNotBeWrittenIsReadBackAndWrittenByTheNextSave) {
  fs::create_directories(file());  // a folder where the file should be
  save_level(ini, 3);
  EXPECT_TRUE(ini.unsaved());
  EXPECT_EQ(read_level(ini), 3) << "a later read sees the failed save";
  EXPECT_TRUE(ini.exists("Levels.ini"));
  ini.open("Levels.ini");
  // Writes only Level11, so the level read next can come only from the first failed save.
  ini.write("Levels", "Level11", 1);
  ini.close();
  EXPECT_EQ(read_level(ini), 3) << "a second failed save keeps the first one's keys";

  // Takes the empty folder out of the way, so the next save can succeed.
  fs::remove(file());
  // The new level replaces the kept 3, while Level11 can come only from memory.
  save_level(ini, 4);
  EXPECT_FALSE(ini.unsaved());
  EXPECT_EQ(read_file(file()), "[Levels]\nLevel=4\nLevel11=1\n") << "the retry writes all that was kept";
  // The first and the last place of the words are the same, so no second message followed the
  // first.
  EXPECT_EQ(log.str().find("cannot save"), log.str().rfind("cannot save")) << "said once only";
}

TEST_F(FailingSave, ARemovedFileForgetsWhatWasKept) {
  fs::create_directories(file());
  save_level(ini, 3);
  ini.remove("Levels.ini");
  EXPECT_FALSE(ini.unsaved());
  EXPECT_FALSE(ini.exists("Levels.ini"));
  // The kept 3 is gone, so the read falls back to its default.
  EXPECT_EQ(read_level(ini), -1);
}

// On POSIX systems a rename needs write permission on the folder, not on the file it replaces. The
// store must therefore look at the file's own permissions, or a read-only file would be replaced
// all the same.
TEST_F(FailingSave, AReadOnlyFileIsLeftAsItIs) {
  write_file(file(), "[Levels]\nLevel=5\n");
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  save_level(ini, 6);
  EXPECT_EQ(read_file(file()), "[Levels]\nLevel=5\n");
  // The 6 comes from memory, as the file still holds 5.
  EXPECT_EQ(read_level(ini), 6);
  EXPECT_NE(log.str().find("read-only"), std::string::npos) << log.str();

  // Adds the one bit and keeps the read permissions; a plain call would replace them all.
  fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
  save_level(ini, 7);
  EXPECT_EQ(read_file(file()), "[Levels]\nLevel=7\n");
}

// Fails one step of a save with a given errno; every other step is real.
struct FailOneStep : SaveCalls {
  // One of the names listed in TheReasonGivenIsThatOfTheStepThatFailed. It is compared as text, so
  // a name that matches no step makes nothing fail.
  std::string step;
  int err = 0;
  // A save opens and flushes twice, first its new file and then the folder, and the counts tell
  // the two apart. They are never reset, so one object serves a single save.
  int opens = 0, fsyncs = 0;
  // Reports failure as the system calls do, with errno set and -1 returned.
  int fail(int e) {
    errno = e;
    return -1;
  }
  int open(const char* path, int flags, unsigned mode) override {
    ++opens;
    if ((step == "create" && opens == 1) || (step == "folder" && opens == 2)) return fail(err);
    return SaveCalls::open(path, flags, mode);
  }
  long write(int fd, const void* data, unsigned long size) override {
    return step == "write" ? fail(err) : SaveCalls::write(fd, data, size);
  }
  int fsync(int fd) override {
    ++fsyncs;
    if ((step == "flush" && fsyncs == 1) || (step == "flush folder" && fsyncs == 2)) return fail(err);
    return SaveCalls::fsync(fd);
  }
  int rename(const char* from, const char* to) override {
    return step == "rename" ? fail(err) : SaveCalls::rename(from, to);
  }
};

// A file that cannot be deleted stays as it was, and the store says so with
// the words that fit: the saved progress is kept, not only the memory's.
TEST(FailingDelete, TheFileStaysAndTheStoreSaysWhatIsKept) {
  struct NoUnlink : SaveCalls {
    int unlink(const char*) override {
      errno = EACCES;
      return -1;
    }
  };
  test::TempDir d;
  std::stringstream said;
  IniStore store(d.str(), &said);
  write_file(d.path() / "Levels.ini", "[Levels]\nLevel=5\n");
  store.set_save_calls(std::make_shared<NoUnlink>());
  // The failed delete is reported in the return value as well as in the log.
  EXPECT_FALSE(store.remove("Levels.ini"));
  EXPECT_TRUE(store.exists("Levels.ini"));
  EXPECT_EQ(read_file(d.path() / "Levels.ini"), "[Levels]\nLevel=5\n");
  const std::string words = said.str();
  EXPECT_NE(words.find("cannot delete"), std::string::npos) << words;
  EXPECT_NE(words.find(std::strerror(EACCES)), std::string::npos) << words;
  EXPECT_NE(words.find("the saved progress is kept"), std::string::npos) << words;
  // The file still holds the progress, so words that speak of memory alone would mislead the
  // player.
  EXPECT_EQ(words.find("in memory only"), std::string::npos) << words;
  store.set_save_calls(std::make_shared<SaveCalls>());
  EXPECT_TRUE(store.remove("Levels.ini"));
  EXPECT_FALSE(store.exists("Levels.ini"));
  EXPECT_TRUE(store.remove("Levels.ini")) << "nothing to delete is no failure";
}

TEST_F(FailingSave, TheReasonGivenIsThatOfTheStepThatFailed) {
  // Each step has an error number of its own, so the message shows which failure the store is
  // reporting.
  const std::pair<const char*, int> steps[] = {{"create", EMFILE}, {"write", ENOSPC}, {"flush", EIO},
                                               {"rename", EXDEV},  {"folder", ENFILE}, {"flush folder", EROFS}};
  for (const auto& [step, err] : steps) {
    test::TempDir d;
    std::stringstream said;
    IniStore store(d.str(), &said);
    write_file(d.path() / "Levels.ini", "[Levels]\nLevel=5\n");
    auto calls = std::make_shared<FailOneStep>();
    calls->step = step;
    calls->err = err;
    store.set_save_calls(calls);
    // Clears any earlier error, so the reason in the message must come from this save.
    errno = 0;
    save_level(store, 6);
    EXPECT_NE(said.str().find(std::strerror(err)), std::string::npos) << step << ": " << said.str();
    // A failure to open or flush the folder counts too: the save is done only when every step has
    // succeeded.
    EXPECT_TRUE(store.unsaved()) << step;
    // A save that fails part way must not leave its temporary file behind.
    EXPECT_FALSE(fs::exists(d.path() / "Levels.ini.tmp")) << step;
    store.set_save_calls(std::make_shared<SaveCalls>());
    save_level(store, 7);
    EXPECT_FALSE(store.unsaved()) << step << ": the next save retries";
    EXPECT_EQ(read_file(d.path() / "Levels.ini"), "[Levels]\nLevel=7\n") << step;
  }
}

TEST(IniStoreLinks, ASaveThroughALinkReplacesTheFileItPointsTo) {
  struct Case {
    const char* what;
    bool relative;
    bool target_exists;
  };
  for (const Case c : {Case{"absolute", false, true}, Case{"relative", true, true}, Case{"dangling", true, false}}) {
    test::TempDir dir;
    // The folder exists even for the dangling link, where only the file itself is missing and the
    // save has to create it.
    fs::create_directories(dir.path() / "real");
    const fs::path target = dir.path() / "real" / "saved.ini";
    if (c.target_exists) write_file(target, "[Levels]\nLevel=5\n");
    // A relative link is resolved from the folder the link is in, not from the working directory
    // of the test.
    fs::create_symlink(c.relative ? fs::path("real/saved.ini") : target, dir.path() / "Levels.ini");
    IniStore ini(dir.str(), nullptr);
    save_level(ini, 9);
    // Renaming onto the link's own name would put a plain file in its place and leave the target
    // with its old text.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "Levels.ini")) << c.what;
    EXPECT_EQ(read_file(target), "[Levels]\nLevel=9\n") << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "Levels.ini.tmp")) << c.what;
    EXPECT_EQ(read_level(ini), 9) << c.what;
  }
}

}  // namespace
}  // namespace carom
