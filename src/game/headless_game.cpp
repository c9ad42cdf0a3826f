/*
 * Sets up a game on simulated devices held as members, or copies one together with the state of
 * those devices. Both constructors fill the devices first and build game_ last, since machine()
 * hands out plain pointers to them. Until game_ exists, frame() answers 0 to the adverts' clock.
 */
#include "game/headless_game.h"

namespace carom {

HeadlessGame::HeadlessGame(const GameData& data, const HeadlessOptions& o)
    : audio_(data.assets),
      system_(o.os, o.display_width, o.display_height, o.dpi),
      ini_(o.data_dir.empty() ? IniStore::in_memory() : IniStore(o.data_dir, o.log)),
      record_texts_(o.record_texts) {
  system_.set_asks(o.system_reduced_motion, o.system_language);
  // Only phone builds with an advertising service have adverts.
  if (o.os == OsFamily::Android) ads_ = std::make_unique<headless::SimulatedAds>([this] { return frame(); });
  game_ = std::make_unique<Game>(data, machine(), o.seed, o.hints ? HintProofs::inside : HintProofs::none);
  // Set after the Game is made, because its constructor overwrites the world's settings with the
  // data's.
  world().settings.keep_records = o.records;
}

HeadlessGame::HeadlessGame(const HeadlessGame& from, std::vector<std::unique_ptr<Instance>> spare)
    : audio_(from.audio_),
      canvas_(from.canvas_),
      system_(from.system_),
      ini_(from.ini_),
      record_texts_(from.record_texts_) {
  // The copied adverts get a clock of their own, so they follow this copy's frames and not those
  // of `from`.
  if (from.ads_) ads_ = std::make_unique<headless::SimulatedAds>(*from.ads_, [this] { return frame(); });
  game_ = std::make_unique<Game>(*from.game_, machine(), std::move(spare));
}

std::unique_ptr<HeadlessGame> HeadlessGame::copy() const {
  return std::unique_ptr<HeadlessGame>(new HeadlessGame(*this, {}));
}

std::unique_ptr<HeadlessGame> HeadlessGame::copy(std::unique_ptr<HeadlessGame> spent) const {
  std::vector<std::unique_ptr<Instance>> spare;
  // The instances are moved out before `spent` is destroyed; a null `spent` just leaves nothing to
  // reuse.
  if (spent) spare = spent->world().take_instances();
  spent.reset();
  return std::unique_ptr<HeadlessGame>(new HeadlessGame(*this, std::move(spare)));
}

Machine HeadlessGame::machine() {
  return Machine{.canvas = record_texts_ ? &canvas_ : nullptr,
                 .audio = &audio_,
                 .system = &system_,
                 .ini = &ini_,
                 .ads = ads_.get()};
}

}  // namespace carom
