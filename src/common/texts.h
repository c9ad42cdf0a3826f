// Every text the game draws, in the player's language. The English text is
// the key: the game writes its texts in English, and a translator fills one
// file a language (assets/texts/<code>.json) mapping each English text to its
// own. A text a language lacks is drawn in English.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace carom {

class World;

// The text in the language of the player's settings.
std::string tr(const World& w, const std::string& english);

// A translated text with its places ("{share}") filled in: a translator may
// move them about the sentence.
std::string fill_in(std::string text, std::initializer_list<std::pair<const char*, std::string>> values);

// Why something from outside (a level file, a link, a replay) is refused,
// kept as its sentences with places and the values that fill them: "instance
// {n}: " then "field \"{field}\" must be a number". It reads in English on
// the command line and in the player's language on screen. Values (the
// file's own field names, kinds, numbers) are put in as they are.
class Reason {
 public:
  using Values = std::initializer_list<std::pair<const char*, std::string>>;

  Reason() = default;
  explicit Reason(std::string form, Values values = {});
  // Text said as it is in every language (another library's own message).
  static Reason as_is(std::string text);

  // This reason, then `more` after it ("instance 3: " + "...").
  Reason& operator+=(const Reason& more);
  friend Reason operator+(Reason a, const Reason& b) { return a += b; }

  bool empty() const { return parts_.empty(); }
  std::string english() const;
  std::string in(const World& w) const;  // in the language of `w`'s settings

  bool operator==(const Reason&) const = default;

 private:
  struct Part {
    std::string form;
    std::vector<std::pair<std::string, std::string>> values;
    bool translated = true;
    bool operator==(const Part&) const = default;
  };
  std::string said(const World* w) const;
  std::vector<Part> parts_;
};

}  // namespace carom
