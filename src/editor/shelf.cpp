/*
 * Keeps levels as numbered files in the store, where the file name alone carries the kind and the
 * order. Listing and saving both pass names through level_name() before number_of(), which relies
 * on that check.
 */
#include "editor/shelf.h"

#include <algorithm>

namespace carom::editor {

namespace {

bool level_name(const std::string& name, const std::string& prefix) {
  const std::string suffix = ".json";
  if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // At most four digits, and at least one by the size check above, so std::stoi in number_of() can
  // neither throw nor overflow.
  return number.size() <= 4 && number.find_first_not_of("0123456789") == std::string::npos;
}

int number_of(const std::string& name, const std::string& prefix) {
  // The 5 is the length of ".json".
  return std::stoi(name.substr(prefix.size(), name.size() - prefix.size() - 5));
}

}  // namespace

std::vector<ShelfEntry> shelf(const IniStore& store, const Registry& kinds) {
  std::vector<ShelfEntry> out;
  for (const char* prefix : {kMadePrefix, kOpenedPrefix}) {
    std::vector<std::pair<int, std::string>> files;
    for (const std::string& f : store.files_with(prefix)) {
      if (level_name(f, prefix)) files.emplace_back(number_of(f, prefix), f);
    }
    // Sorts by number, not by text, so made-2 comes before made-10.
    std::sort(files.begin(), files.end());
    for (const auto& [n, f] : files) {
      const auto text = store.read_text(f, kMaxLevelBytes);
      if (!text) continue;
      Read r = read_level(*text, kinds);
      if (r.level) out.push_back({f, std::move(*r.level)});
    }
  }
  return out;
}

std::string shelve(IniStore& store, const Level& level, const std::string& prefix, std::string& file) {
  // The limit holds only for new files; a level that already has a name is overwritten even on a
  // full shelf.
  if (file.empty()) {
    int last = 0, count = 0;
    for (const std::string& f : store.files_with(prefix)) {
      if (!level_name(f, prefix)) continue;
      last = std::max(last, number_of(f, prefix));
      ++count;
    }
    if (count >= kShelfSize) return "My levels holds " + std::to_string(kShelfSize) + " of these already";
    // One past the highest number, leaving gaps unfilled: made-1 and made-3 lead to made-4.
    file = prefix + std::to_string(last + 1) + ".json";
  }
  if (!store.write_text(file, level_text(level))) return "The level could not be saved";
  return "";
}

}  // namespace carom::editor
