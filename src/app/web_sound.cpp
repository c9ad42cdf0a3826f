/*
 * Carries sound calls from the game to the page's JavaScript player or to SDL's mixer. One class
 * turns each voice call into a synchronous call on Module.caromSound; the other holds both devices
 * and forwards to them through each(). The choice between them is made once, in start(), and way_
 * then steers every later call.
 */
#include "app/web_sound.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <ostream>

namespace carom {

bool PageVoices::open(const std::vector<SoundFile>& files) {
  nlohmann::json list = nlohmann::json::array();
  for (const SoundFile& f : files) {
    list.push_back({{"sound", f.sound}, {"path", f.path}, {"music", f.music}, {"keep", f.keep}});
  }
  const std::string text = list.dump();
  // The script reads the text straight from this module's memory, so the string must live until
  // the call returns; a falsy answer from the page becomes false here.
  return EM_ASM_INT({ return Module.caromSound.open(JSON.parse(UTF8ToString($0))) ? 1 : 0; }, text.c_str()) != 0;
}

void PageVoices::start(int voice, const std::string& sound, bool loop, bool music) {
  // Bools cross into the script as the numbers 0 and 1; !! makes them JavaScript booleans again.
  EM_ASM({ Module.caromSound.start($0, UTF8ToString($1), !!$2, !!$3); }, voice, sound.c_str(), loop, music);
}

void PageVoices::stop(int voice) {
  EM_ASM({ Module.caromSound.stop($0); }, voice);
}

void PageVoices::pause(int voice) {
  EM_ASM({ Module.caromSound.pause($0); }, voice);
}

void PageVoices::resume(int voice) {
  EM_ASM({ Module.caromSound.resume($0); }, voice);
}

void PageVoices::set_volumes(int music, int effects) {
  EM_ASM({ Module.caromSound.volumes($0, $1); }, music, effects);
}

void PageVoices::hold(bool held) {
  EM_ASM({ Module.caromSound.hold(!!$0); }, held);
}

PageAudio::PageAudio(const Assets& assets, const std::string& asset_dir, std::ostream* log)
    : log_(log), voices_(assets, asset_dir, player_, log),
      mixer_(assets, asset_dir, log, sdl::MixerAudio::Start::later) {}

void PageAudio::start() {
  // A second start changes nothing: the choice is never taken back.
  if (way_ != Way::undecided) return;
  if (voices_.open()) {
    way_ = Way::voices;
    return;
  }
  way_ = Way::mixer;
  if (log_) *log_ << "carom: the browser's Web Audio cannot play the game's sounds here; SDL's mixer plays them\n";
  mixer_.start();
}

void PageAudio::set_suspended(bool suspended) {
  each([&](DeviceAudio& a) { a.set_suspended(suspended); });
}

void PageAudio::tick(long frame) {
  each([&](DeviceAudio& a) { a.tick(frame); });
}

void PageAudio::play(const std::string& sound, int priority, bool loop) {
  each([&](DeviceAudio& a) { a.play(sound, priority, loop); });
}

void PageAudio::stop(const std::string& sound) {
  each([&](DeviceAudio& a) { a.stop(sound); });
}

bool PageAudio::playing(const std::string& sound) const {
  // While undecided, the voices answer, though both devices have heard the same calls.
  return way_ == Way::mixer ? mixer_.playing(sound) : voices_.playing(sound);
}

void PageAudio::pause_all() {
  each([&](DeviceAudio& a) { a.pause_all(); });
}

void PageAudio::resume_all() {
  each([&](DeviceAudio& a) { a.resume_all(); });
}

void PageAudio::set_volumes(int music, int effects) {
  // Volumes set before the start reach both devices, so the one chosen has them already.
  each([&](DeviceAudio& a) { a.set_volumes(music, effects); });
}

}  // namespace carom
