#include "runtime/sdl/canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "runtime/assets.h"

namespace carom::sdl {

namespace {

// Texts not drawn for this many frames give their textures back.
constexpr long kTextKeepFrames = 120;

Uint8 to_byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
Uint8 channel(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const ArtTables& art, std::ostream* log)
    : renderer_(renderer), art_(art), log_(log) {}

SdlCanvas::~SdlCanvas() {
  for (auto& [file, p] : pictures_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
  }
  forget_texts();
}

void SdlCanvas::forget_texts() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  texts_.clear();
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  fonts_.clear();
}

void SdlCanvas::warn(const std::string& what) {
  if (log_ && warned_.insert(what).second) *log_ << "carom: " << what << "\n";
}

const SdlCanvas::Picture* SdlCanvas::picture(const std::string& file) {
  auto it = pictures_.find(file);
  if (it == pictures_.end()) {
    Picture p;
    p.texture = IMG_LoadTexture(renderer_, file.c_str());
    if (p.texture) {
      SDL_QueryTexture(p.texture, nullptr, nullptr, &p.width, &p.height);
      SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    }
    it = pictures_.emplace(file, p).first;
  }
  return it->second.texture ? &it->second : nullptr;
}

TTF_Font* SdlCanvas::font(const std::string& name, int pixels) {
  const auto key = std::make_pair(name, pixels);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  auto face = art_.fonts.find(name);
  if (face == art_.fonts.end()) {
    warn("no font named " + name);
  } else {
    f = TTF_OpenFont(face->second.file.c_str(), pixels);
    if (!f) warn("cannot open the font " + face->second.file + ": " + TTF_GetError());
  }
  fonts_[key] = f;
  return f;
}

void SdlCanvas::begin_frame(const View& view, int scene_width, int) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const double was = map_.ky;
  map_ = PortMap::fit(view, w, h);
  // A new size of the window: texts are rendered afresh at the new size.
  if (map_.ky != was) forget_texts();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect port;
  map_.port_rect(port.x, port.y, port.w, port.h);
  SDL_RenderSetClipRect(renderer_, &port);
  draw_backdrop(scene_width);
}

void SdlCanvas::draw_backdrop(int scene_width) {
  const Backdrop* b = art_.backdrop_for(scene_);
  if (!b) return;
  SDL_Rect port;
  map_.port_rect(port.x, port.y, port.w, port.h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, channel(b->fill.r), channel(b->fill.g), channel(b->fill.b), 255);
  SDL_RenderFillRect(renderer_, &port);
  if (b->picture.empty()) return;
  const Picture* p = picture(b->picture);
  if (!p) {
    warn("cannot load the backdrop " + b->picture + ": " + IMG_GetError());
    return;
  }
  // The picture is in scene pixels; it repeats across scenes wider than it.
  const double tile = p->width;
  const View& v = map_.view;
  const double right = std::min<double>(v.left + v.width, std::max(scene_width, p->width));
  // Backdrops are opaque: copied, not blended.
  SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(p->texture, 255);
  SDL_SetTextureColorMod(p->texture, 255, 255, 255);
  for (double tx = std::floor(std::max(0.0, v.left) / tile) * tile; tx < right; tx += tile) {
    const Vec2 a = map_.to_window({tx, 0});
    const Vec2 z = map_.to_window({tx + tile, static_cast<double>(p->height)});
    SDL_Rect dst{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), 0, 0};
    dst.w = static_cast<int>(std::lround(z.x)) - dst.x;
    dst.h = static_cast<int>(std::lround(z.y)) - dst.y;
    SDL_RenderCopy(renderer_, p->texture, nullptr, &dst);
  }
}

