// The player's settings: the file beside the save, what a first start takes
// from the system and from an older save, and the board that changes them.
#include <gtest/gtest.h>

#include <fstream>

#include "menu/kinds.h"
#include "menu/menu_game.h"
#include "menu/preferences_board.h"
#include "progress/preferences.h"
#include "support/run_carom.h"

namespace carom::menu_test {
namespace {

void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// Starts a game in a fresh folder and returns the settings it holds after one frame, by value,
// since game and folder go at the end. An empty settings or save text means no such file at all,
// which is not the same as an empty file.
Preferences started(const std::string& settings, const std::string& save, const std::string& language = "",
                    bool reduced = false) {
  test::TempDir dir;
  if (!settings.empty()) write(dir.path() / "Settings.ini", settings);
  if (!save.empty()) write(dir.path() / "Levels.ini", save);
  HeadlessOptions o;
  o.data_dir = dir.str();
  o.system_language = language;
  o.system_reduced_motion = reduced;
  HeadlessGame g(game_data(), o);
  g.start();
  g.step();
  // The game's sound flag must agree with the setting, wherever that came from.
  EXPECT_EQ(g.world().flags.sound_on, g.world().prefs.sound_on);
  return g.world().prefs;
}

TEST(Preferences, AreReadWithDefaultsForWhatIsMissingOrDamaged) {
  struct Case {
    const char* name;
    std::string settings, save, language;
    bool system_reduced;
    Preferences want;
  };
  // Fields not named in an expected value keep the defaults of Preferences. So in the last case
  // 250, x and klingon give way to defaults, while -4 becomes 0 and 131 becomes 125. Of the
  // system's languages, de_AT.UTF-8 loses its region and pt_BR keeps it as pt-BR.
  const Case cases[] = {
      {"nothing at all", "", "", "", false, {}},
      {"a first start on a German system that asks for calm",
       "", "", "de_AT.UTF-8", true,
       {.reduced_motion = true, .language = "de"}},
      {"a first start with an older save's sound off", "", "[Levels]\nLevel=3\nSound=0\n", "pt_BR", false,
       {.sound_on = false, .language = "pt-BR"}},
      {"the file wins over the system and the old save",
       "[Settings]\nMusicVolume=30\nEffectsVolume=0\nSound=1\nReducedMotion=0\nTextSize=150\nLanguage=ru\n",
       "[Levels]\nSound=0\n", "de", true,
       {.music_volume = 30, .effects_volume = 0, .text_size = 150, .language = "ru"}},
      {"values out of range or damaged",
       "[Settings]\nMusicVolume=250\nEffectsVolume=-4\nSound=x\nTextSize=131\nLanguage=klingon\n", "", "fr", false,
       {.effects_volume = 0, .text_size = 125}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(started(c.settings, c.save, c.language, c.system_reduced), c.want) << c.name;
  }
}

TEST(Preferences, TheSoundBoxIsKeptInItsOwnFileAndTheSaveKeepsOnlyItsLines) {
  test::TempDir dir;
  write(dir.path() / "Levels.ini", "[Levels]\nLevel=4\n");
  {
    // HeadlessGame is used directly, because Game brings a folder of its own and two starts must
    // share this one. The inner scope ends the first game before its files are read.
    HeadlessOptions o;
    o.data_dir = dir.str();
    HeadlessGame g(game_data(), o);
    g.start();
    for (int i = 0; i < 400 && g.world().scene_name() != "rm_menu"; ++i) g.step();
    // The settings button comes first, as it opens the overlay that holds the sound box. Each spot
    // gets its press and its release in separate frames.
    for (Spot s : {kSettings, kSoundBox}) {
      g.world().push_pointer(PointerAction::press, s.x, s.y);
      g.step();
      g.world().push_pointer(PointerAction::release, s.x, s.y);
      g.step();
    }
    EXPECT_FALSE(g.world().flags.sound_on);
  }
  // The whole text is compared, so a Sound line added to the save would fail.
  EXPECT_EQ(test::slurp(dir.path() / "Levels.ini"), "[Levels]\nLevel=4\n");
  HeadlessOptions o;
  o.data_dir = dir.str();
  HeadlessGame again(game_data(), o);
  again.start();
  again.step();
  EXPECT_FALSE(again.world().flags.sound_on) << "switched off, it stays off at the next start";
}

// The board, by pointer and by keys, through the runner: what it shows and what
// the next start reads.
TEST(PreferencesBoard, ChangesHoldAtOnceAndSurviveARestart) {
  test::TempDir dir;
  // Both runs get this folder, which is what carries the settings from one to the next.
  const std::string args = "--data-dir '" + dir.str() + "' --seed 1";
  // To the menu, the overlay, the board.
  const std::string open = "wait 200\ntap 360 400\ntap 555 430\nwait 1\n";
  // Music's track runs from x 490 to 590 at y 194: a press at 520, a drag to
  // 530 gives 40 %. Then by keys: Effects down a step, Reduced motion on,
  // Text size up, Language on to the next.
  const std::string script = open +
                             "press 520 194\nwait 1\nmove 530 194\nwait 1\nrelease 530 194\nwait 1\n"
                             "key down tap\nkey left tap\nkey down tap\nkey down tap\nkey enter tap\n"
                             "key down tap\nkey right tap\nkey down tap\nkey right tap\ndump\n"
                             "key escape tap\nwait 1\ndump\n";
  auto r = test::run_carom(args, script, dir);
  // Without output the parsing below would throw instead of reporting the runner's error.
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  const auto board = nlohmann::json::parse(line);
  // The press at 520 alone would give 30, so 40 shows that the drag was followed. Sound stays at 1
  // because the keys pass over it on the way from Effects to Reduced motion.
  EXPECT_EQ(board["preferences"],
            (nlohmann::json{{"music", 40}, {"effects", 90}, {"sound", 1}, {"reduced_motion", 1}, {"text_size", 125},
                            {"language", "de"}}));
  ASSERT_NE(test::first_of(board, "prefsBoard"), nullptr);
  std::getline(lines, line);
  const auto closed = nlohmann::json::parse(line);
  EXPECT_EQ(test::first_of(closed, "prefsBoard"), nullptr) << "the back key closes the board";
  EXPECT_EQ(closed["scene"], "rm_menu");
  EXPECT_FALSE(closed["ended"].get<bool>()) << "and does not end the game";
  EXPECT_EQ(closed["globals"]["pause"], 1) << "the overlay is back";

  // This run gives no input, so changed values can come only from the folder. It dumps once, so
  // the whole output parses as one document.
  auto next = test::run_carom(args, "wait 2\ndump\n", dir);
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(nlohmann::json::parse(next.out)["preferences"], board["preferences"]);
}

}  // namespace
}  // namespace carom::menu_test
