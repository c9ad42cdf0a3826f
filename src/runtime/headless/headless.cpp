/*
 * Simulates the phone advertising service: operations update a little banner and interstitial
 * state and append a frame-stamped call, held until take_calls() collects it.
 */
#include "runtime/headless/headless.h"

#include <algorithm>
#include <limits>

#include "runtime/ini.h"

namespace carom::headless {

void SimulatedAds::record(const std::string& op, std::vector<std::string> args, std::vector<double> numbers) {
  calls_.push_back({clock_(), op, std::move(args), std::move(numbers)});
}

void SimulatedAds::init(const std::string& id) { record("init", {id}, {}); }

void SimulatedAds::add_banner(const std::string& id, int size_code, double x, double y) {
  has_banner_ = true;
  x_ = x;
  y_ = y;
  record("add_banner", {id}, {static_cast<double>(size_code), x, y});
}

void SimulatedAds::move_banner(double x, double y) {
  // Before any banner exists the position stays put, though the requested move is still recorded.
  if (has_banner_) {
    x_ = x;
    y_ = y;
  }
  record("move_banner", {}, {x, y});
}

void SimulatedAds::load_interstitial() {
  loaded_ = true;
  record("load_interstitial", {}, {});
}

void SimulatedAds::show_interstitial() {
  // With none loaded nothing is shown; a shown one is used up.
  if (loaded_) {
    ++shown_;
    loaded_ = false;
  }
  // Recorded even when nothing was loaded: load, show, show logs two shows but leaves shown_ one
  // higher.
  record("show_interstitial", {}, {});
}

std::vector<AdCall> SimulatedAds::take_calls() {
  std::vector<AdCall> out;
  // The swap also empties the log, so the next take returns only later calls.
  out.swap(calls_);
  return out;
}

}  // namespace carom::headless
