// Runs the built carom binary with a script and collects what it says.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace carom::test {

struct CaromRun {
  int status = -1;
  std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a shell command and gives what it printed.
inline std::string output_of(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// `args` are added to the command line as they are (already quoted).
inline CaromRun run_carom(const std::string& args, const std::string& script) {
  namespace fs = std::filesystem;
  static int count = 0;
  const fs::path dir = fs::temp_directory_path() / ("carom-run-" + std::to_string(getpid()) + "-" + std::to_string(++count));
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  const std::string cmd = std::string("'") + CAROM_BINARY + "' " + args + " --script '" + (dir / "script.txt").string() +
                          "' --data-dir '" + (dir / "data").string() + "' > '" + (dir / "out").string() + "' 2> '" +
                          (dir / "err").string() + "'";
  CaromRun r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  fs::remove_all(dir);
  return r;
}

// Runs a carom binary without a script; `prefix` goes before it (env …).
inline CaromRun run_carom_at(const std::filesystem::path& binary, const std::string& args,
                             const std::string& prefix = "") {
  namespace fs = std::filesystem;
  const fs::path err = fs::temp_directory_path() / ("carom-run-" + std::to_string(getpid()) + ".err");
  const std::string cmd = prefix + " '" + binary.string() + "' " + args + " > /dev/null 2> '" + err.string() + "'";
  CaromRun r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = slurp(err);
  fs::remove(err);
  return r;
}

}  // namespace carom::test
