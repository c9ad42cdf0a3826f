// Every text the game draws, in the player's language. The English text is
// the key: the game writes its texts in English, and a translator fills one
// file a language (assets/texts/<code>.json) mapping each English text to its
// own. A text a language lacks is drawn in English.
#pragma once

#include <string>

namespace carom {

class World;

// The text in the language of the player's settings.
std::string tr(const World& w, const std::string& english);

}  // namespace carom
