// The editor's Prove in a browser worker: the solver alone, on the game's
// own data (its tables and scenes, built in), without drawing or sound. The
// page starts a few of these workers (web/prove.mjs); each is handed the
// level, makes the same plan of parts, plays the parts it is given one at a
// time, and one of them merges every part's result into the proof's
// figures, which go back to the game as the level's text.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/level_file.h"
#include "game/data.h"
#include "game/level_proof.h"

using namespace carom;

namespace {

std::unique_ptr<GameData> g_data;
std::unique_ptr<SplitProof> g_proof;
std::string g_answer;  // what the last call gives the page

const char* answer(std::string text) {
  g_answer = std::move(text);
  return g_answer.c_str();
}

}  // namespace

// Reads the level and makes the plan for the player's display and the four
// shapes: "parts N" (then each part's shot count), or "error: why".
extern "C" EMSCRIPTEN_KEEPALIVE const char* carom_prove_plan(const char* level_text, int width, int height) {
  g_proof.reset();
  if (!g_data) {
    g_data = GameData::load_or_say("/assets", "", "carom-prove", std::cerr);
    if (!g_data) return answer("error: the game's data is damaged");
  }
  const editor::Read read = editor::read_level(level_text, g_data->kinds);
  if (!read.level) return answer("error: " + read.error);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return answer("error: no such display");
  g_proof = std::make_unique<SplitProof>(*g_data, *read.level, proof_displays(width, height), solve::Options{});
  std::string out = "parts " + std::to_string(g_proof->plan().parts.size());
  for (const solve::Plan::Part& p : g_proof->plan().parts) out += " " + std::to_string(p.end - p.begin);
  return answer(out);
}

// Plays one part of the plan: its result as text (game/level_proof.h), or
// "error: why".
extern "C" EMSCRIPTEN_KEEPALIVE const char* carom_prove_part(int part) {
  if (!g_proof || part < 0 || static_cast<size_t>(part) >= g_proof->plan().parts.size()) {
    return answer("error: no such part");
  }
  return answer(part_text(g_proof->play(static_cast<size_t>(part))));
}

// Merges the parts' results, one a line in the plan's order, into the
// level's text with its proof in the header; or "error: why".
extern "C" EMSCRIPTEN_KEEPALIVE const char* carom_prove_merge(const char* results, const char* level_text) {
  if (!g_proof) return answer("error: no plan");
  std::vector<solve::PartResult> parts;
  const std::string all(results);
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    const auto r = read_part(std::string_view(all).substr(at, end - at));
    if (!r) return answer("error: part " + std::to_string(parts.size()) + " came back damaged");
    parts.push_back(*r);
    at = end + 1;
  }
  const editor::Read read = editor::read_level(level_text, g_data->kinds);
  if (!read.level) return answer("error: " + read.error);
  try {
    editor::Level level = *read.level;
    level.proof = g_proof->merge(parts).figures;
    return answer(editor::level_text(level));
  } catch (const std::exception& e) {  // results that do not fit the plan
    return answer(std::string("error: ") + e.what());
  }
}
