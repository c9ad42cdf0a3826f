// Runs the real carom binary with a runner script and collects what it said.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace carom::test {

struct RunResult {
  int status = -1;
  std::string out, err;
  // The dumps printed, in order.
  std::vector<nlohmann::json> dumps() const {
    std::vector<nlohmann::json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] == '{') v.push_back(nlohmann::json::parse(line));
    }
    return v;
  }
};

// The first instance of a kind in a dump, or nullptr.
inline const nlohmann::json* first_of(const nlohmann::json& dump, const std::string& kind) {
  for (const nlohmann::json& in : dump["instances"]) {
    if (in["kind"] == kind) return &in;
  }
  return nullptr;
}

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// `args` are passed as they are (quote them yourself); the script goes to a file.
// `binary`: the game's binary, or the runner built alone.
inline RunResult run_carom(const std::string& args, const std::string& script, const TempDir& scratch,
                           const std::string& binary = CAROM_BINARY) {
  const auto script_file = scratch.path() / "script.txt";
  const auto out_file = scratch.path() / "out.txt";
  const auto err_file = scratch.path() / "err.txt";
  std::ofstream(script_file) << script;
  const std::string cmd = binary + " --headless " + args + " --script '" + script_file.string() +
                          "' >'" + out_file.string() + "' 2>'" + err_file.string() + "' </dev/null";
  RunResult r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(out_file);
  r.err = slurp(err_file);
  return r;
}

}  // namespace carom::test
