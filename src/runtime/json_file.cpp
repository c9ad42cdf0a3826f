#include "runtime/json_file.h"

#include <fstream>
#include <sstream>

#include "runtime/assets.h"

namespace carom {

namespace {

using nlohmann::json;

// Builds the document as the library's own parser does, but keeps the place
// and the reason of the first fault, whatever kind of fault it is (a syntax
// error, or a number too large for a double).
class PlacedParser {
 public:
  explicit PlacedParser(json& out) : dom_(out, false) {}
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return dom_.start_object(n); }
  bool key(json::string_t& v) { return dom_.key(v); }
  bool end_object() { return dom_.end_object(); }
  bool start_array(std::size_t n) { return dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    if (!failed_) {
      failed_ = true;
      position_ = position;
      token_ = token;
      out_of_range_ = e.id == 406;
    }
    return false;
  }
  bool failed() const { return failed_; }
  bool out_of_range() const { return out_of_range_; }
  std::size_t position() const { return position_; }
  const std::string& token() const { return token_; }

 private:
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  bool failed_ = false, out_of_range_ = false;
  std::size_t position_ = 0;
  std::string token_;
};

}  // namespace

nlohmann::json parse_json_text(const std::string& text, const std::string& file) {
  json out;
  PlacedParser sax(out);
  if (json::sax_parse(text, &sax, json::input_format_t::json, true, false) && !sax.failed()) return out;
  // Turn the byte offset into a line and column: the start of a number out
  // of range, the last character read for a syntax error.
  size_t at = sax.position();
  at = sax.out_of_range() ? at - std::min(at, sax.token().size()) : (at == 0 ? 0 : at - 1);
  at = std::min(at, text.size());
  int line = 1, col = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  const std::string what = sax.out_of_range() ? "number out of range: " + sax.token() : "not valid JSON";
  throw AssetError(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
}

std::string read_text_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file + ": cannot be read");
  // In one read where the size is known: a copy through the stream buffer
  // goes a character at a time, which is slow in the browser.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || !in) {
    in.clear();
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

nlohmann::json read_json_file(const std::string& file) { return parse_json_text(read_text_file(file), file); }

}  // namespace carom
