#include "app/web_proof.h"

#include <emscripten.h>

#include <iostream>

namespace carom {

namespace {

// Whether the page can prove in workers: it has them, and the build names
// the workers' files.
bool page_has_workers() {
  return EM_ASM_INT({
    return typeof Worker === 'function' && typeof caromBuild === 'object' && caromBuild.files &&
           !!caromBuild.files['prove.mjs'] && !!caromBuild.files['carom-prove.js'] ? 1 : 0;
  });
}

// A text the page holds in Module.caromProof[field], or "" where it has none.
std::string page_text(const char* field) {
  const int n = EM_ASM_INT({
    const p = Module.caromProof;
    const t = p && p[UTF8ToString($0)];
    return typeof t === 'string' ? lengthBytesUTF8(t) + 1 : 0;
  }, field);
  if (n <= 0) return "";
  std::string text(static_cast<size_t>(n), '\0');
  EM_ASM({ stringToUTF8(Module.caromProof[UTF8ToString($0)], $1, $2); }, field, text.data(), n);
  text.resize(static_cast<size_t>(n - 1));
  return text;
}

}  // namespace

WorkerProver::WorkerProver(const GameData& data, int display_width, int display_height)
    : data_(data), width_(display_width), height_(display_height), frames_(data, display_width, display_height, false) {}

void WorkerProver::start(const editor::Level& level, long changes) {
  if (status().state == editor::ProofStatus::State::running) return;
  if (!page_has_workers()) {
    in_frames_ = true;
    frames_.start(level, changes);
    return;
  }
  in_frames_ = false;
  status_ = {};
  status_.state = editor::ProofStatus::State::running;
  status_.level_changes = changes;
  level_ = level;
  level_.proof.clear();
  const std::string text = editor::level_text(level_);
  // The workers' module is fetched at the first proof, never with the game.
  EM_ASM({
    const p = (Module.caromProof = ({ done: 0, text: null, error: null, started: performance.now(),
                                      abort: new AbortController() }));
    const level = UTF8ToString($0);
    import(new URL(caromBuild.files['prove.mjs'], document.baseURI).href)
      .then((m) => m.prove({ files: caromBuild.files, level, width: $1, height: $2, signal: p.abort.signal,
                             // the page's tests may shorten the time a worker has to answer
                             deadline: Module.caromProofDeadline, onProgress: (share) => { p.done = share; } }))
      .then((t) => { p.text = t; p.seconds = (performance.now() - p.started) / 1000; },
            (e) => { p.error = String((e && e.message) || e); });
  }, text.c_str(), width_, height_);
}

void WorkerProver::fall_back(const std::string& why) {
  std::cerr << "carom: the workers could not prove the level (" << why << "); it is proven here instead\n";
  in_frames_ = true;
  frames_.start(level_, status_.level_changes);
  status_ = {};
}

void WorkerProver::advance() {
  if (in_frames_) {
    const bool was_running = frames_.status().state == editor::ProofStatus::State::running;
    frames_.advance();
    const editor::ProofStatus s = frames_.status();
    // For the page's tests: a proof in the frames has ended.
    if (was_running && s.state == editor::ProofStatus::State::done) {
      EM_ASM({ Module.caromProofInFrames = $0; }, static_cast<int>(s.figures.size()));
    }
    return;
  }
  if (status_.state != editor::ProofStatus::State::running) return;
  if (const std::string why = page_text("error"); !why.empty()) {
    fall_back(why);
    return;
  }
  const std::string text = page_text("text");
  if (text.empty()) {
    status_.done = EM_ASM_DOUBLE({ return Module.caromProof ? Module.caromProof.done : 0; });
    return;
  }
  const editor::Read read = editor::read_level(text, data_.kinds);
  if (!read.level || read.level->proof.size() != proof_displays(width_, height_).size()) {
    fall_back(read.level ? "the proof came back without every display" : read.error);
    return;
  }
  status_.figures = read.level->proof;
  status_.done = 1;
  status_.state = editor::ProofStatus::State::done;
  // For the page's tests and benchmarks: the game has the workers' figures.
  EM_ASM({ Module.caromProof.taken = $0; }, static_cast<int>(status_.figures.size()));
}

void WorkerProver::stop() {
  if (in_frames_) return frames_.stop();
  if (status_.state != editor::ProofStatus::State::running) return;
  // The workers are ended at once; what they found is let go.
  EM_ASM({
    if (Module.caromProof && Module.caromProof.abort) Module.caromProof.abort.abort();
  });
  status_ = {};
}

editor::ProofStatus WorkerProver::status() const { return in_frames_ ? frames_.status() : status_; }

}  // namespace carom
