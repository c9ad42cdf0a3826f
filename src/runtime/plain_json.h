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

}  // namespace carom::plain
