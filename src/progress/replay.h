// A replay: one winning shot, told whole by the level, the display it was
// made on, the arrow's angle and the frame it left in. The world is
// deterministic, so the same shot on the same display wins the same way.
// A replay is a small text file a player can keep, send and open:
//
//   carom-replay 1
//   version 0.1.0
//   level 12
//   display 720x480
//   angle 33.690067525979785
//   frame 140
//   flight 233
#pragma once

#include <optional>
#include <string>

#include "common/texts.h"

namespace carom {

struct Replay {
  std::string version;  // the game's version that made it
  int level = 0;
  int display_width = 720, display_height = 480;
  double angle = 0;  // degrees, counterclockwise
  long frame = 0;    // frames run since the level's entry when the ball left
  long flight = 0;   // frames from the ball leaving to its reaching the exit

  bool operator==(const Replay&) const = default;
};

std::string replay_text(const Replay& r);

struct ReplayError {
  int line = 0;
  std::string reason;  // in English
  Reason why;          // the same, to be said in the player's language
};
// The replay, or nullopt with the line and the reason it is refused.
std::optional<Replay> parse_replay(const std::string& text, ReplayError& error);

}  // namespace carom
