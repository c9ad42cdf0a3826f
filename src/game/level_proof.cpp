#include "game/level_proof.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace carom {

bool MadeProof::winnable() const {
  return !reports.empty() && std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r.wins > 0; });
}

namespace {

std::vector<solve::Task> made_tasks(const std::vector<solve::Display>& displays) {
  std::vector<solve::Task> tasks;
  for (const solve::Display& d : displays) tasks.push_back({solve::kMadeLevel, d});
  return tasks;
}

}  // namespace

MadeProof made_proof(const std::vector<solve::LevelReport>& reports, const solve::Options& options) {
  MadeProof p;
  p.reports = reports;
  for (const solve::LevelReport& r : reports) {
    editor::ProofFigures f;
    f.display = r.display.name();
    f.win_share = std::round(r.win_share() * 10000) / 10000;
    f.star1 = r.star1();
    f.star2 = r.star2();
    f.fastest_win = r.fastest_win;
    if (r.win) {
      f.win_angle = std::round(r.win->angle * 1000) / 1000;
      f.win_frame = r.win->frame;
      // The widest run of winning angles at any launch frame, in shots.
      f.widest_run = static_cast<int>(std::llround(r.widest_run / options.angle_step));
    }
    p.figures.push_back(f);
  }
  return p;
}

MadeProof prove_made_level(const GameData& data, const editor::Level& level,
                           const std::vector<solve::Display>& displays, const solve::Options& options,
                           const solve::Progress& progress) {
  const solve::Solver solver(data, editor::made_scene(level, ""));
  return made_proof(solver.solve(made_tasks(displays), options, progress), options);
}

SplitProof::SplitProof(const GameData& data, const editor::Level& level, const std::vector<solve::Display>& displays,
                       const solve::Options& options)
    : solver_(data, editor::made_scene(level, "")), options_(options) {
  options_.threads = 1;
  plan_ = solver_.plan(made_tasks(displays), options_);
}

solve::PartResult SplitProof::play(size_t part) const { return solver_.play_part(plan_, part, options_); }

MadeProof SplitProof::merge(const std::vector<solve::PartResult>& results) const {
  return made_proof(solve::Solver::merge(plan_, results, options_), options_);
}

std::string part_text(const solve::PartResult& r) {
  const solve::Tally& t = r.tally;
  auto at = [](size_t i) { return i == SIZE_MAX ? std::string("-") : std::to_string(i); };
  std::string s = std::to_string(t.wins) + " " + std::to_string(t.deaths) + " " + std::to_string(t.timeouts) + " " +
                  std::to_string(t.simulated) + " " + std::to_string(t.star1) + " " + std::to_string(t.star2) + " " +
                  std::to_string(t.fastest) + " " + at(t.fastest_at) + " " + at(t.star1_at) + " " + at(t.star2_at) + " ";
  for (char w : r.won) s += w ? '1' : '0';
  return s;
}

std::optional<solve::PartResult> read_part(std::string_view text) {
  std::istringstream in{std::string(text)};
  solve::PartResult r;
  solve::Tally& t = r.tally;
  auto at = [&in](size_t& i) {
    std::string w;
    if (!(in >> w)) return false;
    if (w == "-") return i = SIZE_MAX, true;
    if (w.empty() || w.size() > 12 || w.find_first_not_of("0123456789") != std::string::npos) return false;
    i = std::stoul(w);
    return true;
  };
  std::string won;
  if (!(in >> t.wins >> t.deaths >> t.timeouts >> t.simulated >> t.star1 >> t.star2 >> t.fastest) ||
      !at(t.fastest_at) || !at(t.star1_at) || !at(t.star2_at) || !(in >> won)) {
    return std::nullopt;
  }
  if (won.size() > solve::kPartShots || won.find_first_not_of("01") != std::string::npos) return std::nullopt;
  for (char c : won) r.won.push_back(c == '1');
  std::string more;
  if (in >> more) return std::nullopt;
  return r;
}

std::vector<solve::Display> proof_displays(int width, int height) {
  std::vector<solve::Display> out{{width, height}};
  for (const solve::Display& d : solve::standard_displays()) {
    if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  return out;
}

LevelProver::LevelProver(const GameData& data, int display_width, int display_height, bool threaded)
    : data_(data), displays_(proof_displays(display_width, display_height)), threaded_(threaded) {}

LevelProver::~LevelProver() {
  // A window closed while a proof runs does not wait for the proof.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void LevelProver::stop() {
  stop_ = true;
  std::lock_guard<std::mutex> lock(m_);
  // The worker, when there is one, ends at its next shot and finds the proof given up.
  if (status_.state == editor::ProofStatus::State::running) status_ = {};
}

void LevelProver::start(const editor::Level& level, long changes) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (status_.state == editor::ProofStatus::State::running) return;
    status_ = {};
    status_.state = editor::ProofStatus::State::running;
    status_.level_changes = changes;
  }
  done_ = 0;
  if (worker_.joinable()) worker_.join();  // a proof given up ends within a shot
  stop_ = false;
  shots_ = 0;
  if (threaded_) {
    working_ = true;
    worker_ = std::thread([this, level] {
      run(level);
      working_ = false;
    });
  } else {
    pending_ = level;
  }
}

void LevelProver::advance() {
  if (threaded_) return;
  std::lock_guard<std::mutex> lock(m_);
  if (status_.state != editor::ProofStatus::State::running) return;
  solve::Options o;
  o.threads = 1;
  const size_t next = status_.figures.size();
  const MadeProof p = prove_made_level(data_, pending_, {displays_[next]}, o);
  status_.figures.push_back(p.figures.front());
  done_ = static_cast<double>(status_.figures.size()) / static_cast<double>(displays_.size());
  if (status_.figures.size() == displays_.size()) {
    status_.done = 1;
    status_.state = editor::ProofStatus::State::done;
  }
}

void LevelProver::run(editor::Level level) {
  solve::Options o;
  // The main loop keeps a core of its own.
  o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() - 1));
  o.stop = &stop_;
  const MadeProof p = prove_made_level(data_, level, displays_, o, [this](long done, long total, const solve::Task&) {
    done_ = static_cast<double>(done) / static_cast<double>(std::max(1L, total));
    shots_ = done;
  });
  std::lock_guard<std::mutex> lock(m_);
  if (stop_) return;  // given up: stop() has set the status back
  status_.figures = p.figures;
  status_.done = 1;
  status_.state = editor::ProofStatus::State::done;
}

editor::ProofStatus LevelProver::status() const {
  std::lock_guard<std::mutex> lock(m_);
  editor::ProofStatus s = status_;
  if (s.state == editor::ProofStatus::State::running) s.done = done_;
  return s;
}

}  // namespace carom
