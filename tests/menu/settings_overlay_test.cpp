// The settings overlay: opening and closing, the sound switch, and the reset
// of the save file with its notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/menu_game.h"

namespace carom::menu_test {
namespace {

struct Seen {
  std::string kind;
  double x, y;
};

TEST(SettingsOverlay, OpensInTheFrameOfTheReleaseAndClosesAgain) {
  Game g;
  g.to_menu();
  const auto before = g.kinds();
  g.step();
  g.played();
  g.press(kSettings);
  EXPECT_DOUBLE_EQ(g.one("settings")->xscale(), 1.2);
  g.release(kSettings);
  EXPECT_DOUBLE_EQ(g.one("settings")->xscale(), 1);
  EXPECT_EQ(g.clicks(), 1);
  EXPECT_EQ(g.world().flags.overlay_open, 1);

  // Five new instances at the end, in this order, and the button to the
  // player's other settings last; nothing deactivated.
  const auto& inst = g.world().instances();
  ASSERT_EQ(inst.size(), before.size() + 6);
  EXPECT_EQ(inst.back()->kind(), "prefsButton");
  const Seen want[] = {{"blackscreen", 0, 0},   {"pausemenu", 480, 320},   {"checkboxso", 510, 260},
                       {"checkboxsa", 540, 340}, {"closeButton", 612, 144}};
  for (size_t i = 0; i < 5; ++i) {
    const Instance& in = *inst[before.size() + i];
    EXPECT_EQ(in.kind(), want[i].kind);
    EXPECT_EQ(in.x(), want[i].x) << want[i].kind;
    EXPECT_EQ(in.y(), want[i].y) << want[i].kind;
  }
  for (const auto& p : inst) EXPECT_TRUE(p->active());

  // The close button draws the two labels while the board is there (the
  // label of the button to the other settings stands apart).
  g.step();
  std::vector<std::string> labels;
  for (const auto& t : g.texts()) {
    if (t.text == "More settings: ") continue;
    labels.push_back(t.text);
    EXPECT_EQ(t.font, "fnt_small");
    EXPECT_EQ(t.colour, colours::red);
    EXPECT_EQ(t.align, Align::center);
    EXPECT_EQ(t.x, 440);
    EXPECT_EQ(t.y, t.text == "Sound: " ? 240 : 320);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Sound: ", "Reset Game: "}));

  // A second release opens no second overlay; play and the boards stay inert.
  g.played();
  g.tap(kSettings);
  EXPECT_DOUBLE_EQ(g.one("settings")->xscale(), 1.2);  // pressed again, not released
  g.tap(kPlay);
  g.tap(kCredits);
  g.tap(kInstructions);
  EXPECT_EQ(g.clicks(), 0);
  EXPECT_EQ(g.all("pausemenu").size(), 1u);
  EXPECT_EQ(g.one("playButton")->timer(0), -1);
  EXPECT_EQ(g.one("creditButton")->xscale(), 1);
  EXPECT_EQ(g.one("creditButton")->timer(0), -1);

  g.release(kSettingsClose);
  EXPECT_EQ(g.clicks(), 1);
  EXPECT_EQ(g.world().flags.overlay_open, 0);
  g.step();
  EXPECT_EQ(g.kinds(), before);
  EXPECT_TRUE(g.texts().empty());
  g.tap(kPlay);
  EXPECT_EQ(g.one("playButton")->timer(0), 5);
}

TEST(SoundCheckbox, ShowsTheSwitchAndPausesAndResumesTheMusic) {
  Game g;
  g.to_menu();
  g.step(30);
  auto& audio = g.headless().audio();
  ASSERT_TRUE(audio.playing("snd_bgmusic"));
  g.release(kSettings);
  Instance* box = g.one("checkboxso");
  EXPECT_EQ(box->sprite_frame(), 1);
  g.press(kSoundBox);
  EXPECT_EQ(box->xscale(), 1);  // no button feedback
  g.release(kSoundBox);
  EXPECT_EQ(g.world().flags.sound_on, 0);
  EXPECT_EQ(box->sprite_frame(), 0);
  EXPECT_FALSE(audio.playing("snd_bgmusic"));
  const auto paused = audio.paused_names();
  EXPECT_NE(std::find(paused.begin(), paused.end(), "snd_bgmusic"), paused.end());
  g.played();
  g.step(100);
  EXPECT_EQ(box->sprite_frame(), 0);  // the frame never animates
  EXPECT_TRUE(g.played().empty());    // nor does the menu start the music anew

  // A new overlay shows the switch as it stands.
  g.release(kSettingsClose);
  g.step();
  EXPECT_EQ(g.clicks(), 0);  // sound is off: no click either
  g.release(kSettings);
  box = g.one("checkboxso");
  EXPECT_EQ(box->sprite_frame(), 0);

  g.release(kSoundBox);
  EXPECT_EQ(g.world().flags.sound_on, 1);
  EXPECT_EQ(box->sprite_frame(), 1);
  EXPECT_TRUE(audio.paused_names().empty());
  EXPECT_TRUE(audio.playing("snd_bgmusic"));
  g.step(5);
  EXPECT_TRUE(g.played().empty());  // resumed where it was, not started again
}

class Reset : public ::testing::Test {
 protected:
  void SetUp() override {
    g.write_save("[Levels]\nLevel=9\n");
    g.to_menu();
    ASSERT_EQ(g.world().flags.unlocked_level, 9);
    g.release(kSettings);
    box = g.one("checkboxsa");
    ASSERT_NE(box, nullptr);
  }
  Game g;
  Instance* box = nullptr;
};

TEST_F(Reset, ErasesTheSaveFileTwentyFramesAfterTheReleaseAndShowsTheNotice) {
  EXPECT_EQ(box->sprite_frame(), 0);
  g.press(kResetBox);
  EXPECT_EQ(box->xscale(), 1);
  g.release(kResetBox);
  EXPECT_EQ(box->sprite_frame(), 1);
  g.step(19);
  EXPECT_TRUE(g.save_exists());
  EXPECT_TRUE(g.all("reset").empty());
  EXPECT_EQ(box->sprite_frame(), 1);
  g.step();
  EXPECT_FALSE(g.save_exists());
  EXPECT_EQ(box->sprite_frame(), 0);
  Instance* notice = g.one("reset");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->x(), 480);
  EXPECT_EQ(notice->y(), 320);
  // Only the file went; the play button reloads an empty save file.
  EXPECT_EQ(g.world().flags.unlocked_level, 9);
  g.release(kEmpty);  // dismisses the notice
  EXPECT_TRUE(g.all("reset").empty());
  g.release(kSettingsClose);
  g.release(kPlay);
  EXPECT_EQ(g.world().flags.unlocked_level, 1);
}

TEST_F(Reset, ErasesTheRecordsAndReplaysWithTheProgress) {
  namespace fs = std::filesystem;
  const fs::path dir = g.data_dir();
  fs::create_directories(dir / "replays");
  for (const char* f : {"Records.txt", "replays/level1.txt", "replays/level1-best.txt", "replays/level60.txt"}) {
    std::ofstream(dir / f) << "kept until the reset\n";
  }
  std::ofstream(dir / "replays" / "sent by a friend.txt") << "not the game's own\n";
  g.release(kResetBox);
  g.step(19);
  EXPECT_TRUE(fs::exists(dir / "Records.txt"));
  g.step();
  for (const char* f : {"Records.txt", "replays/level1.txt", "replays/level1-best.txt", "replays/level60.txt"}) {
    EXPECT_FALSE(fs::exists(dir / f)) << f;
  }
  EXPECT_TRUE(fs::exists(dir / "replays" / "sent by a friend.txt"));
}

TEST_F(Reset, NoticeGoesAfter120FramesOrAtAnyRelease) {
  struct Case {
    const char* what;
    int wait;  // frames from the notice to the release; -1: no release
    Spot where;
  };
  for (const Case& c : {Case{"left alone", -1, kEmpty}, Case{"release anywhere", 30, kEmpty},
                        Case{"release on the sound checkbox", 10, kSoundBox},
                        Case{"release on the close button", 50, kSettingsClose}}) {
    SCOPED_TRACE(c.what);
    if (!g.one("checkboxsa")) g.release(kSettings);
    g.release(kResetBox);
    g.step(20);
    ASSERT_EQ(g.all("reset").size(), 1u);
    g.step(c.wait >= 0 ? c.wait : 119);
    EXPECT_EQ(g.all("reset").size(), 1u);
    if (c.wait >= 0) {
      g.release(c.where);
    } else {
      g.step();
    }
    EXPECT_TRUE(g.all("reset").empty());
  }
}

TEST_F(Reset, ClosingWithinTheTwentyFramesCancelsIt) {
  g.release(kResetBox);
  g.step(10);
  g.release(kSettingsClose);
  g.step(60);
  EXPECT_TRUE(g.save_exists());
  EXPECT_TRUE(g.all("reset").empty());
  EXPECT_TRUE(g.all("checkboxsa").empty());
}

TEST_F(Reset, ASecondReleaseStartsTheWaitAgain) {
  g.release(kResetBox);
  g.step(12);
  g.release(kResetBox);
  g.step(19);
  EXPECT_TRUE(g.save_exists());
  EXPECT_TRUE(g.all("reset").empty());
  g.step();
  EXPECT_FALSE(g.save_exists());
  EXPECT_EQ(g.all("reset").size(), 1u);
  g.step(60);
  EXPECT_EQ(g.all("reset").size(), 1u);
}

// The disk refuses to delete the file: the notice says so, and that the saved
// progress is kept, which the play button then brings back.
TEST_F(Reset, AFailedEraseSaysSoAndWhatIsKept) {
  struct NoUnlink : SaveCalls {
    int unlink(const char*) override {
      errno = EROFS;
      return -1;
    }
  };
  g.headless().ini().set_save_calls(std::make_shared<NoUnlink>());
  g.release(kResetBox);
  g.step(20);
  EXPECT_TRUE(g.save_exists());
  ASSERT_EQ(g.all("reset").size(), 1u);
  std::vector<std::string> said;
  for (const auto& t : g.texts()) said.push_back(t.text);
  EXPECT_NE(std::find(said.begin(), said.end(), "Progress could not be erased"), said.end());
  EXPECT_NE(std::find(said.begin(), said.end(), "Your saved progress is kept"), said.end());
  g.release(kEmpty);
  EXPECT_TRUE(g.all("reset").empty());
  g.release(kSettingsClose);
  g.release(kPlay);
  EXPECT_EQ(g.world().flags.unlocked_level, 9);

  // Erasing works again once the disk lets it: the notice is the usual one.
  g.headless().ini().set_save_calls(std::make_shared<SaveCalls>());
  g.world().go_to("rm_menu");
  g.step(2);
  g.release(kSettings);
  g.release(kResetBox);
  g.step(20);
  EXPECT_FALSE(g.save_exists());
  for (const auto& t : g.texts()) EXPECT_NE(t.text, "Progress could not be erased");
}

TEST_F(Reset, WithoutASaveFileTheNoticeShowsAllTheSame) {
  std::filesystem::remove(g.dir() / "Levels.ini");
  g.release(kResetBox);
  g.step(20);
  EXPECT_EQ(g.all("reset").size(), 1u);
  EXPECT_FALSE(g.save_exists());
}

}  // namespace
}  // namespace carom::menu_test
