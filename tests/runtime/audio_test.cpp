// The headless audio plays by the frame clock, so "is it playing" means the
// same as in the window.
#include <gtest/gtest.h>

#include "runtime/headless/headless.h"

namespace carom {
namespace {

TEST(FrameAudio, SoundsPlayForTheirLengthAndPauseHoldsTheRest) {
  Assets assets;
  assets.sound_frames["snd_click"] = 3;
  assets.sound_frames["snd_music"] = 10;
  headless::FrameAudio audio(assets);
  audio.tick(100);
  audio.play("snd_click", 1, false);
  audio.play("snd_music", 0, true);
  EXPECT_TRUE(audio.playing("snd_click"));
  audio.tick(102);
  EXPECT_TRUE(audio.playing("snd_click"));
  audio.pause_all();
  EXPECT_FALSE(audio.playing("snd_click"));
  EXPECT_EQ(audio.paused_names(), (std::vector<std::string>{"snd_click", "snd_music"}));
  audio.tick(500);
  audio.resume_all();
  EXPECT_TRUE(audio.playing("snd_click")) << "one frame was left when it paused";
  audio.tick(501);
  EXPECT_FALSE(audio.playing("snd_click"));
  EXPECT_TRUE(audio.playing("snd_music")) << "looping sounds play until stopped";
  audio.stop("snd_music");
  EXPECT_FALSE(audio.playing("snd_music"));
  EXPECT_TRUE(audio.playing_names().empty());

  const auto played = audio.take_played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].frame, 100);
  EXPECT_EQ(played[1].loop, true);
  EXPECT_TRUE(audio.take_played().empty());

  // A sound the table lacks is not there to play.
  audio.play("snd_none", 1, false);
  EXPECT_FALSE(audio.playing("snd_none"));
  EXPECT_TRUE(audio.take_played().empty());
}

}  // namespace
}  // namespace carom
