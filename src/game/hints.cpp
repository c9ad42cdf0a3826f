/*
 * Reads shipped hints, orders the shots worth trying on a display, and proves one by playing it in
 * a headless game. A request marks its level pending, then prove() walks the candidates until
 * shot_wins() accepts one, and the answer is stored by level. mutex_ guards the answers and the
 * list of threads; the proofs themselves run without it, each in a game of its own over the shared
 * data.
 */
#include "game/hints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/headless_game.h"
#include "level/aiming.h"
#include "level/kinds.h"
#include "runtime/json_file.h"
#include "runtime/plain_json.h"
#include "shell/scenes.h"

namespace carom {

namespace {

// A hint's checks: false where the general reader names a fault.
bool hint_fits(const ShippedHint& s) {
  // The same limits as parse_hints() sets, so that a hint refused here goes on to the parser that
  // can name the fault.
  return s.level >= 1 && s.level <= kLevels && s.width > 0 && s.height > 0 && s.shot.frame >= 0 &&
         std::isfinite(s.shot.angle);
}

}  // namespace

std::optional<std::vector<ShippedHint>> read_plain_hints(const std::string& text) {
  plain::Reader r(text);
  std::vector<ShippedHint> out;
  std::string key;
  if (!r.take('{') || !r.string(key) || key != "hints" || !r.take(':') || !r.take('[')) return std::nullopt;
  if (!r.next_is(']')) {
    do {
      // One bit a field: kAll is 1 + 2 + 4 + 8 + 16 = 31, so a hint lacking any of the five is
      // declined.
      enum : unsigned { kLevel = 1, kWidth = 2, kHeight = 4, kFrame = 8, kAngle = 16, kAll = 31 };
      plain::Fields seen;
      ShippedHint& h = out.emplace_back();
      const bool read = r.object(key, [&](const std::string& k) {
        if (k == "level") return seen.once(kLevel) && r.whole(h.level);
        if (k == "width") return seen.once(kWidth) && r.whole(h.width);
        if (k == "height") return seen.once(kHeight) && r.whole(h.height);
        if (k == "frame") return seen.once(kFrame) && r.whole(h.shot.frame);
        if (k == "angle") return seen.once(kAngle) && r.number(h.shot.angle);
        double ignored = 0;  // what the solver notes beside the shot
        // An unknown key is passed over only when its value is a number; anything else makes the
        // quick reader decline the whole file.
        return r.number(ignored);
      });
      if (!read || !seen.has(kAll) || !hint_fits(h)) return std::nullopt;
    } while (r.take(','));
  }
  if (!r.take(']') || !r.take('}') || !r.at_end()) return std::nullopt;
  return out;
}

std::vector<ShippedHint> parse_hints(const std::string& text, const std::string& file) {
  const nlohmann::json j = parse_json_text(text, file);
  // Throws, so the code after each check can rely on what was checked.
  auto fail = [&](const std::string& what) { throw AssetError(file + ": " + what); };
  if (!j.is_object() || !j.contains("hints") || !j["hints"].is_array()) fail("no \"hints\" list");
  std::vector<ShippedHint> out;
  for (size_t i = 0; i < j["hints"].size(); ++i) {
    const nlohmann::json& h = j["hints"][i];
    const std::string at = "hint " + std::to_string(i) + ": ";
    if (!h.is_object()) fail(at + "not an object");
    for (const char* key : {"level", "width", "height", "frame"}) {
      if (!h.contains(key) || !h[key].is_number_integer()) fail(at + "\"" + key + "\" is not a whole number");
    }
    if (!h.contains("angle") || !h["angle"].is_number()) fail(at + "\"angle\" is not a number");
    ShippedHint s;
    s.level = h["level"].get<int>();
    s.width = h["width"].get<int>();
    s.height = h["height"].get<int>();
    s.shot = {h["angle"].get<double>(), h["frame"].get<int>()};
    if (s.level < 1 || s.level > kLevels) fail(at + "no level " + std::to_string(s.level));
    if (s.width <= 0 || s.height <= 0) fail(at + "the display has no size");
    if (s.shot.frame < 0 || !std::isfinite(s.shot.angle)) fail(at + "the shot is out of range");
    out.push_back(s);
  }
  return out;
}

std::vector<ShippedHint> load_hints(const std::string& file) {
  const std::string text = read_text_file(file);
  if (auto quick = read_plain_hints(text)) return std::move(*quick);
  return parse_hints(text, file);
}

// Starts the level in a new game, waits out the shot's launch frame, releases the ball and watches
// the flight. A level without a scene, a refused release and a flight longer than max_flight all
// count as not won.
bool shot_wins(const GameData& data, const ProofSetting& setting, int level, const View& view, const HintShot& shot,
               int max_flight) {
  HeadlessOptions o;
  o.os = setting.os;
  o.display_width = setting.display_width;
  o.display_height = setting.display_height;
  o.record_texts = false;
  HeadlessGame game(data, o);
  World& w = game.world();
  const int scene = w.scene_position(level_scene(level));
  if (scene < 0) return false;
  w.set_scene_view(scene, view);
  w.start(scene);
  game.step(shot.frame);
  if (!release_toward(w, shot.angle)) return false;
  for (int f = 0; f < max_flight; ++f) {
    w.step();
    // The win is looked for first, so a frame that both shows the menu and lacks the ball still
    // counts as won.
    if (w.exists(kinds::LevelCompleteMenu)) return true;
    if (!w.exists(kinds::ball) || w.scene_name() != level_scene(level)) return false;
  }
  return false;
}

std::vector<HintShot> hint_candidates(const std::vector<ShippedHint>& hints, int level, int display_width,
                                      int display_height, double spread) {
  std::vector<const ShippedHint*> mine;
  for (const ShippedHint& h : hints) {
    if (h.level == level) mine.push_back(&h);
  }
  const double shape = static_cast<double>(display_width) / display_height;
  // The logarithm makes wide and tall differ alike: from a square display, 2:1 and 1:2 are both
  // about 0.69 away. Equal distances keep the file's order through the stable sort.
  auto distance = [&](const ShippedHint* h) { return std::abs(std::log(static_cast<double>(h->width) / h->height / shape)); };
  std::stable_sort(mine.begin(), mine.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
  std::vector<HintShot> out;
  auto add = [&](HintShot s) {
    // In whole tenths of a degree, 0 to 359.9.
    const long tenths = ((std::lround(s.angle * 10) % 3600) + 3600) % 3600;
    // The double remainder brings negative angles into range: -0.3 gives -3, then 3597, so 359.7.
    // Rounding first also lets equal shots be found as duplicates below.
    s.angle = static_cast<double>(tenths) / 10;
    for (const HintShot& o : out) {
      if (o.frame == s.frame && std::abs(o.angle - s.angle) < 1e-9) return;
    }
    out.push_back(s);
  };
  for (const ShippedHint* h : mine) add(h->shot);
  // A spread of 3.0 gives 30 steps, so up to 60 further shots for each shipped one, nearest angles
  // first.
  const int steps = static_cast<int>(std::lround(spread * 10));
  for (const ShippedHint* h : mine) {
    for (int k = 1; k <= steps; ++k) {
      add({h->shot.angle + k / 10.0, h->shot.frame});
      add({h->shot.angle - k / 10.0, h->shot.frame});
    }
  }
  return out;
}

HintProver::HintProver(const GameData& data, ProofSetting setting, bool threaded)
    : data_(data), setting_(setting), threaded_(threaded) {}

HintProver::~HintProver() {
  // Raised before the wait, so each worker stops after the shot it is playing instead of trying
  // all its candidates.
  stopping_ = true;
  finish();
}

void HintProver::finish() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(mutex_);
    // The threads are taken out under the lock but joined without it: a worker needs the mutex to
    // store its answer, and joining while holding it would deadlock.
    running.swap(workers_);
  }
  for (auto& t : running) t.join();
}

