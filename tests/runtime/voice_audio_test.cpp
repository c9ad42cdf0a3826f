// The sound that an outside player of voices plays (the page's Web Audio):
// what the game hears is the frame clock's, and the player is told to sound,
// pause and stop voices by the window mixer's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "runtime/headless/headless.h"
#include "runtime/voice_audio.h"

namespace carom {
namespace {

const Assets& assets() {
  static const Assets a = Assets::load(CAROM_SOURCE_ASSETS);
  return a;
}

// Keeps the voices it is told of, as a player would.
class FakePlayer final : public VoicePlayer {
 public:
  struct Voice {
    std::string sound;
    bool loop, music, paused = false;
  };
  bool opens = true;
  std::vector<SoundFile> files;
  std::map<int, Voice> voices;
  std::vector<int> stopped;
  bool held = false;
  int music = -1, effects = -1;
  int calls = 0;

  bool open(const std::vector<SoundFile>& f) override {
    ++calls;
    files = f;
    return opens;
  }
  void start(int voice, const std::string& sound, bool loop, bool is_music) override {
    ++calls;
    voices[voice] = {sound, loop, is_music};
  }
  void stop(int voice) override {
    ++calls;
    stopped.push_back(voice);
    voices.erase(voice);
  }
  void pause(int voice) override {
    ++calls;
    if (voices.count(voice)) voices[voice].paused = true;
  }
  void resume(int voice) override {
    ++calls;
    if (voices.count(voice)) voices[voice].paused = false;
  }
  void set_volumes(int m, int e) override {
    ++calls;
    music = m;
    effects = e;
  }
  void hold(bool h) override {
    ++calls;
    held = h;
  }

