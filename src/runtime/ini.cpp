#include "runtime/ini.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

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

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

IniText IniText::parse(const std::string& text) {
  IniText t;
  std::istringstream in(text);
  std::string raw, section;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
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
  std::string out;
  for (const auto& l : lines_) {
    out += l.key.empty() ? l.raw : l.key + "=" + l.value;
    out += '\n';
  }
  return out;
}

std::optional<std::string> IniText::get(const std::string& section, const std::string& key) const {
  // The last of repeated keys wins, as a later write would.
  std::optional<std::string> found;
  for (const auto& l : lines_) {
    if (!l.key.empty() && l.section == section && l.key == key) found = l.value;
  }
  return found;
}

std::optional<double> IniText::number(const std::string& section, const std::string& key) const {
  const auto v = get(section, key);
  if (!v || v->empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double d = std::strtod(v->c_str(), &end);
  if (end == v->c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(d)) return std::nullopt;
  return d;
}

void IniText::set(const std::string& section, const std::string& key, const std::string& value) {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (!it->key.empty() && it->section == section && it->key == key) {
      it->value = value;
      return;
    }
  }
  // A new key goes at the end of its section; a new section at the end.
  size_t insert_at = lines_.size();
  bool have_section = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].section == section) {
      const std::string s = trim(lines_[i].raw);
      if (lines_[i].key.empty() && !s.empty() && s.front() == '[') have_section = true;
      if (have_section && (!lines_[i].key.empty() || !s.empty())) insert_at = i + 1;
    }
  }
  if (!have_section) {
    lines_.push_back({"[" + section + "]", section, "", ""});
    insert_at = lines_.size();
  }
  lines_.insert(lines_.begin() + static_cast<long>(insert_at), Line{"", section, key, value});
}

std::vector<std::pair<std::string, std::string>> IniText::keys(const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& l : lines_) {
    if (l.key.empty() || l.section != section) continue;
    bool replaced = false;
    for (auto& kv : out) {
      if (kv.first == l.key) {
        kv.second = l.value;
        replaced = true;
      }
    }
    if (!replaced) out.emplace_back(l.key, l.value);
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

IniStore::IniStore(std::string dir, std::ostream* log) : dir_(std::move(dir)), log_(log) {}

IniStore IniStore::in_memory() {
  IniStore s("", nullptr);
  s.memory_ = true;
  return s;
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

std::string IniStore::path_of(const std::string& file) const { return utf8_of(file_path(dir_) / file); }

void IniStore::open(const std::string& file) {
  open_file_ = file;
  dirty_ = false;
  if (memory_) {
    auto it = memory_files_.find(file);
    text_ = IniText::parse(it == memory_files_.end() ? "" : it->second);
    return;
  }
  std::ifstream in(file_path(path_of(file)), std::ios::binary);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  text_ = IniText::parse(ss.str());
}

double IniStore::read(const std::string& section, const std::string& key, double fallback) const {
  return text_.number(section, key).value_or(fallback);
}

void IniStore::write(const std::string& section, const std::string& key, double value) {
  text_.set(section, key, format_number(value));
  dirty_ = true;
}

void IniStore::close() {
  if (dirty_ && !open_file_.empty()) {
    if (memory_) {
      memory_files_[open_file_] = text_.str();
    } else {
      save(path_of(open_file_), text_.str());
    }
  }
  dirty_ = false;
  open_file_.clear();
  text_ = IniText{};
}

bool IniStore::exists(const std::string& file) const {
  if (memory_) return memory_files_.count(file) > 0;
  std::error_code ec;
  return fs::is_regular_file(file_path(path_of(file)), ec);
}

void IniStore::remove(const std::string& file) {
  if (memory_) {
    memory_files_.erase(file);
    return;
  }
  std::error_code ec;
  if (fs::is_regular_file(file_path(path_of(file)), ec)) {
    fs::remove(file_path(path_of(file)), ec);
    if (ec) warn("cannot delete " + path_of(file) + ": " + ec.message());
  }
}

void IniStore::warn(const std::string& what) {
  if (warned_ || !log_) return;
  warned_ = true;
  *log_ << "carom: " << what << "; progress is kept in memory only" << std::endl;
}

#ifdef _WIN32
namespace {
int open_new(const std::string& path) {
  return ::_wopen(file_path(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int write_some(int fd, const char* data, size_t n) { return ::_write(fd, data, static_cast<unsigned>(n)); }
int flush_to_disk(int fd) { return ::_commit(fd); }
int close_file(int fd) { return ::_close(fd); }
void unlink_file(const std::string& path) { ::_wunlink(file_path(path).c_str()); }
// Windows' rename refuses an existing target; this replaces it.
bool replace_file(const std::string& from, const std::string& to) {
  if (MoveFileExW(file_path(from).c_str(), file_path(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  errno = EACCES;
  return false;
}
}  // namespace
#else
namespace {
int open_new(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }
ssize_t write_some(int fd, const char* data, size_t n) { return ::write(fd, data, n); }
int flush_to_disk(int fd) { return ::fsync(fd); }
int close_file(int fd) { return ::close(fd); }
void unlink_file(const std::string& path) { ::unlink(path.c_str()); }
bool replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
}  // namespace
#endif

// Writes a temporary file beside the target, flushes it to the disk and
// renames it over the target, so the target is always either old or new.
bool IniStore::save(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file_path(path).parent_path(), ec);
  const std::string tmp = path + ".tmp";
  const int fd = open_new(tmp);
  if (fd < 0) {
    warn("cannot save " + path + ": " + std::strerror(errno));
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const auto n = write_some(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  const int saved_errno = errno;
  if (ok && flush_to_disk(fd) != 0) ok = false;
  close_file(fd);
  if (!ok) {
    unlink_file(tmp);
    warn("cannot save " + path + ": " + std::strerror(saved_errno ? saved_errno : EIO));
    return false;
  }
  if (!replace_file(tmp, path)) {
    const int e = errno;
    unlink_file(tmp);
    warn("cannot save " + path + ": " + std::strerror(e));
    return false;
  }
  return true;
}

}  // namespace carom
