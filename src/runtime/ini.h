// The INI file store in the game's private storage. Files are opened by name,
// read and written by section and key, and closed; a missing file reads as
// empty. Every save replaces the file atomically, so a crash or power loss in
// the middle of a save leaves the old file whole. A save that fails is kept
// in memory: later reads see it, and every later save tries the disk again.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace carom {

// The text of one INI file. Lines that are not understood are kept as they
// are, so rewriting a damaged file loses nothing that was in it. Section and
// key names match without regard to case, as desktop INI readers do; a
// rewrite keeps the file's own spelling, and every line it did not change
// exactly as it was. A leading byte-order mark is kept,
// and lines may end in LF, CR LF or CR alone.
class IniText {
 public:
  static IniText parse(const std::string& text);
  std::string str() const;

  // The raw value of a key, if present.
  std::optional<std::string> get(const std::string& section, const std::string& key) const;
  // The number the value starts with (leading_decimal), or nullopt when the
  // key is absent, its value starts with no number, or that number is not finite.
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
    bool edited = false;  // written since it was read: rewritten as key=value
  };
  std::vector<Line> lines_;
  bool bom_ = false;
};

// Section and key names match as desktop INI readers match them: ASCII letters in any case.
bool same_name(const std::string& a, const std::string& b);

// The decimal number a value starts with, as text: [+-] digits [. digits]
// [e [+-] digits], with digits on at least one side of the point; empty when
// it starts with none. What follows (a damaged tail, a NUL byte, words) is
// not part of it, so a damaged value still gives the number it held.
std::string_view leading_decimal(std::string_view value);

// Formats a number so that it reads back as exactly the same number.
std::string format_number(double v);

// The steps of a save, as system calls. Tests put failing ones in their place.
class SaveCalls {
 public:
  virtual ~SaveCalls() = default;
  virtual int open(const char* path, int flags, unsigned mode);
  virtual long write(int fd, const void* data, unsigned long size);
  virtual int fsync(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);  // the delete of a file, not a save's step
};

class IniStore {
 public:
  // `dir` is the game's private storage; `log` receives at most one message
  // when saving fails (nullptr: silent).
  IniStore(std::string dir, std::ostream* log);
  // A store that keeps its files in memory only (level tools, tests).
  static IniStore in_memory();

  void open(const std::string& file);
  double read(const std::string& section, const std::string& key, double fallback) const;
  // The raw text of a key in the open file, if present.
  std::optional<std::string> raw(const std::string& section, const std::string& key) const;
  void write(const std::string& section, const std::string& key, double value);
  // A word rather than a number (a language's code).
  void write_text(const std::string& section, const std::string& key, const std::string& value);
  // Saves the file when it was written to, then forgets it.
  void close();

  // A file that could not be saved counts as existing; removing it forgets it.
  bool exists(const std::string& file) const;
  // Whether the file stands where it is saved: on the disk (or, for a store in
  // memory, in its memory), whatever failed saves hold.
  bool stored(const std::string& file) const;
  // Deletes the file; false when it is there and the disk refused (said once
  // on the log), in which case the file stays as it was.
  bool remove(const std::string& file);

  // Whole files of the game's own text formats (records, replays, the
  // levels the player made or opened), saved as
  // safely as an INI file: a failed save is kept in memory, later reads see
  // it and every later save of the file tries the disk again. A file name
  // may hold a folder ("replays/level1.txt"), made when needed.
  enum class Found { missing, file, other };  // other: a folder, a device, …
  // A file whose last save failed is found, as read_text gives it.
  Found find(const std::string& file) const;
  // The text, from memory when its last save failed; nullopt when there is
  // no file, it cannot be read, or it is longer than `limit` bytes (for the
  // files a player brings).
  std::optional<std::string> read_text(const std::string& file, size_t limit = SIZE_MAX) const;
  // True when the text reached the disk; false when it lives in memory only.
  bool write_text(const std::string& file, const std::string& text);
  // Moves a damaged file (or whatever stands in its place) to a free name
  // beside it, "NAME.damaged" or "NAME.damaged-2" and on; gives that name,
  // or nullopt when it cannot be moved. What failed saves held is dropped.
  std::optional<std::string> set_aside(const std::string& file);
  // Tells the player something about their files, on the store's log.
  void tell(const std::string& what);

  // How many writes and removals this store has made (changes by other
  // programs to the files on the disk are not counted): the same count
  // twice means that the store itself changed nothing in between.
  long changes() const { return changes_; }
  // A store made by in_memory(): its files change by its own writes alone.
  bool kept_in_memory() const { return memory_; }
  // In such a store, which of its changes (by the count above) last wrote
  // the file: the same number twice means the same text; -1: no such file,
  // which reads as empty.
  long memory_version(const std::string& file) const;

  // True while some file could not be saved and lives in memory only.
  bool unsaved() const { return !unsaved_.empty() || !written_back_; }

  // The names of the files whose names start with `prefix`, sorted.
  std::vector<std::string> files_with(const std::string& prefix) const;

  const std::string& dir() const { return dir_; }
  // Called after every change of a file in the folder (a save or a delete),
  // for stores whose folder must be written back elsewhere, as in a browser.
  void on_change(std::function<void()> fn) { changed_ = std::move(fn); }
  // Whether writing the folder back there succeeds: while it fails, the
  // progress lives in memory only, as when the disk refuses a save.
  void set_written_back(bool ok) { written_back_ = ok; }
  std::string path_of(const std::string& file) const;

  void set_save_calls(std::shared_ptr<SaveCalls> calls) { calls_ = std::move(calls); }

 private:
  bool save(const std::string& path, const std::string& text);
  // The file at `path` as it is on the disk: kept from the last reading or
  // saving while the disk holds the same version, else read again.
  IniText read_file(const std::string& path);
  void saved(const std::string& path, const IniText& text);
  void warn(const std::string& what);

  std::string dir_;
  std::ostream* log_;
  bool memory_ = false;
  std::map<std::string, std::string> memory_files_;
  std::map<std::string, long> memory_versions_;  // memory_version() of each of memory_files_
  std::map<std::string, std::string> unsaved_;  // files whose last save failed
  std::shared_ptr<SaveCalls> calls_;
  // The file on the disk as this store last read or saved it (see read_file).
  struct Seen;
  std::shared_ptr<const Seen> seen_;
  bool warned_ = false;
  bool told_delete_ = false;
  std::string open_file_;
  IniText text_;
  bool dirty_ = false;
  bool written_back_ = true;
  long changes_ = 0;
  std::function<void()> changed_;
};

}  // namespace carom
