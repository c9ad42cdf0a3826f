// Sound through SDL2_mixer on machines without a sound card: the dummy
// driver mixes in real time with no output, the disk driver writes the mix
// to a file that the test reads back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/assets.h"
#include "runtime/headless/headless.h"
#include "runtime/sdl/limiter.h"
#include "runtime/sdl/mixer_audio.h"

namespace carom::sdl {
namespace {

namespace fs = std::filesystem;

const Assets& assets() {
  static const Assets a = Assets::load(CAROM_SOURCE_ASSETS);
  return a;
}

// Chooses SDL's audio driver for the mixers made while it lives.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(MixerAudio, PlayingMeansWhatItMeansWithoutAWindow) {
  AudioDriver driver("dummy");
  MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, nullptr);
  ASSERT_TRUE(mixer.has_device());
  headless::FrameAudio frames(assets());
  // Both hear the same calls, frame after frame; every sound is asked about in every frame.
  struct Call {
    long frame;
    const char* op;
    const char* sound;
  };
  const Call calls[] = {
      {0, "play", "snd_buttonclick"}, {1, "loop", "snd_bgmusic"}, {2, "play", "snd_ballbounce"},
      {4, "pause", ""},               {9, "play", "snd_collect"}, {12, "resume", ""},
      {14, "stop", "snd_bgmusic"},    {15, "play", "snd_ballbounce"}, {16, "hold", ""},
      {30, "let go", ""},             {31, "play", "snd_ballkill"}, {33, "stop", "snd_ballkill"},
  };
  size_t next = 0;
  for (long f = 0; f < 60; ++f) {
    mixer.tick(f);
    frames.tick(f);
    for (; next < std::size(calls) && calls[next].frame == f; ++next) {
      const std::string op = calls[next].op, s = calls[next].sound;
      for (Audio* a : {static_cast<Audio*>(&mixer), static_cast<Audio*>(&frames)}) {
        if (op == "play") a->play(s, 1, false);
        if (op == "loop") a->play(s, 0, true);
        if (op == "stop") a->stop(s);
        if (op == "pause") a->pause_all();
        if (op == "resume") a->resume_all();
      }
      if (op == "hold") mixer.set_suspended(true);  // the window loses its focus
      if (op == "let go") mixer.set_suspended(false);
    }
    for (const auto& [name, length] : assets().sound_frames) {
      EXPECT_EQ(mixer.playing(name), frames.playing(name)) << name << " in frame " << f;
    }
  }
}

TEST(MixerAudio, AnEffectNeverSilencesTheMusic) {
  AudioDriver driver("dummy");
  MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, nullptr);
  mixer.tick(0);
  mixer.play("snd_bgmusic", 0, true);
  for (int i = 0; i < 3 * MixerAudio::kChannels; ++i) mixer.play("snd_levelComplete", 1, false);
  const auto audible = mixer.audible();
  EXPECT_TRUE(has(audible, "snd_bgmusic"));
  // Every channel holds an effect, and the music streams beside them.
  EXPECT_EQ(audible.size(), static_cast<size_t>(MixerAudio::kChannels) + 1);
}

TEST(MixerAudio, LosingTheFocusHoldsEverySoundAndLeavesTheGamesPauseAlone) {
  AudioDriver driver("dummy");
  MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, nullptr);
  mixer.tick(0);
  mixer.play("snd_bgmusic", 0, true);
  mixer.play("snd_levelComplete", 1, false);
  mixer.set_suspended(true);
  EXPECT_TRUE(mixer.audible().empty());
  EXPECT_TRUE(mixer.playing("snd_bgmusic"));  // for the game it plays on
  mixer.play("snd_collect", 1, false);        // started while away: held too
  EXPECT_TRUE(mixer.audible().empty());
  mixer.set_suspended(false);
  EXPECT_TRUE(has(mixer.audible(), "snd_bgmusic"));
  EXPECT_TRUE(has(mixer.audible(), "snd_levelComplete"));
  EXPECT_TRUE(has(mixer.audible(), "snd_collect"));

  // Sound switched off in the settings, then the focus goes and comes back:
  // the music stays paused until the game resumes it.
  mixer.pause_all();
  mixer.set_suspended(true);
  mixer.set_suspended(false);
  EXPECT_FALSE(has(mixer.audible(), "snd_bgmusic"));
  mixer.resume_all();
  EXPECT_TRUE(has(mixer.audible(), "snd_bgmusic"));

  // An effect whose time ran out while the window was away does not come back.
  mixer.set_suspended(true);
  for (long f = 1; f < 200; ++f) mixer.tick(f);
  mixer.set_suspended(false);
  EXPECT_TRUE(has(mixer.audible(), "snd_bgmusic"));
  EXPECT_FALSE(has(mixer.audible(), "snd_levelComplete"));
}