  // The sounds the player sounds now, by name, in order of their voices.
  std::vector<std::string> sounding() const {
    std::vector<std::string> out;
    if (held) return out;
    for (const auto& [id, v] : voices) {
      if (!v.paused) out.push_back(v.sound);
    }
    return out;
  }
  int voice_of(const std::string& sound) const {
    for (const auto& [id, v] : voices) {
      if (v.sound == sound) return id;
    }
    return 0;
  }
};

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(VoiceAudio, TheGameHearsTheFrameClockAndThePlayerSoundsWhatPlays) {
  FakePlayer player;
  VoiceAudio audio(assets(), CAROM_SOURCE_ASSETS, player, nullptr);
  headless::FrameAudio clock(assets());
  ASSERT_TRUE(audio.open());
  // Every sound of the tables, the music marked, the logo's given back after it plays.
  ASSERT_EQ(player.files.size(), assets().sound_frames.size());
  for (const SoundFile& f : player.files) {
    EXPECT_EQ(f.music, f.sound == "snd_bgmusic") << f.sound;
    EXPECT_EQ(f.keep, f.sound != "snd_logo") << f.sound;
  }

  // What the player sounds after the calls of a frame (click: 12 frames, collect: 24).
  struct Step {
    long frame;
    const char* op;
    const char* sound;
    std::vector<std::string> sounding;
  };
  const Step steps[] = {
      {0, "play", "snd_buttonclick", {"snd_buttonclick"}},
      {1, "loop", "snd_bgmusic", {"snd_bgmusic", "snd_buttonclick"}},
      {4, "pause", "", {}},
      {9, "play", "snd_collect", {"snd_collect"}},
      {12, "resume", "", {"snd_bgmusic", "snd_buttonclick", "snd_collect"}},
      {14, "stop", "snd_bgmusic", {"snd_buttonclick", "snd_collect"}},
      {16, "hold", "", {}},
      {17, "play", "snd_ballbounce", {}},  // started while away: held too
      // The click's time ran out while the game was away (8 frames were left at 12).
      {30, "let go", "", {"snd_ballbounce", "snd_collect"}},
      {31, "stop", "snd_collect", {"snd_ballbounce"}},
  };
  size_t next = 0;
  for (long f = 0; f < 60; ++f) {
    audio.tick(f);
    clock.tick(f);
    for (; next < std::size(steps) && steps[next].frame == f; ++next) {
      const Step& s = steps[next];
      const std::string op = s.op;
      for (Audio* a : {static_cast<Audio*>(&audio), static_cast<Audio*>(&clock)}) {
        if (op == "play") a->play(s.sound, 1, false);
        if (op == "loop") a->play(s.sound, 0, true);
        if (op == "stop") a->stop(s.sound);
        if (op == "pause") a->pause_all();
        if (op == "resume") a->resume_all();
      }
      if (op == "hold") audio.set_suspended(true);
      if (op == "let go") audio.set_suspended(false);
      EXPECT_EQ(sorted(player.sounding()), s.sounding) << op << " " << s.sound << " in frame " << f;
      EXPECT_EQ(sorted(audio.audible()), s.sounding) << op << " " << s.sound << " in frame " << f;
    }
    for (const auto& [name, length] : assets().sound_frames) {
      EXPECT_EQ(audio.playing(name), clock.playing(name)) << name << " in frame " << f;
    }
  }
  EXPECT_TRUE(player.voices.count(player.voice_of("snd_ballbounce"))) << "left to sound out its last samples";
}

TEST(VoiceAudio, AFullSetOfChannelsGivesTheOldestEffectAndNeverTheMusicOrALoop) {
  FakePlayer player;
  VoiceAudio audio(assets(), CAROM_SOURCE_ASSETS, player, nullptr);
  ASSERT_TRUE(audio.open());
  audio.tick(0);
  audio.play("snd_bgmusic", 0, true);
  audio.play("snd_ballkill", 1, true);  // a looping effect
  for (int i = 1; i < VoiceAudio::kChannels; ++i) audio.play("snd_levelComplete", 1, false);
  ASSERT_EQ(player.voices.size(), static_cast<size_t>(VoiceAudio::kChannels) + 1);
  const int oldest = player.voice_of("snd_levelComplete");

  audio.play("snd_buttonclick", 0, false);  // of lower priority than every effect: not heard
  EXPECT_EQ(player.voice_of("snd_buttonclick"), 0);
  EXPECT_TRUE(audio.playing("snd_buttonclick")) << "for the game it plays all the same";

  audio.play("snd_collect", 1, false);
  EXPECT_EQ(player.stopped, std::vector<int>{oldest});
  EXPECT_NE(player.voice_of("snd_collect"), 0);
  EXPECT_NE(player.voice_of("snd_ballkill"), 0);
  EXPECT_NE(player.voice_of("snd_bgmusic"), 0);

  // Music started again gives way to itself: one music at a time.
  const int music = player.voice_of("snd_bgmusic");
  audio.play("snd_bgmusic", 0, true);
  EXPECT_EQ(player.stopped.back(), music);
  EXPECT_EQ(std::count_if(player.voices.begin(), player.voices.end(), [](const auto& v) { return v.second.music; }), 1);
}

TEST(VoiceAudio, NothingReachesThePlayerBeforeItOpensOrWhenItCannot) {
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "opens" : "cannot open");
    FakePlayer player;
    player.opens = opens;
    std::ostringstream log;
    VoiceAudio audio(assets(), CAROM_SOURCE_ASSETS, player, &log);
    audio.tick(0);
    audio.set_volumes(40, 130);
    audio.set_suspended(true);
    audio.play("snd_bgmusic", 0, true);
    audio.pause_all();
    audio.play("snd_nothing", 1, false);
    EXPECT_EQ(player.calls, 0);
    EXPECT_EQ(audio.open(), opens);
    EXPECT_EQ(audio.open(), opens) << "once";
    EXPECT_EQ(player.calls, opens ? 3 : 1) << "opened, with the volumes and the hold";
    EXPECT_EQ(player.music, opens ? 40 : -1);
    EXPECT_EQ(player.effects, opens ? 100 : -1);
    EXPECT_EQ(player.held, opens);
    audio.resume_all();
    EXPECT_TRUE(audio.playing("snd_bgmusic"));
    // What played before the opening stays silent, as in the window; what comes after plays.
    audio.play("snd_buttonclick", 1, false);
    EXPECT_EQ(player.voice_of("snd_bgmusic"), 0);
    EXPECT_EQ(player.voices.size(), opens ? 1u : 0u);
    EXPECT_NE(log.str().find("no sound named \"snd_nothing\""), std::string::npos);
  }
}

}  // namespace
}  // namespace carom
