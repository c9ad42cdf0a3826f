/*
 * Keeps the level records as a table that is read from the store, changed and written back whole
 * on each update, with nothing cached between calls. A launch notes its frame and angle in the
 * world's visit state and counts a shot. A later win reads that state to work out the flight and
 * the attempts, so note_launch must run before note_win. The text form ends with a count of its
 * levels, and parse refuses a file without it. Load then sets the damaged file aside and begins an
 * empty table.
 */
#include "progress/records.h"

#include <sstream>

#include "progress/progress.h"
#include "runtime/world.h"

namespace carom::records {

namespace {

constexpr const char* kHeader = "carom-records 1";
constexpr int kFields = 7;  // the level's number, then its six records
// Fits in an int, so parse can narrow each checked long without losing digits.
constexpr long kMost = 100'000'000;

bool number(const std::string& s, long& out) {
  // Nine digits at most keeps std::stol within range even where long has 32 bits, so it cannot
  // throw. Signs and spaces are refused by the digit check.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  out = std::stol(s);
  return out <= kMost;
}

}  // namespace

std::string to_text(const Table& t) {
  std::ostringstream o;
  o << kHeader << "\n# level wins tries fewest first-try flight both-stars\n";
  int lines = 0;
  for (int n = 1; n <= kLevels; ++n) {
    const LevelRecord& r = t[static_cast<size_t>(n)];
    // Levels still at their defaults are left out; parse gives them back as defaults because its
    // table starts that way.
    if (r == LevelRecord{}) continue;
    o << "level " << n << ' ' << r.wins << ' ' << r.tries << ' ' << r.fewest << ' ' << (r.first_try ? 1 : 0) << ' '
      << r.flight << ' ' << (r.both_stars ? 1 : 0) << "\n";
    ++lines;
  }
  // The count of level lines ends the file: a file cut short lacks it.
  o << "end " << lines << "\n";
  return o.str();
}

std::optional<Table> parse(const std::string& text, std::string& why) {
  auto fail = [&](std::string w) {
    why = std::move(w);
    return std::nullopt;
  };
  if (text.empty()) return fail("it is empty");
  if (text.find('\0') != std::string::npos) return fail("it is not text");
  Table t{};
  std::istringstream in(text);
  std::string line;
  int line_no = 0, levels = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++line_no;
    // Accepts a file whose lines end in CR LF, since getline removes just the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string at = "line " + std::to_string(line_no) + ": ";
    if (line_no == 1) {
      if (line != kHeader) return fail(at + "it does not begin as a records file");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    // Blank lines and # comments were skipped above, so they may still follow the end line; other
    // text may not.
    if (ended) return fail(at + "there is more after its end");
    std::istringstream words(line);
    std::string word;
    words >> word;
    std::vector<std::string> values;
    for (std::string v; words >> v;) values.push_back(v);
    if (word == "end") {
      long n = 0;
      // The count must equal the level lines read so far: after two of them, only "end 2" is
      // accepted. A file that lost a line in the middle is caught here.
      if (values.size() != 1 || !number(values[0], n) || n != levels) return fail(at + "its end does not match its levels");
      ended = true;
      continue;
    }
    if (word != "level" || values.size() != kFields) return fail(at + "it is not a level's records");
    // The order is that of to_text. "level 12 3 5 1 1 233 0" gives level 12 with 3 wins, 5 tries,
    // fewest 1, first_try true, flight 233 and both_stars false.
    long v[kFields];
    for (int i = 0; i < kFields; ++i) {
      if (!number(values[static_cast<size_t>(i)], v[i])) return fail(at + "a record is not a whole number");
    }
    // Must come before the table is indexed below, as v[0] is the index.
    if (v[0] < 1 || v[0] > kLevels) return fail(at + "there is no level " + values[0]);
    if (v[4] > 1 || v[6] > 1) return fail(at + "a mark is neither 0 nor 1");
    LevelRecord& r = t[static_cast<size_t>(v[0])];
    if (r != LevelRecord{}) return fail(at + "level " + values[0] + " comes twice");
    r = {static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]), v[4] == 1,
         static_cast<int>(v[5]), v[6] == 1};
    ++levels;
  }
  if (!ended) return fail("it is cut short");
  return t;
}

Table load(IniStore& store) {
  const IniStore::Found found = store.find(kFile);
  if (found == IniStore::Found::missing) return {};
  // This reason stands when the name is found but is not a file; otherwise the read or parse below
  // replaces it.
  std::string why = "it is not a file";
  if (found == IniStore::Found::file) {
    const auto text = store.read_text(kFile);
    if (!text) {
      why = "it cannot be read";
    } else if (auto t = parse(*text, why)) {
      return *t;
    }
  }
  // Done before the save at the end, which writes a new file under the same name.
  const auto aside = store.set_aside(kFile);
  store.tell("the records file " + store.path_of(kFile) + " is damaged (" + why + "); " +
             (aside ? "it is kept as " + store.path_of(*aside) : std::string("it cannot be moved aside")) +
             ", and new records begin; the progress saved is left as it was");
  // The new file, or, where the old one cannot be moved, new records in memory.
  save(store, {});
  return {};
}

