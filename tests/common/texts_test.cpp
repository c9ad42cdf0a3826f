// The game's texts in every language, and why a level file, a link or a
// replay is refused: the same reason reads in English on the command line,
// word for word as it always did, and in the player's language on screen,
// with the file's own names and numbers put in as they are.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "common/languages.h"
#include "editor/level_file.h"
#include "editor/pack.h"
#include "game/replays.h"
#include "support/game_data.h"
#include "support/run_carom.h"
#include "support/temp_dir.h"

namespace carom::test {
namespace {

std::multiset<std::string> places(const std::string& text) {
  std::multiset<std::string> out;
  // A place is a word in braces: "{field}".
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    size_t end = open + 1;
    while (end < text.size() && word(text[end])) ++end;
    if (end > open + 1 && end < text.size() && text[end] == '}') out.insert(text.substr(open, end - open + 1));
  }
  return out;
}

// A translator who leaves a text out, or a place such as "{field}", leaves the
// player with English or with a value missing from the sentence.
TEST(Texts, EveryLanguageHasEveryTextWithTheSamePlaces) {
  const Assets& assets = game_data().assets;
  ASSERT_TRUE(assets.texts_of("en"));
  const auto& english = *assets.texts_of("en");
  for (const Language& lang : languages()) {
    SCOPED_TRACE(lang.code);
    ASSERT_TRUE(assets.texts_of(lang.code));
    const auto& own = *assets.texts_of(lang.code);
    EXPECT_EQ(own.size(), english.size());
    for (const auto& [key, _] : english) {
      const auto t = own.find(key);
      ASSERT_NE(t, own.end()) << "no \"" << key << "\"";
      EXPECT_FALSE(t->second.empty()) << key;
      EXPECT_EQ(places(t->second), places(key)) << "\"" << key << "\" -> \"" << t->second << "\"";
    }
  }
}

std::string fixture(const std::string& name) { return slurp(std::string(CAROM_TEST_FIXTURES) + "/editor/" + name); }

std::string changed(const std::string& from, const std::string& to) {
  std::string text = fixture("open_field.json");
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in the fixture");
  return text.replace(at, from.size(), to);
}

Reason level_reason(const std::string& text, std::string& english) {
  const editor::Read r = editor::read_level_or_link(text, game_data().kinds);
  EXPECT_FALSE(r.level);
  english = r.error;
  return r.why;
}

Reason replay_link_reason(const std::string& text, std::string& english) {
  EXPECT_FALSE(read_replay_link(text, english));
  Reason why;
  EXPECT_FALSE(read_replay_link(text, why));
  return why;
}

Reason replay_file_reason(const std::string& text, std::string& english) {
  std::ostringstream err;
  EXPECT_FALSE(read_replay_text(text, "dropped.txt", err));
  english = err.str().substr(0, err.str().size() - 1);
  Reason why;
  EXPECT_FALSE(read_replay_text(text, "dropped.txt", why));
  return why;
}

TEST(RefusalReasons, ReadInEnglishAsBeforeAndInThePlayersLanguageOnScreen) {
  const std::string replay = "carom-replay 1\nversion 0.1.0\nlevel 1\ndisplay 720x480\nangle 0\nframe 3\nflight 84\n";
  const std::string late = std::string(replay).replace(replay.find("frame 3"), 7, "frame soon");
  const std::string proof = R"("rules": 0, "proof": [{"display": "720x480", "win_share": 0.5, "star1": true, )"
                            R"("star2": false, "fastest_win": 80, "widest_run": 3, "win": {"angle": 400, "frame": 3}}])";
  const struct {
    const char* what;
    Reason (*read)(const std::string&, std::string&);
    std::string text;
    const char* language;
    const char* english;
    const char* said;
  } cases[] = {
      {"a number as text", level_reason, changed("\"x\": 500", "\"x\": \"500\""), "de",
       "instance 0: field \"x\" must be a number", "Teil 0: Feld \"x\" muss eine Zahl sein"},
      {"a proof's shot", level_reason, changed("\"rules\": 0", proof), "fr",
       "level: proof 0: win: field \"angle\" must lie from 0 to 360",
       "level: preuve 0 : win: le champ \"angle\" doit être entre 0 et 360"},
      // The parser's own words stay as it says them.
      {"not JSON", level_reason, "{\"name\": ", "ru", "line 1, column 10: not valid JSON",
       "строка 1, столбец 10: not valid JSON"},
      // A value that reads like a place is put in as it is.
      {"a role like a place", level_reason, changed("\"yscale\": 3", "\"yscale\": 3, \"role\": \"{kind}\""), "es",
       "instance 0: \"kill_brick\" does not take the role \"{kind}\"",
       "pieza 0: \"kill_brick\" no admite el rol \"{kind}\""},
      {"a damaged link", level_reason, "https://example.org/#play=1!!!!", "pt-BR",
       "the link is damaged (cut short or changed)", "o link está danificado (cortado ou alterado)"},
      {"a replay's link", replay_link_reason, "#replay=1" + editor::base64url(editor::compress(late)), "de",
       "line 6: the frame must be a whole number, 0 or more", "Zeile 6: das Bild muss eine ganze Zahl ab 0 sein"},
      {"a dropped replay", replay_file_reason, std::string(replay).replace(replay.find("level 1"), 7, "level 61"), "ru",
       "dropped.txt:3: the level must be a whole number from 1 to 60",
       "dropped.txt:3: уровень должен быть целым числом от 1 до 60"},
  };
  TempDir data;
  HeadlessOptions o;
  o.data_dir = data.str();
  HeadlessGame game(game_data(), o);
  World& w = game.world();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string english;
    const Reason why = c.read(c.text, english);
    EXPECT_EQ(english, c.english);
    EXPECT_EQ(why.english(), c.english);
    w.prefs.language = "en";
    EXPECT_EQ(why.in(w), c.english);
    w.prefs.language = c.language;
    EXPECT_EQ(why.in(w), c.said);
  }
}

// The editor's own checks before a play, a proof or a share say the same.
TEST(RefusalReasons, TheEditorsChecksAreSaidInThePlayersLanguage) {
  editor::Level level = *editor::read_level(fixture("open_field.json"), game_data().kinds).level;
  std::erase_if(level.pieces, [](const editor::Piece& p) { return p.kind->name == "arrow_ball"; });
  EXPECT_EQ(editor::check_level(level), "a level needs its \"arrow_ball\"");
  TempDir data;
  HeadlessOptions o;
  o.data_dir = data.str();
  HeadlessGame game(game_data(), o);
  game.world().prefs.language = "de";
  EXPECT_EQ(editor::what_is_wrong(level).in(game.world()), "ein Level braucht ein \"arrow_ball\"");
}

}  // namespace
}  // namespace carom::test