HintProver::Answer HintProver::prove(int level, const View& view) const {
  for (const HintShot& s : hint_candidates(data_.hints, level, setting_.display_width, setting_.display_height)) {
    if (stopping_) break;
    if (shot_wins(data_, setting_, level, view, s)) return {State::proven, s};
  }
  return {State::unproven, {}};
}

void HintProver::request(int level, const View& view) {
  {
    std::lock_guard lock(mutex_);
    Answer& a = answers_[level];
    // A level is proven once: later requests change nothing, even with another view or after an
    // unproven answer.
    if (a.state != State::none) return;
    a.state = State::pending;
  }
  // Level and view are captured by value, since a threaded proof outlives the call.
  auto work = [this, level, view] {
    const Answer a = prove(level, view);
    std::lock_guard lock(mutex_);
    answers_[level] = a;
  };
  if (!threaded_) {
    // Runs after the lock above is released, because work() takes the same mutex, which is not
    // recursive.
    work();
    return;
  }
  std::lock_guard lock(mutex_);
  workers_.emplace_back(work);
}

HintService::State HintProver::state(int level) const {
  std::lock_guard lock(mutex_);
  const auto it = answers_.find(level);
  return it == answers_.end() ? State::none : it->second.state;
}

HintShot HintProver::shot(int level) const {
  std::lock_guard lock(mutex_);
  const auto it = answers_.find(level);
  // Gives a default shot unless the level's state is proven, so state() is to be asked first.
  return it == answers_.end() ? HintShot{} : it->second.shot;
}

}  // namespace carom
