#include "game/level_proof.h"

#include <algorithm>
#include <cmath>

namespace carom {

bool MadeProof::winnable() const {
  return !reports.empty() && std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r.wins > 0; });
}

namespace {

// The widest run of winning angles at any launch frame, as the hints count it.
int widest_run(const solve::Solver& solver, const solve::Display& d, bool moving, const solve::Options& o) {
  const int frames = moving ? std::max(1, o.frame_span / std::max(1, o.frame_step)) : 1;
  size_t widest = 0;
  for (int f = 0; f < frames; ++f) {
    widest = std::max(widest, solve::widest_win_run(solver.sweep(solve::kMadeLevel, d, f * o.frame_step, o)).second);
  }
  return static_cast<int>(widest);
}

}  // namespace

MadeProof prove_made_level(const GameData& data, const editor::Level& level,
                           const std::vector<solve::Display>& displays, const solve::Options& options,
                           const solve::Progress& progress) {
  const solve::Solver solver(data, editor::made_scene(level, ""));
  std::vector<solve::Task> tasks;
  for (const solve::Display& d : displays) tasks.push_back({solve::kMadeLevel, d});
  MadeProof p;
  p.reports = solver.solve(tasks, options, progress);
  for (const solve::LevelReport& r : p.reports) {
    editor::ProofFigures f;
    f.display = r.display.name();
    f.win_share = std::round(r.win_share() * 10000) / 10000;
    f.star1 = r.star1();
    f.star2 = r.star2();
    f.fastest_win = r.fastest_win;
    if (r.win) {
      f.win_angle = std::round(r.win->angle * 1000) / 1000;
      f.win_frame = r.win->frame;
      f.widest_run = widest_run(solver, r.display, r.moving, options);
    }
    p.figures.push_back(f);
  }
  return p;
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
    // The sweeps for the widest runs come after the shots: the shots are nine tenths of the bar.
    done_ = 0.9 * static_cast<double>(done) / static_cast<double>(std::max(1L, total));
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
