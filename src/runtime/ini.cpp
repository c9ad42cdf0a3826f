#include "runtime/ini.h"

#include <algorithm>

#include "runtime/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace carom {

namespace fs = std::filesystem;

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower_case(std::string s) {
  for (char& c : s) c = lower(c);
  return s;
}

constexpr char kBom[] = "\xEF\xBB\xBF";

}  // namespace

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

IniText IniText::parse(const std::string& text) {
  IniText t;
  size_t at = 0;
  if (text.rfind(kBom, 0) == 0) {
    t.bom_ = true;
    at = 3;
  }
  std::string section;
  while (at < text.size()) {
    // A line ends at LF, CR LF or a lone CR.
    const size_t end = text.find_first_of("\r\n", at);
    const std::string raw = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (end == std::string::npos) {
      at = text.size();
    } else {
      at = end + 1;
      if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    }
    Line line{raw, section, "", ""};
    const std::string s = trim(raw);
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
      section = trim(s.substr(1, s.size() - 2));
      line.section = section;
    } else if (!s.empty() && s[0] != ';' && s[0] != '#') {
      const auto eq = s.find('=');
      if (eq != std::string::npos && eq > 0) {
        line.key = trim(s.substr(0, eq));
        line.value = trim(s.substr(eq + 1));
      }
    }
    t.lines_.push_back(std::move(line));
  }
  return t;
}

std::string IniText::str() const {
  std::string out = bom_ ? kBom : "";
  for (const auto& l : lines_) {
    out += l.edited ? l.key + "=" + l.value : l.raw;
    out += '\n';
  }
  return out;
}

std::optional<std::string> IniText::get(const std::string& section, const std::string& key) const {
  // The last of repeated keys wins, as a later write would.
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (!it->key.empty() && same_name(it->key, key) && same_name(it->section, section)) return it->value;
  }
  return std::nullopt;
}

std::string_view leading_decimal(std::string_view s) {
  size_t i = 0;
  const auto digits = [&] {
    const size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return {};
  const size_t before_exponent = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) i = before_exponent;  // "2e" is 2
  }
  return s.substr(0, i);
}

std::optional<double> IniText::number(const std::string& section, const std::string& key) const {
  const auto v = get(section, key);
  if (!v) return std::nullopt;
  const std::string text(leading_decimal(*v));
  if (text.empty()) return std::nullopt;
  errno = 0;
  const double d = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(d)) return std::nullopt;
  return d;
}

void IniText::set(const std::string& section, const std::string& key, const std::string& value) {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (!it->key.empty() && same_name(it->section, section) && same_name(it->key, key)) {
      it->value = value;
      it->edited = true;
      return;
    }
  }
  // A new key goes at the end of its section; a new section at the end.
  size_t insert_at = lines_.size();
  bool have_section = false;
  std::string spelling = section;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (same_name(lines_[i].section, section)) {
      const std::string s = trim(lines_[i].raw);
      if (lines_[i].key.empty() && !s.empty() && s.front() == '[') {
        have_section = true;
        spelling = lines_[i].section;
      }
      if (have_section && (!lines_[i].key.empty() || !s.empty())) insert_at = i + 1;
    }
  }
  if (!have_section) {
    lines_.push_back({"[" + section + "]", section, "", "", false});
    insert_at = lines_.size();
  }
  lines_.insert(lines_.begin() + static_cast<long>(insert_at), Line{"", spelling, key, value, true});
}

std::vector<std::pair<std::string, std::string>> IniText::keys(const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> out;
  std::map<std::string, size_t> at;  // by the key's lower-case name
  for (const auto& l : lines_) {
    if (l.key.empty() || !same_name(l.section, section)) continue;
    const auto [it, fresh] = at.emplace(lower_case(l.key), out.size());
    if (fresh) {
      out.emplace_back(l.key, l.value);
    } else {
      out[it->second].second = l.value;
    }
  }
  return out;
}