void save(IniStore& store, const Table& t) { store.write_text(kFile, to_text(t)); }

std::string replay_file(int level, bool best) {
  return "replays/level" + std::to_string(level) + (best ? "-best" : "") + ".txt";
}

std::optional<Replay> load_replay(IniStore& store, int level, bool best) {
  const auto text = store.read_text(replay_file(level, best));
  if (!text) return std::nullopt;
  ReplayError e;
  auto r = parse_replay(*text, e);
  // The level inside the text must match the one in the file name, so a replay copied under
  // another level's name is not returned.
  if (!r || r->level != level) return std::nullopt;
  return r;
}

void erase(IniStore& store) {
  store.remove(kFile);
  for (int n = 1; n <= kLevels; ++n) {
    for (bool best : {false, true}) {
      if (store.find(replay_file(n, best)) == IniStore::Found::file) store.remove(replay_file(n, best));
    }
  }
}

void note_launch(World& w, double angle) {
  // Set before the early return, so a watched replay also notes its launch. The star count
  // restarts with each shot, which is what lets note_win tell that one shot took both.
  w.visit.launched = w.frame();
  w.visit.angle = angle;
  w.visit.stars_taken = 0;
  const auto level = progress::level_number(w.scene_name());
  if (!level || w.visit.watch.on) return;
  // Counted even when records are switched off; only the table is left alone then.
  ++w.visit.shots;
  if (!w.settings.keep_records) return;
  Table t = load(w.ini());
  LevelRecord& r = t[static_cast<size_t>(*level)];
  if (r.wins == 0) {
    ++r.tries;
    save(w.ini(), t);
  }
}

void note_win(World& w) {
  w.visit.fallen = Fallen::none;
  const auto level = progress::level_number(w.scene_name());
  // A negative launch frame means no shot to measure, so there is no flight to record.
  if (!level || w.visit.watch.on || w.visit.launched < 0) return;
  const int shots = w.visit.shots;
  const long flight = w.frame() - w.visit.launched;
  w.visit.shots = 0;  // the next win counts its own attempts
  if (!w.settings.keep_records) return;

  Table t = load(w.ini());
  LevelRecord& r = t[static_cast<size_t>(*level)];
  // What fell is judged against the old record, before the lines below change it. With 2 wins,
  // fewest 3, flight 240 and no first try yet, a win by one shot in 233 frames gives 1 | 2 | 4 =
  // 7. A first win can only set first_try, having no earlier numbers to beat.
  int fallen = Fallen::none;
  if (shots == 1 && !r.first_try) fallen |= Fallen::first_try;
  if (r.wins > 0 && shots < r.fewest) fallen |= Fallen::fewest;
  if (r.wins > 0 && flight < r.flight) fallen |= Fallen::flight;
  // An equal flight also counts here, so the best replay becomes the newer one although no record
  // fell. It must be worked out before r.flight is updated.
  const bool best = r.wins == 0 || flight <= r.flight;
  if (r.wins == 0 || shots < r.fewest) r.fewest = shots;
  if (r.wins == 0 || flight < r.flight) r.flight = static_cast<int>(flight);
  if (shots == 1) r.first_try = true;
  if (w.visit.stars_taken >= 2) r.both_stars = true;
  ++r.wins;
  save(w.ini(), t);
  w.visit.fallen = fallen;

  Replay replay;
  replay.version = w.settings.version;
  replay.level = *level;
  replay.display_width = w.system().display_width();
  replay.display_height = w.system().display_height();
  replay.angle = w.visit.angle;
  // Counted from the level's entry, not from the world's first frame, so the shot can be repeated
  // in a later entry.
  replay.frame = w.visit.launched - w.visit.entered;
  replay.flight = flight;
  const std::string text = replay_text(replay);
  w.ini().write_text(replay_file(*level, false), text);
  if (best) w.ini().write_text(replay_file(*level, true), text);
}

void watch(World& w, const Replay& r, const std::string& note) {
  // Replaces the whole earlier request; the scene is not changed here.
  w.visit.watch = {r.level, false, r.angle, r.frame, note};
}

int stars_taken(const World& w) {
  int n = 0;
  for (int level = 1; level <= kLevels; ++level) {
    for (int m = 1; m <= 2; ++m) n += w.flags.collectible(level, m) == 1 ? 1 : 0;
  }
  return n;
}

}  // namespace carom::records