// The mix the disk driver wrote: the largest sample, in 16-bit units.
int loudest_sample(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  int loudest = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  }
  return loudest;
}

// Counts what the mixer hands the device, as it goes: how much, how loud,
// and how many samples stand at full scale (clipped).
class MixTap {
 public:
  MixTap() { Mix_SetPostMix(&MixTap::hear, this); }
  ~MixTap() { Mix_SetPostMix(nullptr, nullptr); }
  MixTap(const MixTap&) = delete;
  MixTap& operator=(const MixTap&) = delete;

  // Starts the count of what the device takes from here on.
  void from_here() {
    start_ = bytes_.load();
    loudest_ = 0;
    full_scale_ = 0;
  }
  // Waits until the device has taken `seconds` of sound since from_here(),
  // with a deadline far beyond it for a loaded machine; false when it passed.
  bool wait_for(double seconds) {
    const long want = start_ + static_cast<long>(seconds * 44100) * 4;  // 16-bit stereo
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (bytes_ < want) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  int loudest() const { return loudest_; }
  long full_scale() const { return full_scale_; }

 private:
  static void hear(void* self, Uint8* stream, int len) {
    auto& t = *static_cast<MixTap*>(self);
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
      const int v = std::abs(static_cast<int>(s[i]));
      if (v > t.loudest_) t.loudest_ = v;
      if (v >= 32767) ++t.full_scale_;
    }
    t.bytes_ += len;
  }
  long start_ = 0;
  std::atomic<long> bytes_{0};
  std::atomic<int> loudest_{0};
  std::atomic<long> full_scale_{0};
};

// The loudest sample the device took in the quarter of a second after a
// sound started (and, when asked, every sound was paused at once). The mix
// goes through the disk driver, so the file holds what the device took.
int mix_to_disk(const char* sound, bool paused) {
  const fs::path file = fs::temp_directory_path() / ("carom-mix-" + std::to_string(getpid()) + ".raw");
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  int heard = 0;
  {
    AudioDriver driver("disk");
    MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, nullptr);
    EXPECT_TRUE(mixer.has_device());
    MixTap tap;
    mixer.tick(0);
    if (sound) mixer.play(sound, 1, false);
    if (paused) mixer.pause_all();
    // The device mixes on its own thread: what it took while the calls ran,
    // and in a mix under way as they returned, is not counted.
    tap.from_here();
    EXPECT_TRUE(tap.wait_for(0.03));
    tap.from_here();
    EXPECT_TRUE(tap.wait_for(0.25)) << "the device took no sound";
    heard = tap.loudest();
  }
  unsetenv("SDL_DISKAUDIOFILE");
  if (!paused) {
    EXPECT_GE(loudest_sample(file), heard) << "what the mix gave reached the device";
  }
  fs::remove(file);
  return heard;
}

// The loudest moments of play, as the game starts their sounds over the
// music: the mix leaves headroom and never clips.
TEST(MixerAudio, TheMixLeavesHeadroomOnAWinAStarAndADeath) {
  struct Moment {
    const char* what;
    std::vector<const char*> sounds;  // started in one frame, over the music
    double seconds;                   // as long as the longest of them
  };
  const Moment moments[] = {
      {"a win", {"snd_ballbounce", "snd_levelComplete"}, 1.6},
      {"a star", {"snd_ballbounce", "snd_collect"}, 0.5},
      {"a death", {"snd_ballbounce", "snd_ballkill"}, 0.6},
      {"a death on two hazards", {"snd_ballkill", "snd_ballkill", "snd_ballbounce"}, 0.6},
      {"a star and the win", {"snd_collect", "snd_levelComplete", "snd_buttonclick"}, 1.6},
  };
  AudioDriver driver("dummy");
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, nullptr);
    ASSERT_TRUE(mixer.has_device());
    MixTap tap;
    mixer.tick(0);
    mixer.play("snd_bgmusic", 0, true);
    for (const char* s : m.sounds) mixer.play(s, 1, false);
    tap.from_here();
    ASSERT_TRUE(tap.wait_for(m.seconds));
    EXPECT_EQ(tap.full_scale(), 0) << "samples at full scale";
    EXPECT_LE(tap.loudest(), Limiter::kCeiling) << "headroom";
    EXPECT_GT(tap.loudest(), 15000) << "and still loud";
  }
}

