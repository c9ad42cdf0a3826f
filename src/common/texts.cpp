/*
 * Translates English texts and fills the places in them. A Reason keeps its parts untranslated
 * beside their values, so one object can be told in English or in the player's language; said()
 * builds both, a null world meaning English.
 */
#include "common/texts.h"

#include "runtime/world.h"

namespace carom {

std::string tr(const World& w, const std::string& english) {
  return w.assets().translate(w.prefs.language, english);
}

std::string fill_in(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [place, value] : values) {
    const std::string key = place;
    // The search resumes after the inserted value, so a value containing its own place cannot loop
    // forever.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

Reason::Reason(std::string form, Values values) {
  Part p{std::move(form), {}, true};
  for (const auto& [place, value] : values) p.values.emplace_back(place, value);
  parts_.push_back(std::move(p));
}

Reason Reason::as_is(std::string text) {
  Reason r;
  // The false flag keeps said() from looking this text up for translation.
  r.parts_.push_back({std::move(text), {}, false});
  return r;
}

Reason& Reason::operator+=(const Reason& more) {
  parts_.insert(parts_.end(), more.parts_.begin(), more.parts_.end());
  return *this;
}

std::string Reason::english() const { return said(nullptr); }

std::string Reason::in(const World& w) const { return said(&w); }

std::string Reason::said(const World* w) const {
  std::string out;
  for (const Part& p : parts_) {
    // Translated before filling, so the lookup sees the form with its places still in it.
    const std::string form = w && p.translated ? tr(*w, p.form) : p.form;
    // In one pass: a value from a file that reads like a place stays as it is.
    for (size_t at = 0; at < form.size();) {
      bool placed = false;
      if (form[at] == '{') {
        // A brace that starts no known place is copied as it is: with {n} = 3, "{n} of {m}"
        // becomes "3 of {m}".
        for (const auto& [place, value] : p.values) {
          if (form.compare(at, place.size(), place) == 0) {
            out += value;
            at += place.size();
            placed = true;
            break;
          }
        }
      }
      if (!placed) out += form[at++];
    }
  }
  return out;
}

}  // namespace carom
