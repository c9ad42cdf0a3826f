#include "runtime/plain_json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace carom::plain {

namespace {

bool in(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

// The length of the UTF-8 sequence at `s` (at most `left` bytes), or 0 where
// it is not one the general parser takes (an overlong form, a surrogate,
// beyond U+10FFFF, cut short).
size_t utf8_length(const unsigned char* s, size_t left) {
  const unsigned char c = s[0];
  auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) { return i < left && in(s[i], lo, hi); };
  if (in(c, 0xC2, 0xDF)) return cont(1) ? 2 : 0;
  if (c == 0xE0) return cont(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
  if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) return cont(1) && cont(2) ? 3 : 0;
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (c == 0xF0) return cont(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
  if (in(c, 0xF1, 0xF3)) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Reader::string(std::string& out) {
  if (!take('"')) return false;
  out.clear();
  const size_t n = text_.size();
  size_t run = at_;  // the start of the bytes not yet copied
  while (at_ < n) {
    const unsigned char c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') {
      out.append(text_.substr(run, at_ - run));
      ++at_;
      return true;
    }
    if (c < 0x20) return false;
    if (c == '\\') {
      out.append(text_.substr(run, at_ - run));
      if (at_ + 1 >= n) return false;
      const char e = text_[at_ + 1];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;  // \u and what is no escape at all
      }
      at_ += 2;
      run = at_;
      continue;
    }
    if (c < 0x80) {
      ++at_;
      continue;
    }
    const size_t len = utf8_length(reinterpret_cast<const unsigned char*>(text_.data()) + at_, n - at_);
    if (len == 0) return false;
    at_ += len;
  }
  return false;
}

bool Reader::number(double& out, bool& whole) {
  skip();
  const size_t start = at_, n = text_.size();
  size_t i = at_;
  const bool negative = i < n && text_[i] == '-';
  if (negative) ++i;
  const size_t first_digit = i;
  if (i >= n || !digit(text_[i])) return false;
  if (text_[i] == '0') {
    ++i;
  } else {
    while (i < n && digit(text_[i])) ++i;
  }
  const size_t int_digits = i - first_digit;
  whole = true;
  if (i < n && text_[i] == '.') {
    whole = false;
    ++i;
    if (i >= n || !digit(text_[i])) return false;
    while (i < n && digit(text_[i])) ++i;
  }
  if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
    whole = false;
    ++i;
    if (i < n && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (i >= n || !digit(text_[i])) return false;
    while (i < n && digit(text_[i])) ++i;
  }
  // What follows a number must end it (the general parser reads "01" or
  // "1x" as a fault).
  if (i < n && (digit(text_[i]) || text_[i] == '.' || text_[i] == 'e' || text_[i] == 'E' || text_[i] == '-' ||
                text_[i] == '+')) {
    return false;
  }
  if (whole) {
    // As the general parser keeps it: a 64-bit integer, made a double.
    if (int_digits > 18) return false;
    long long v = 0;
    for (size_t k = first_digit; k < i; ++k) v = v * 10 + (text_[k] - '0');
    out = static_cast<double>(negative ? -v : v);
  } else {
    char buf[64];
    const size_t len = i - start;
    if (len >= sizeof buf) return false;
    text_.copy(buf, len, start);
    buf[len] = '\0';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(buf, &end);
    if (end != buf + len || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
  }
  at_ = i;
  return true;
}

bool Reader::whole(int& out) {
  double v = 0;
  bool w = false;
  if (!number(v, w) || !w || v < -2147483648.0 || v > 2147483647.0) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace carom::plain