// The limiter alone: a sound at the mixer's quarter level comes out as it
// was made; a pile of loud ones never passes the ceiling, and once they are
// over the level comes back.
TEST(Limiter, GivesBackTheLevelAndHoldsTheCeiling) {
  Limiter l;
  auto run = [&](int16_t level, size_t frames) {
    std::vector<int16_t> buf(frames * 2);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<int16_t>((i / 2) % 2 ? level : -level);
    l.process(buf.data(), frames, 2);
    return buf;
  };
  for (int16_t v : run(5000, 100)) EXPECT_EQ(std::abs(v), 20000) << "a quiet mix passes at full level";
  for (int16_t v : run(32767, 2000)) EXPECT_LE(std::abs(v), Limiter::kCeiling);
  EXPECT_LT(l.gain(), 0.25);
  const auto after = run(5000, 44100 / 10);  // a tenth of a second later
  EXPECT_NEAR(std::abs(after.back()), 20000, 200) << "the level came back";
}

TEST(MixerAudio, ASoundReallyReachesTheMix) {
  EXPECT_GT(mix_to_disk("snd_levelComplete", false), 3000);
  EXPECT_EQ(mix_to_disk("snd_levelComplete", true), 0);
  EXPECT_EQ(mix_to_disk(nullptr, false), 0);
  // The music streams from its file into the same mix.
  EXPECT_GT(mix_to_disk("snd_bgmusic", false), 1000);
  EXPECT_EQ(mix_to_disk("snd_bgmusic", true), 0);
}

TEST(MixerAudio, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoOnce) {
  AudioDriver driver("no-such-driver");
  std::ostringstream log;
  MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, &log);
  EXPECT_FALSE(mixer.has_device());
  mixer.tick(0);
  mixer.play("snd_ballbounce", 1, false);
  mixer.pause_all();
  mixer.resume_all();
  mixer.set_suspended(true);
  EXPECT_TRUE(mixer.playing("snd_ballbounce"));
  mixer.tick(assets().sound_frames.at("snd_ballbounce"));
  EXPECT_FALSE(mixer.playing("snd_ballbounce"));
  const std::string said = log.str();
  EXPECT_NE(said.find("no audio device"), std::string::npos);
  EXPECT_EQ(said.find("no audio device"), said.rfind("no audio device"));
}

}  // namespace
}  // namespace carom::sdl

namespace carom::sdl {
namespace {

TEST(MixerAudio, StartedLaterItIsSilentUntilThenAndThenPlaysWhatComesNext) {
  AudioDriver driver("dummy");
  MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, nullptr, MixerAudio::Start::later);
  EXPECT_FALSE(mixer.has_device());
  mixer.tick(0);
  mixer.play("snd_logo", 1, false);
  EXPECT_TRUE(mixer.playing("snd_logo"));  // for the game it plays all the same
  EXPECT_TRUE(mixer.audible().empty());
  mixer.start();
  ASSERT_TRUE(mixer.has_device());
  mixer.tick(1);
  mixer.play("snd_buttonclick", 1, false);
  EXPECT_TRUE(has(mixer.audible(), "snd_buttonclick"));
  mixer.start();  // once only
  EXPECT_TRUE(has(mixer.audible(), "snd_buttonclick"));
}

}  // namespace
}  // namespace carom::sdl

namespace carom::sdl {
namespace {

TEST(MixerAudio, ReadsASoundWhenItFirstPlaysAndGivesLongOnesBackOnceStopped) {
  AudioDriver driver("dummy");
  MixerAudio mixer(assets(), CAROM_SOURCE_ASSETS, nullptr);
  ASSERT_TRUE(mixer.has_device());
  EXPECT_EQ(mixer.decoded_sounds(), 0u);
  mixer.tick(0);
  mixer.play("snd_buttonclick", 1, false);
  // 1.5 s, longer than the sounds kept; looping, so that it sounds until it
  // is stopped however slowly this test runs.
  mixer.play("snd_levelComplete", 1, true);
  EXPECT_EQ(mixer.decoded_sounds(), 2u);
  EXPECT_TRUE(has(mixer.audible(), "snd_levelComplete"));
  mixer.tick(1);
  EXPECT_EQ(mixer.decoded_sounds(), 2u);  // still sounding
  mixer.stop("snd_levelComplete");
  mixer.stop("snd_buttonclick");
  EXPECT_EQ(mixer.decoded_sounds(), 1u);  // the click stays for the next time
  // Played again, it is read again and heard.
  mixer.tick(2);
  mixer.play("snd_levelComplete", 1, false);
  EXPECT_TRUE(has(mixer.audible(), "snd_levelComplete"));
  EXPECT_TRUE(mixer.playing("snd_levelComplete"));
}

}  // namespace
}  // namespace carom::sdl
