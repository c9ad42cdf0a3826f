// Hints proven on the game's own display. The shipped hints (assets/hints.json,
// made by carom-solve) hold a winning shot of each level for each of the four
// display shapes; before the game shows one it is replayed in a copy of the
// level, seen through the running game's view, and where it fails there,
// nearby angles are tried. A shot that wins in the copy wins in the game: the
// copy is the same game, frame for frame.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/platform.h"

namespace carom {

struct GameData;

struct ShippedHint {
  int level = 0;
  int width = 0, height = 0;  // the display shape it was made for
  HintShot shot;
};

// Reads a hint file; a malformed one is an AssetError naming the file and the fault.
std::vector<ShippedHint> load_hints(const std::string& file);
// The two ways load_hints reads: the quick reader of plain JSON
// (runtime/plain_json.h), which declines (nullopt) what is not plain or not
// good hints, and the general parser, which says what is wrong. Where the
// quick one reads hints, the general one reads the same.
std::optional<std::vector<ShippedHint>> read_plain_hints(const std::string& text);
std::vector<ShippedHint> parse_hints(const std::string& text, const std::string& file);

// What a proof needs to know of the running game.
struct ProofSetting {
  OsFamily os = OsFamily::Linux;
  int display_width = 720, display_height = 480;
};

// Frames a shot may fly before it counts as lost.
inline constexpr int kHintFlight = 1500;

// Plays one shot of a level in a fresh copy seen through `view`: true when it wins.
bool shot_wins(const GameData& data, const ProofSetting& setting, int level, const View& view, const HintShot& shot,
               int max_flight = kHintFlight);

// The shots tried for a level, best first: the shipped shot of the display
// shape nearest this display's, then the other shapes' shots, then angles a
// tenth of a degree apart on either side of each, up to `spread` degrees.
std::vector<HintShot> hint_candidates(const std::vector<ShippedHint>& hints, int level, int display_width,
                                      int display_height, double spread = 3.0);

class HintProver final : public HintService {
 public:
  // `threaded`: each proof runs on a thread of its own and the answer comes
  // some frames later; otherwise it is proven inside the request.
  HintProver(const GameData& data, ProofSetting setting, bool threaded);
  ~HintProver() override;
  HintProver(const HintProver&) = delete;
  HintProver& operator=(const HintProver&) = delete;

  void request(int level, const View& view) override;
  State state(int level) const override;
  HintShot shot(int level) const override;
  // Waits for every proof under way (tests, and the end of the game).
  void finish();

 private:
  struct Answer {
    State state = State::none;
    HintShot shot;
  };
  Answer prove(int level, const View& view) const;

  const GameData& data_;
  ProofSetting setting_;
  bool threaded_;
  mutable std::mutex mutex_;
  std::map<int, Answer> answers_;
  std::vector<std::thread> workers_;
  std::atomic<bool> stopping_{false};
};

}  // namespace carom
