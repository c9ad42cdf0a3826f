// The INI file store in the game's private storage. Files are opened by name,
// read and written by section and key, and closed; a missing file reads as
// empty. Every save replaces the file atomically, so a crash or power loss in
// the middle of a save leaves the old file whole.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace carom {

// The text of one INI file. Lines that are not understood are kept as they
// are, so rewriting a damaged file loses nothing that was in it.
class IniText {
 public:
  static IniText parse(const std::string& text);
  std::string str() const;

  // The raw value of a key, if present.
  std::optional<std::string> get(const std::string& section, const std::string& key) const;
  // A number, or nullopt when the key is absent or its value is not a finite number.
  std::optional<double> number(const std::string& section, const std::string& key) const;
  void set(const std::string& section, const std::string& key, const std::string& value);
  // Every key of a section in file order, with its raw value.
  std::vector<std::pair<std::string, std::string>> keys(const std::string& section) const;

 private:
  struct Line {
    std::string raw;      // the line as read (used when it is not a key)
    std::string section;  // the section it stands in
    std::string key;      // empty when the line is not "key=value"
    std::string value;
  };
  std::vector<Line> lines_;
};

// Formats a number so that it reads back as exactly the same number.
std::string format_number(double v);

class IniStore {
 public:
  // `dir` is the game's private storage; `log` receives at most one message
  // when saving fails (nullptr: silent).
  IniStore(std::string dir, std::ostream* log);
  // A store that keeps its files in memory only (level tools, tests).
  static IniStore in_memory();

  void open(const std::string& file);
  double read(const std::string& section, const std::string& key, double fallback) const;
  void write(const std::string& section, const std::string& key, double value);
  // Saves the file when it was written to, then forgets it.
  void close();

  bool exists(const std::string& file) const;
  void remove(const std::string& file);

  const std::string& dir() const { return dir_; }
  // Called after every change of a file in the folder (a save or a delete),
  // for stores whose folder must be written back elsewhere, as in a browser.
  void on_change(std::function<void()> fn) { changed_ = std::move(fn); }
  std::string path_of(const std::string& file) const;

 private:
  bool save(const std::string& path, const std::string& text);
  void warn(const std::string& what);

  std::string dir_;
  std::ostream* log_;
  bool memory_ = false;
  std::map<std::string, std::string> memory_files_;
  bool warned_ = false;
  std::string open_file_;
  IniText text_;
  bool dirty_ = false;
  std::function<void()> changed_;
};

}  // namespace carom