void SdlCanvas::sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
                       double alpha, Colour blend) {
  if (alpha <= 0 || xscale == 0 || yscale == 0 || s.width <= 0 || s.height <= 0) return;
  // Sharp pictures for large windows and high-density screens.
  const int wanted = map_.kx >= 2.5 ? 4 : map_.kx >= 1.25 ? 2 : 1;
  const Picture* p = nullptr;
  for (int density = wanted; density >= 1 && !p; density /= 2) p = picture(art_.sprite_picture(s.name, density));
  if (!p) {
    warn("no picture for the sprite " + s.name);
    return;
  }
  const int frames = std::max(1, s.frames);
  const int fw = p->width / frames;
  const int f = ((frame % frames) + frames) % frames;
  const SDL_Rect src{f * fw, 0, fw, p->height};

  // The sprite's size and origin in window pixels; a negative scale mirrors
  // the picture about its origin.
  const double w = s.width * std::abs(xscale) * map_.kx;
  const double h = s.height * std::abs(yscale) * map_.ky;
  const double ox = (xscale < 0 ? s.width - s.origin.x : s.origin.x) * std::abs(xscale) * map_.kx;
  const double oy = (yscale < 0 ? s.height - s.origin.y : s.origin.y) * std::abs(yscale) * map_.ky;
  const Vec2 at = map_.to_window({x, y});
  const SDL_FRect dst{static_cast<float>(at.x - ox), static_cast<float>(at.y - oy), static_cast<float>(w),
                      static_cast<float>(h)};
  SDL_SetTextureAlphaMod(p->texture, to_byte(alpha));
  SDL_SetTextureColorMod(p->texture, channel(blend.r), channel(blend.g), channel(blend.b));
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  const double turn = std::fmod(angle, 360.0);
  if (turn == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, p->texture, &src, &dst);
  } else {
    // Game angles turn counterclockwise; the renderer's turn clockwise.
    const SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
    SDL_RenderCopyExF(renderer_, p->texture, &src, &dst, -turn, &centre, static_cast<SDL_RendererFlip>(flip));
  }
}

SdlCanvas::TextTexture* SdlCanvas::line_texture(const std::string& font_name, TTF_Font* f, int pixels,
                                                const std::string& line, Colour c) {
  std::string key = font_name;
  key += '\x1f';
  key += std::to_string(pixels);
  key += '\x1f';
  key += std::to_string((c.r << 16) | (c.g << 8) | c.b);
  key += '\x1f';
  key += line;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    const SDL_Color colour{channel(c.r), channel(c.g), channel(c.b), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, line.c_str(), colour);
    if (!surface) return nullptr;
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(std::move(key), t).first;
  }
  it->second.used = frame_;
  return &it->second;
}

void SdlCanvas::text(const std::string& font_name, const std::string& text, double x, double y, Colour colour,
                     Align align, double alpha) {
  if (alpha <= 0) return;
  auto face = art_.fonts.find(font_name);
  if (face == art_.fonts.end()) {
    warn("no font named " + font_name);
    return;
  }
  // Rendered at the window's own size, so that texts stay sharp.
  const int pixels = std::max(1, static_cast<int>(std::lround(face->second.size * map_.ky)));
  TTF_Font* f = font(font_name, pixels);
  if (!f) return;
  const int skip = TTF_FontLineSkip(f);
  const Vec2 at = map_.to_window({x, y});
  size_t start = 0;
  for (int line = 0;; ++line) {
    const size_t end = text.find('#', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) {
      if (TextTexture* t = line_texture(font_name, f, pixels, part, colour)) {
        double left = at.x;
        if (align == Align::center) left -= t->width / 2.0;
        const SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(at.y)) + line * skip,
                           t->width, t->height};
        SDL_SetTextureAlphaMod(t->texture, to_byte(alpha));
        SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
  if (alpha <= 0) return;
  const Vec2 a = map_.to_window({std::min(x1, x2), std::min(y1, y2)});
  const Vec2 b = map_.to_window({std::max(x1, x2), std::max(y1, y2)});
  const SDL_FRect r{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x - a.x),
                    static_cast<float>(b.y - a.y)};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, channel(colour.r), channel(colour.g), channel(colour.b), to_byte(alpha));
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlCanvas::end_frame() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.used > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  ++frame_;
}

}  // namespace carom::sdl
