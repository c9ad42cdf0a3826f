// A quick reader for the plain JSON the game ships (its scenes, texts and
// hints), read straight into the game's own structures with no document in
// between. It is sure or it declines: anything beyond plain JSON (an escape
// \u, a byte that is not UTF-8, a number beyond a double or beyond 18 digits)
// makes it give up, and the caller reads the text again with the general
// parser, which says what is wrong. Every value it does read is the one the
// general parser gives: a whole number is read as a whole number and then
// made a double ("-0" is 0), a fraction with strtod.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace carom::plain {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Skips the white space and takes `c` if it is next.
  bool take(char c) {
    skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Is `c` next after the white space (left in place)?
  bool next_is(char c) {
    skip();
    return at_ < text_.size() && text_[at_] == c;
  }
  // A string, its simple escapes undone (never \u).
  bool string(std::string& out);
  // A number; `whole` tells one written without a fraction or an exponent
  // (the general parser's integers).
  bool number(double& out, bool& whole);
  bool number(double& out) {
    bool whole = false;
    return number(out, whole);
  }
  // A whole number that fits an int.
  bool whole(int& out);
  // An object: `member(key)` reads the value of each member in turn and
  // says whether it was good.
  template <typename Member>
  bool object(std::string& key, Member&& member) {
    if (!take('{')) return false;
    if (!next_is('}')) {
      do {
        if (!string(key) || !take(':') || !member(key)) return false;
      } while (take(','));
    }
    return take('}');
  }
  // Only white space is left.
  bool at_end() {
    skip();
    return at_ == text_.size();
  }

 private:
  void skip() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
      ++at_;
    }
  }
  std::string_view text_;
  size_t at_ = 0;
};

// The fields of an object read so far, each a bit: a field written twice
// is declined, as the general parser would keep only the last.
class Fields {
 public:
  bool once(unsigned field) {
    if (seen_ & field) return false;
    seen_ |= field;
    return true;
  }
  bool has(unsigned fields) const { return (seen_ & fields) == fields; }

 private:
  unsigned seen_ = 0;
};

}  // namespace carom::plain
