// Every text the game draws, in the player's language. The English text is
// the key: the game writes its texts in English, and a translator fills one
// file a language (assets/texts/<code>.json) mapping each English text to its
// own. A text a language lacks is drawn in English.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace carom {

class World;

// The text in the language of the player's settings.
std::string tr(const World& w, const std::string& english);

// A translated text with its places ("{share}") filled in: a translator may
// move them about the sentence.
std::string fill_in(std::string text, std::initializer_list<std::pair<const char*, std::string>> values);

}  // namespace carom
