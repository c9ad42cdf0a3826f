// Where the phone's own advertising library plugs in. An Android front end
// fills a NativeAdBridge with the calls of its binding to the library (the
// banner and the interstitial live on the phone's side) and hands a
// NativeAdService to the world as its AdService. Desktop and iOS builds use
// the service that does nothing (NullAds); the headless runner simulates one
// under --os android.
#pragma once

#include <functional>
#include <string>

#include "runtime/platform.h"

namespace carom::ads {

// The phone's side of the service. A call that is not bound does nothing; an
// unbound size reads as 0.
struct NativeAdBridge {
  std::function<void(const std::string& id)> init;
  std::function<void(const std::string& id, int size_code, double x, double y)> add_banner;
  std::function<void(double x, double y)> move_banner;
  std::function<double()> banner_width;
  std::function<double()> banner_height;
  std::function<void()> load_interstitial;  // fetches in the background
  std::function<void()> show_interstitial;  // shows the one loaded, if any
};

class NativeAdService final : public AdService {
 public:
  explicit NativeAdService(NativeAdBridge bridge) : bridge_(std::move(bridge)) {}
  void init(const std::string& id) override {
    if (bridge_.init) bridge_.init(id);
  }
  void add_banner(const std::string& id, int size_code, double x, double y) override {
    if (bridge_.add_banner) bridge_.add_banner(id, size_code, x, y);
  }
  void move_banner(double x, double y) override {
    if (bridge_.move_banner) bridge_.move_banner(x, y);
  }
  double banner_width() const override { return bridge_.banner_width ? bridge_.banner_width() : 0; }
  double banner_height() const override { return bridge_.banner_height ? bridge_.banner_height() : 0; }
  void load_interstitial() override {
    if (bridge_.load_interstitial) bridge_.load_interstitial();
  }
  void show_interstitial() override {
    if (bridge_.show_interstitial) bridge_.show_interstitial();
  }

 private:
  NativeAdBridge bridge_;
};

}  // namespace carom::ads
