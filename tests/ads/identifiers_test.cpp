// The advertising identifiers of the Android build: their form, the settings
// file that holds them, and the path from the shipped file to the service.
#include "ads/identifiers.h"

#include <fstream>
#include <sstream>

#include "levelselect/map_game.h"
#include "runtime/assets.h"

namespace carom::map_test {
namespace {

// The accepted form is a prefix without capitals, a hyphen, sixteen digits, a slash and ten
// digits. Hyphens may stand inside the prefix but not at its end, which is why the row with two
// hyphens before the digits is refused.
TEST(AdIdentifiers, Form) {
  struct Row {
    const char* id;
    bool ok;
  };
  const Row rows[] = {
      {"pub-0123456789012345/0123456789", true},
      {"ab-cd-9-0123456789012345/0123456789", true},  // the prefix may hold hyphens
      {"", false},
      {"pub-0123456789012345", false},                // no unit
      {"pub0123456789012345/0123456789", false},     // no hyphen
      {"-0123456789012345/0123456789", false},        // no prefix
      {"Pub-0123456789012345/0123456789", false},
      {"pub--0123456789012345/0123456789", false},
      {"pub-012345678901234/0123456789", false},      // 15-digit publisher
      {"pub-01234567890123456/0123456789", false},    // 17
      {"pub-0123456789012345/012345678", false},      // 9-digit unit
      {"pub-0123456789012345/01234567890", false},    // 11
      {"pub-01234567890123x5/0123456789", false},
      {"pub-0123456789012345/01234 6789", false},
      {"pub-0123456789012345/0123456789/1", false},
  };
  // The fault converts to true for a bad identifier, hence the negation before comparing with ok.
  for (const Row& r : rows) EXPECT_EQ(!ads::identifier_fault(r.id), r.ok) << r.id;
}

// The two identifiers must agree in everything before the slash, prefix included, and differ after
// it. The refused rows break this by an equal unit, a publisher ending in 6 instead of 5, another
// prefix, and a second identifier that has no valid form.
TEST(AdIdentifiers, PairSharesThePublisherAndDiffersInTheUnit) {
  struct Row {
    const char *init, *banner;
    bool ok;
  };
  const Row rows[] = {
      {"pub-0123456789012345/0000000001", "pub-0123456789012345/0000000002", true},
      {"pub-0123456789012345/0000000001", "pub-0123456789012345/0000000001", false},
      {"pub-0123456789012345/0000000001", "pub-0123456789012346/0000000002", false},
      {"pub-0123456789012345/0000000001", "pab-0123456789012345/0000000002", false},
      {"pub-0123456789012345/0000000001", "junk", false},
  };
  for (const Row& r : rows) EXPECT_EQ(!ads::identifiers_fault({r.init, r.banner}), r.ok) << r.init << " " << r.banner;
}

TEST(AdIdentifiers, SettingsFile) {
  // One text covers a comment, a blank line, leading spaces, an equals sign with and without
  // spaces, and a carriage return before the last newline. None of these may end up in the
  // identifiers.
  const auto ids = ads::parse_config(
      "# the build's identifiers\n\n  init_id = pub-0123456789012345/0000000001\nbanner_id=pub-0123456789012345/0000000002\r\n",
      "ads.cfg");
  EXPECT_EQ(ids.init_id, "pub-0123456789012345/0000000001");
  EXPECT_EQ(ids.banner_id, "pub-0123456789012345/0000000002");

  struct Bad {
    const char* text;
    const char* message;  // the start of the error
  };
  const Bad bad[] = {
      {"init_id = pub-0123456789012345/0000000001\n", "ads.cfg: both"},
      {"init_id = pub-0123456789012345/0000000001\ninit_id = pub-0123456789012345/0000000003\n", "ads.cfg:2:"},
      {"# x\nbanner = pub-0123456789012345/0000000001\n", "ads.cfg:2: unknown key"},
      {"init_id pub-0123456789012345/0000000001\n", "ads.cfg:1: expected"},
      {"init_id = pub-0123456789012345/000000001\nbanner_id = pub-0123456789012345/0000000002\n", "ads.cfg:1: init_id"},
      {"init_id = pub-0123456789012345/0000000001\nbanner_id = pub-0123456789012345/0000000001\n",
       "ads.cfg: init_id and banner_id must differ"},
      {"", "ads.cfg: both"},
  };
  for (const Bad& b : bad) {
    try {
      ads::parse_config(b.text, "ads.cfg");
      // Reached only when parse_config returns without throwing; otherwise an accepted bad text
      // would go unnoticed.
      ADD_FAILURE() << "accepted: " << b.text;
    } catch (const AssetError& e) {
      // Searching backwards from position 0 can match only at the start, so the result is 0
      // exactly when the message begins with the expected text.
      EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
    }
  }
}

// The file the build ships is well formed, and start-up on Android
// initialises the service and adds the banner with its identifiers.
TEST(AdIdentifiers, ShippedSettingsReachTheService) {
  std::ifstream in(asset_dir() + "/" + ads::kConfigFile);
  // Without a readable file the text would be empty, which parse_config refuses with an error that
  // hides the real cause.
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const auto ids = ads::parse_config(text.str(), ads::kConfigFile);

  MapGame g({OsFamily::Android, 1920, 1080});
  const auto calls = g.game().ads()->take_calls();
  // Guards the two indexed calls below; further calls after them are allowed.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "init");
  EXPECT_EQ(calls[0].args, std::vector<std::string>{ids.init_id});
  EXPECT_EQ(calls[1].op, "add_banner");
  EXPECT_EQ(calls[1].args, std::vector<std::string>{ids.banner_id});
  // The numbers are those ScreenControl passes: 1, then the display's width and height as the
  // banner's corner.
  EXPECT_EQ(calls[1].numbers, (std::vector<double>{1, 1920, 1080}));
}

}  // namespace
}  // namespace carom::map_test
