// The art, sounds and fonts the window build draws and plays: a picture of
// the right size for every sprite, every sound with the length its table
// gives and the music a seamless loop, and the game's texts fitting the
// places their fonts give them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/assets.h"
#include "runtime/sdl/art.h"
#include "shell/scenes.h"
#include "support/test_world.h"

namespace carom::sdl {
namespace {

namespace fs = std::filesystem;

const std::string kAssets = CAROM_SOURCE_ASSETS;

TEST(Art, EverySpriteHasPicturesOfItsSizeAtEachDensity) {
  const Assets assets = Assets::load(kAssets);
  const ArtTables art = ArtTables::load(kAssets);
  for (const auto& [name, s] : assets.sprites) {
    for (int density : {1, 2, 4}) {
      SDL_Surface* pic = IMG_Load(art.sprite_picture(name, density).c_str());
      ASSERT_NE(pic, nullptr) << name << " at " << density << "x";
      EXPECT_EQ(pic->w, s.width * s.frames * density) << name << " at " << density << "x";
      EXPECT_EQ(pic->h, s.height * density) << name << " at " << density << "x";
      SDL_FreeSurface(pic);
    }
  }
  // And no picture stands for a sprite the table does not have.
  for (const auto& e : fs::directory_iterator(fs::path(kAssets) / "sprites" / "png" / "1x")) {
    EXPECT_TRUE(assets.sprites.count(e.path().stem().string())) << e.path();
  }
}

TEST(Art, EverySceneHasABackdrop) {
  const ArtTables art = ArtTables::load(kAssets);
  for (const std::string& scene : scene_order()) EXPECT_NE(art.backdrop_for(scene), nullptr) << scene;
  EXPECT_EQ(art.backdrop_for("rm_level37")->picture, art.backdrop_for("rm_level1")->picture);
}

// Decodes a sound as the game does, into 16-bit mono at 44100 a second.
class Decoder {
 public:
  Decoder() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
  }
  ~Decoder() {
    if (ok_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
  }
  bool ok() const { return ok_; }
  std::vector<int16_t> samples(const std::string& file) const {
    std::vector<int16_t> out;
    if (Mix_Chunk* c = Mix_LoadWAV(file.c_str())) {
      const auto* p = reinterpret_cast<const int16_t*>(c->abuf);
      out.assign(p, p + c->alen / 2);
      Mix_FreeChunk(c);
    }
    return out;
  }

 private:
  bool ok_ = false;
};

TEST(Sounds, EachLastsTheFramesOfItsTableAndTheMusicLoopsWithoutAClick) {
  const Assets assets = Assets::load(kAssets);
  Decoder decoder;
  ASSERT_TRUE(decoder.ok()) << SDL_GetError();
  const char* names[] = {"snd_logo",       "snd_buttonclick",   "snd_bgmusic", "snd_ballkill",
                         "snd_ballbounce", "snd_levelComplete", "snd_collect"};
  for (const char* name : names) {
    ASSERT_TRUE(assets.sound_frames.count(name)) << name;
    const auto s = decoder.samples(kAssets + "/sounds/" + name + ".ogg");
    ASSERT_FALSE(s.empty()) << name;
    const long frames = static_cast<long>(std::ceil(s.size() * 60.0 / 44100 - 1e-9));
    EXPECT_EQ(frames, assets.sound_frames.at(name)) << name;
    int loudest = 0;
    for (int16_t v : s) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_GT(loudest, 8000) << name << " is too quiet";
  }
  const auto music = decoder.samples(kAssets + "/sounds/snd_bgmusic.ogg");
  EXPECT_GE(music.size(), 30u * 44100);
  // The step from the last sample to the first is no bigger than the music's own steps.
  std::vector<int> steps;
  for (size_t i = 1; i < music.size(); ++i) steps.push_back(std::abs(music[i] - music[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  EXPECT_LE(std::abs(music.front() - music.back()), steps[steps.size() * 99 / 100]);
}

// The longest line of a text ("#" breaks lines) in a font of the table.
int widest_line(const ArtTables& art, const std::string& font, const std::string& text) {
  TTF_Font* f = TTF_OpenFont(art.fonts.at(font).file.c_str(), art.fonts.at(font).size);
  int widest = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('#', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
    widest = std::max(widest, w);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  TTF_CloseFont(f);
  return widest;
}

TEST(Fonts, TheGamesTextsFitTheirPlaces) {
  ASSERT_EQ(TTF_Init(), 0);
  const ArtTables art = ArtTables::load(kAssets);
  for (const char* f : {"fnt_small", "fnt_menu", "fnt_creditsBig", "fnt_levelpass"}) {
    ASSERT_TRUE(art.fonts.count(f)) << f;
  }
  EXPECT_TRUE(fs::exists(fs::path(kAssets) / "fonts" / "LICENSE.txt")) << "the tree's copy of the font has its licence";
  // Where each text is drawn and the room it has there, in scene pixels: the
  // boards' insides (the board sprites less their 16-pixel frames), the view,
  // and for the settings labels the checkboxes beside them.
  struct Place {
    const char* font;
    const char* text;
    double x;
    bool centred;
    double left, right;
  };
  const Place places[] = {
      {"fnt_levelpass", "Level Complete", 478, true, 270 + 16, 690 - 16},
      {"fnt_levelpass", "Paused", 478, true, 280 + 16, 680 - 16},
      {"fnt_creditsBig", "Lead Programmer", 480, true, 180 + 16, 780 - 16},
      {"fnt_creditsBig", "Game Art/Design", 480, true, 180 + 16, 780 - 16},
      {"fnt_menu", "Orvan Teslik", 480, true, 180 + 16, 780 - 16},
      {"fnt_creditsBig", "Thank you for playing our game.#Hope you had fun :)##More levels coming soon....", 480, true,
       120, 840},
      {"fnt_menu", "*THE OBJECTIVE OF THE GAME IS TO GET THE BALL #ACROSS THE SCREEN TO THE OTHER END OF THE LEVEL.",
       220, false, 180 + 16, 780 - 16},
      {"fnt_menu",
       "#*TOUCH THE SCREEN AND MOVE YOUR FINGER AROUND #TO AIM THE ARROW.#*THEN REMOVE YOUR FINGER AWAY TO SHOOT THE # "
       "BALL IN THAT DIRECTION.",
       220, false, 180 + 16, 780 - 16},
      {"fnt_small", "Sound: ", 440, true, 280 + 16, 510 - 24},
      {"fnt_small", "Reset Game: ", 440, true, 280 + 16, 540 - 24 + 8},  // its last character is a space
  };
  for (const Place& p : places) {
    const int w = widest_line(art, p.font, p.text);
    const double l = p.centred ? p.x - w / 2.0 : p.x;
    EXPECT_GE(l, p.left) << p.text;
    EXPECT_LE(l + w, p.right) << p.text;
  }
  TTF_Quit();
}

// A packaged game has no copy of its font and takes the system's; run from
// the tree on a system without it, the game takes its own copy.
TEST(Fonts, TheSystemsCopyFirstThenTheGamesOwn) {
  test::TempDir system, own;
  const std::string font = "DejaVuSans-Bold.ttf";
  auto put = [&](const test::TempDir& d) { std::ofstream(d.path() / font) << "font"; };
  const std::vector<std::string> dirs = {(system.path() / "missing").string(), system.str()};

  EXPECT_EQ(find_font(own.str(), font, dirs), "") << "neither";
  put(own);
  EXPECT_EQ(find_font(own.str(), font, dirs), (own.path() / font).string()) << "only the game's own";
  put(system);
  EXPECT_EQ(find_font(own.str(), font, dirs), (system.path() / font).string()) << "both";
  EXPECT_EQ(find_font(own.str(), font, {}), (own.path() / font).string()) << "a system without font folders";
}

}  // namespace
}  // namespace carom::sdl