std::string format_number(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

namespace {

// Folder and file names are UTF-8 text, as SDL gives them; Windows names
// files in UTF-16.
fs::path file_path(const std::string& utf8) {
#ifdef _WIN32
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#else
  return fs::path(utf8);
#endif
}

std::string utf8_of(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace

// The system's own file calls, and the few places where Windows differs.
#ifdef _WIN32
namespace {
constexpr int kCloseOnExec = 0;
int close_file(int fd) { return ::_close(fd); }
void unlink_file(const std::string& path) { ::_wunlink(file_path(path).c_str()); }
bool writable(const std::string& path) { return ::_waccess(file_path(path).c_str(), 2) == 0; }
void set_mode(int, unsigned) {}
}  // namespace
int SaveCalls::open(const char* path, int flags, unsigned) {
  return ::_wopen(file_path(path).c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long SaveCalls::write(int fd, const void* data, unsigned long size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}
int SaveCalls::fsync(int fd) { return ::_commit(fd); }
int SaveCalls::unlink(const char* path) { return ::_wunlink(file_path(path).c_str()); }
// Windows' rename refuses an existing target; this replaces it.
int SaveCalls::rename(const char* from, const char* to) {
  if (MoveFileExW(file_path(from).c_str(), file_path(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  errno = EACCES;
  return -1;
}
#else
namespace {
constexpr int kCloseOnExec = O_CLOEXEC;
int close_file(int fd) { return ::close(fd); }
void unlink_file(const std::string& path) { ::unlink(path.c_str()); }
bool writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }
void set_mode(int fd, unsigned mode) { ::fchmod(fd, mode); }
}  // namespace
int SaveCalls::open(const char* path, int flags, unsigned mode) { return ::open(path, flags, mode); }
long SaveCalls::write(int fd, const void* data, unsigned long size) { return ::write(fd, data, size); }
int SaveCalls::fsync(int fd) { return ::fsync(fd); }
int SaveCalls::rename(const char* from, const char* to) { return std::rename(from, to); }
int SaveCalls::unlink(const char* path) { return ::unlink(path); }
#endif

IniStore::IniStore(std::string dir, std::ostream* log)
    : dir_(std::move(dir)), log_(log), calls_(std::make_shared<SaveCalls>()) {}

IniStore IniStore::in_memory() {
  IniStore s("", nullptr);
  s.memory_ = true;
  return s;
}

std::string IniStore::path_of(const std::string& file) const { return utf8_of(file_path(dir_) / file); }

void IniStore::open(const std::string& file) {
  open_file_ = file;
  dirty_ = false;
  if (memory_) {
    auto it = memory_files_.find(file);
    text_ = IniText::parse(it == memory_files_.end() ? "" : it->second);
    return;
  }
  if (auto it = unsaved_.find(file); it != unsaved_.end()) {
    text_ = IniText::parse(it->second);
    return;
  }
  text_ = read_file(path_of(file));
}

// ---------------------------------------------------------------------------
// What the store last read from or saved to the disk, kept while the file
// there is still the same one: the game opens the save file at every level
// entry, and the file is read again only when someone else has changed it.

namespace {

struct Version {
  unsigned long long device = 0, inode = 0, size = 0;
  long long changed_ns = -1;
  bool operator==(const Version&) const = default;
};

// What tells one version of a file from another without reading it (a
// rewrite in place moves the content's time; a file put over it, the inode).
std::optional<Version> version_of(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return std::nullopt;  // no inode to tell a file put over another: always read
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const long long m = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  const long long c = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return Version{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                 static_cast<unsigned long long>(st.st_size), m > c ? m : c};
#endif
}

}  // namespace

struct IniStore::Seen {
  std::string path;
  Version version;
  IniText text;
};

IniText IniStore::read_file(const std::string& path) {
  const auto version = version_of(path);
  if (version && seen_ && seen_->path == path && seen_->version == *version) return seen_->text;
  seen_.reset();
  std::ifstream in(file_path(path), std::ios::binary);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  IniText text = IniText::parse(ss.str());
  // Kept only when the file was the same before and after the reading.
  if (version && version_of(path) == version) seen_ = std::make_shared<const Seen>(Seen{path, *version, text});
  return text;
}

void IniStore::saved(const std::string& path, const IniText& text) {
  seen_.reset();
  if (const auto version = version_of(path)) seen_ = std::make_shared<const Seen>(Seen{path, *version, text});
}

double IniStore::read(const std::string& section, const std::string& key, double fallback) const {
  return text_.number(section, key).value_or(fallback);
}

std::optional<std::string> IniStore::raw(const std::string& section, const std::string& key) const {
  return text_.get(section, key);
}

void IniStore::write(const std::string& section, const std::string& key, double value) {
  text_.set(section, key, format_number(value));
  dirty_ = true;
  ++changes_;
}

void IniStore::write_text(const std::string& section, const std::string& key, const std::string& value) {
  // One line a key: a line end in the value would make another key.
  std::string one_line = value;
  std::replace_if(one_line.begin(), one_line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  if (text_.get(section, key) == one_line) return;
  text_.set(section, key, one_line);
  dirty_ = true;
  ++changes_;
}

void IniStore::close() {
  if (dirty_ && !open_file_.empty()) {
    const std::string text = text_.str();
    if (memory_) {
      memory_files_[open_file_] = text;
      memory_versions_[open_file_] = changes_;
    } else if (save(path_of(open_file_), text)) {
      unsaved_.erase(open_file_);
      saved(path_of(open_file_), text_);
      if (changed_) changed_();
    } else {
      unsaved_[open_file_] = text;
    }
  }
  dirty_ = false;
  open_file_.clear();
  text_ = IniText{};
}

long IniStore::memory_version(const std::string& file) const {
  const auto it = memory_versions_.find(file);
  return it == memory_versions_.end() ? -1 : it->second;
}

bool IniStore::exists(const std::string& file) const { return unsaved_.count(file) > 0 || stored(file); }

bool IniStore::stored(const std::string& file) const {
  if (memory_) return memory_files_.count(file) > 0;
  std::error_code ec;
  return fs::is_regular_file(file_path(path_of(file)), ec);
}

bool IniStore::remove(const std::string& file) {
  ++changes_;
  if (memory_) {
    memory_files_.erase(file);
    memory_versions_.erase(file);
    return true;
  }
  const std::string path = path_of(file);
  std::error_code ec;
  const bool there = fs::is_regular_file(file_path(path), ec);
  if (there && calls_->unlink(path.c_str()) != 0) {
    // The file, and whatever failed saves keep of it, stay as they were.
    const int err = errno;
    if (log_ && !told_delete_) *log_ << "carom: cannot delete " << path << ": " << std::strerror(err) << "; the saved progress is kept" << std::endl;
    told_delete_ = true;
    return false;
  }
  unsaved_.erase(file);
  seen_.reset();
  if (there && changed_) changed_();
  return true;
}

std::vector<std::string> IniStore::files_with(const std::string& prefix) const {
  std::vector<std::string> out;
  if (memory_) {
    for (const auto& [name, text] : memory_files_) {
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
  }
  std::error_code ec;
  for (fs::directory_iterator it(file_path(dir_), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = utf8_of(it->path().filename());
    if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

IniStore::Found IniStore::find(const std::string& file) const {
  if (memory_) return memory_files_.count(file) ? Found::file : Found::missing;
  if (unsaved_.count(file)) return Found::file;  // as read_text gives it
  std::error_code ec;
  const fs::path path = file_path(path_of(file));
  const auto st = fs::symlink_status(path, ec);
  if (ec || st.type() == fs::file_type::not_found) return Found::missing;
  return fs::is_regular_file(path, ec) ? Found::file : Found::other;
}

std::optional<std::string> IniStore::read_text(const std::string& file, size_t limit) const {
  const auto held = [&](const std::string& text) -> std::optional<std::string> {
    if (text.size() > limit) return std::nullopt;
    return text;
  };
  if (memory_) {
    const auto it = memory_files_.find(file);
    if (it == memory_files_.end()) return std::nullopt;
    return held(it->second);
  }
  if (const auto it = unsaved_.find(file); it != unsaved_.end()) return held(it->second);
  if (find(file) != Found::file) return std::nullopt;
  std::ifstream in(file_path(path_of(file)), std::ios::binary);
  if (!in) return std::nullopt;
  // Read no more than the limit allows, so that a huge file costs nothing.
  const size_t want = limit == SIZE_MAX ? SIZE_MAX : limit + 1;
  std::string text;
  char buf[1 << 14];
  while (text.size() < want) {
    in.read(buf, sizeof buf);
    if (in.gcount() <= 0) break;
    text.append(buf, static_cast<size_t>(in.gcount()));
  }
  if (in.bad() || text.size() > limit) return std::nullopt;
  return text;
}

bool IniStore::write_text(const std::string& file, const std::string& text) {
  ++changes_;
  if (memory_) {
    memory_files_[file] = text;
    memory_versions_[file] = changes_;
    return true;
  }
  if (save(path_of(file), text)) {
    unsaved_.erase(file);
    if (changed_) changed_();
    return true;
  }
  unsaved_[file] = text;
  return false;
}

std::optional<std::string> IniStore::set_aside(const std::string& file) {
  ++changes_;
  unsaved_.erase(file);
  if (memory_) {
    const auto it = memory_files_.find(file);
    if (it == memory_files_.end()) return std::nullopt;
    std::string to = file + ".damaged";
    for (int n = 2; memory_files_.count(to); ++n) to = file + ".damaged-" + std::to_string(n);
    memory_files_[to] = it->second;
    memory_files_.erase(file);
    memory_versions_[to] = changes_;
    memory_versions_.erase(file);
    return to;
  }
  std::error_code ec;
  std::string to = file + ".damaged";
  for (int n = 2; fs::exists(fs::symlink_status(file_path(path_of(to)), ec)) && n < 1000; ++n) {
    to = file + ".damaged-" + std::to_string(n);
  }
  fs::rename(file_path(path_of(file)), file_path(path_of(to)), ec);
  if (ec) return std::nullopt;
  if (changed_) changed_();
  return to;
}

void IniStore::tell(const std::string& what) {
  if (log_) *log_ << "carom: " << what << std::endl;
}

void IniStore::warn(const std::string& what) {
  if (warned_ || !log_) return;
  warned_ = true;
  *log_ << "carom: " << what << "; progress is kept in memory only" << std::endl;
}

namespace {

// The file a path names once every symbolic link on the way is followed; a
// save replaces that file and leaves the links as they are.
std::string follow_links(const std::string& path) {
  fs::path p = file_path(path);
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) break;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return utf8_of(p);
}

}  // namespace

// Writes a temporary file beside the target, flushes it to the disk, renames
// it over the target and flushes the folder, so the target is always either
// old or new. A failure names the step and the system's reason for it.
bool IniStore::save(const std::string& path, const std::string& text) {
  const std::string target = follow_links(path);
  const fs::path folder = file_path(target).parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  auto fail = [&](const std::string& step, int err) {
    warn("cannot save " + path + " (" + step + "): " + std::strerror(err));
    return false;
  };

  unsigned mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // A file the player made read-only is not to be replaced behind their back.
    if ((st.st_mode & 0222) == 0 || !writable(target)) return fail("the file is read-only", EACCES);
    mode = st.st_mode & 07777;
  }

  const std::string tmp = target + ".tmp";
  const int fd = calls_->open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kCloseOnExec, mode);
  if (fd < 0) return fail("creating " + tmp, errno);
  auto abandon = [&](const std::string& step, int err) {
    if (fd >= 0) close_file(fd);
    unlink_file(tmp);
    return fail(step, err);
  };
  set_mode(fd, mode);
  size_t done = 0;
  while (done < text.size()) {
    const long n = calls_->write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("writing " + tmp, errno);
    }
    if (n == 0) return abandon("writing " + tmp, EIO);
    done += static_cast<size_t>(n);
  }
  if (calls_->fsync(fd) != 0) return abandon("flushing " + tmp, errno);
  if (close_file(fd) != 0) {
    const int e = errno;
    unlink_file(tmp);
    return fail("closing " + tmp, e);
  }
#ifdef __EMSCRIPTEN__
  // The browser's in-memory file system keeps a file that a rename replaced
  // reachable by its name, and brings it back once the new one is deleted:
  // the old one goes first. (Nothing there can stop half way through.)
  unlink_file(target);
#endif
  if (calls_->rename(tmp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    unlink_file(tmp);
    return fail("renaming " + tmp, e);
  }
#ifndef _WIN32
  // The rename is only lasting once the folder itself reaches the disk.
  const std::string dir = folder.empty() ? "." : folder.string();
  const int dfd = calls_->open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dfd < 0) return fail("opening the folder " + dir, errno);
  if (calls_->fsync(dfd) != 0) {
    const int e = errno;
    close_file(dfd);
    return fail("flushing the folder " + dir, e);
  }
  close_file(dfd);
#endif
  return true;
}

}  // namespace carom
