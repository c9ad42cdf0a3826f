// One line of JSON written straight into a string, character for character
// as nlohmann's compact dump() writes the same values: the state dump is
// written so without building a tree first.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace carom {

class JsonLine {
 public:
  JsonLine() { out_.reserve(16 * 1024); }  // a level's dump without growing
  std::string& text() { return out_; }

  JsonLine& object() { return open('{'); }
  JsonLine& array() { return open('['); }
  JsonLine& end_object() { return close('}'); }
  JsonLine& end_array() { return close(']'); }
  // The next member's name (ASCII without quotes or escapes: the dump's own).
  JsonLine& key(std::string_view name) {
    comma();
    out_ += '"';
    out_ += name;
    out_ += "\":";
    keyed_ = true;
    return *this;
  }

  JsonLine& value(double v) {
    comma();
    if (!std::isfinite(v)) {
      out_ += "null";
      return *this;
    }
    char buf[64];
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, end);
    return *this;
  }
  JsonLine& value(long long v) {
    comma();
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    return *this;
  }
  JsonLine& value(long v) { return value(static_cast<long long>(v)); }
  JsonLine& value(int v) { return value(static_cast<long long>(v)); }
  JsonLine& value(bool v) {
    comma();
    out_ += v ? "true" : "false";
    return *this;
  }
  JsonLine& value(std::string_view s) {
    comma();
    string(s);
    return *this;
  }
  JsonLine& value(const char* s) { return value(std::string_view(s)); }
  JsonLine& value(const std::string& s) { return value(std::string_view(s)); }
  JsonLine& null() {
    comma();
    out_ += "null";
    return *this;
  }
  // A value given as a tree, written by the library itself.
  JsonLine& value(const nlohmann::ordered_json& j) {
    comma();
    out_ += j.dump();
    return *this;
  }

 private:
  JsonLine& open(char c) {
    comma();
    out_ += c;
    first_.push_back(true);
    return *this;
  }
  JsonLine& close(char c) {
    out_ += c;
    first_.pop_back();
    return *this;
  }
  // Before a value or a member: a comma after the previous one.
  void comma() {
    if (keyed_) {  // a member's value follows its name
      keyed_ = false;
      return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
  void string(std::string_view s) {
    for (const char ch : s) {
      if (static_cast<unsigned char>(ch) >= 0x80) {
        // Text beyond ASCII: the library checks it and writes it as it does.
        out_ += nlohmann::ordered_json(std::string(s)).dump();
        return;
      }
    }
    out_ += '"';
    for (const char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += kHex[c >> 4];
            out_ += kHex[c & 15];
          } else {
            out_ += ch;
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<bool> first_;  // for each open object or array: nothing in it yet
  bool keyed_ = false;
};

}  // namespace carom
