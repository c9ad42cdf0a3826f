#include "runtime/sdl/canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "runtime/sdl/png_texture.h"
#include "runtime/text_layout.h"

namespace carom::sdl {

namespace {

// Texts not drawn for this many frames give their textures back.
constexpr long kTextKeepFrames = 120;
// Prepared copies of pictures not drawn for this many frames are given back,
// looked for every so many frames.
constexpr long kCopyKeepFrames = 120;
constexpr long kCopySweepFrames = 64;
// Pictures of this size or more (the logo, say) are given back as soon as
// the scene changes; smaller ones are often drawn by the next scene too.
constexpr long kGoAtOnceBytes = 256 << 10;

Uint8 to_byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
Uint8 channel(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

int density_slot(int density) { return density == 4 ? 2 : density == 2 ? 1 : 0; }

// Whether a call puts pixels in the window (else it sets the clip, or clears the whole window).
bool draws(const DrawCall& c) {
  return c.op == DrawCall::Op::fill || c.op == DrawCall::Op::copy || c.op == DrawCall::Op::copy_ex ||
         c.op == DrawCall::Op::turned;
}

long area_of(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Adds the part of `r` within the window to the regions: joined with a
// region where the two together take no more than each alone, else a region
// of its own. `area` counts the pixels the regions take.
void add_region(SDL_Rect r, int w, int h, std::vector<SDL_Rect>& regions, long& area) {
  const SDL_Rect all{0, 0, w, h};
  SDL_Rect on;
  if (!SDL_IntersectRect(&r, &all, &on)) return;
  for (SDL_Rect& d : regions) {
    SDL_Rect u;
    SDL_UnionRect(&d, &on, &u);
    if (area_of(u) <= area_of(d) + area_of(on)) {
      area += area_of(u) - area_of(d);
      d = u;
      return;
    }
  }
  regions.push_back(on);
  area += area_of(on);
}

bool copies_on_processor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
         SDL_RenderTargetSupported(renderer);
}

// A texture of a decoded picture, for renderers whose textures live in
// memory: its pixels are converted straight into the texture, without the
// converted copy SDL would make on the way (a backdrop's would be as large
// as the texture itself).
SDL_Texture* texture_in_place(SDL_Renderer* renderer, SDL_Surface* decoded) {
  // Pictures with a palette are small; SDL converts those itself.
  if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) return SDL_CreateTextureFromSurface(renderer, decoded);
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, decoded->w, decoded->h);
  if (!t) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    if (SDL_MUSTLOCK(decoded)) SDL_LockSurface(decoded);
    ok = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels, decoded->pitch,
                           SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (SDL_MUSTLOCK(decoded)) SDL_UnlockSurface(decoded);
    SDL_UnlockTexture(t);
  }
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const ArtTables& art, std::ostream* log, size_t copy_budget)
    : renderer_(renderer), art_(art), log_(log) {
  if (copy_budget > 0 && copies_on_processor(renderer)) copies_ = std::make_unique<CopyCache>(renderer, copy_budget);
}

SdlCanvas::~SdlCanvas() {
  if (still_texture_) SDL_DestroyTexture(still_texture_);
  copies_.reset();
  for (auto& [file, p] : pictures_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
  }
  forget_texts();
}

void SdlCanvas::forget_texts() {
  ++given_back_;
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  texts_.clear();
  for (auto& [name, f] : fonts_) {
    if (f.font) TTF_CloseFont(f.font);
  }
  fonts_.clear();
  for (auto* fonts : {&fitted_fonts_, &measuring_fonts_}) {
    for (auto& [name, f] : *fonts) {
      if (f) TTF_CloseFont(f);
    }
    fonts->clear();
  }
  layouts_.clear();
}

void SdlCanvas::style(const DrawStyle& style) {
  // Textures are known by their font: a font closed for another size must
  // take its texts with it.
  if (style.text_scale != text_scale_) forget_texts();
  text_scale_ = style.text_scale;
}

void SdlCanvas::forget_pictures_unused_since(long frame) {
  for (auto& [file, p] : pictures_) {
    if (p.used < frame) drop(p);
  }
}

size_t SdlCanvas::decoded_pictures() const {
  return static_cast<size_t>(
      std::count_if(pictures_.begin(), pictures_.end(), [](const auto& e) { return e.second.texture != nullptr; }));
}

size_t SdlCanvas::decoded_bytes() const {
  size_t n = 0;
  for (const auto& [file, p] : pictures_) {
    if (p.texture) n += static_cast<size_t>(p.texture_w) * static_cast<size_t>(p.texture_h) * 4;
  }
  return n;
}

void SdlCanvas::look_again(bool more) {
  files_coming_ = more;
  // A sprite drawn from a less sharp picture takes its own once it is here.
  for (auto& [file, p] : pictures_) p.missing = false;
  std::erase_if(fonts_, [](const auto& f) { return !f.second.font; });
  std::erase_if(fitted_fonts_, [](const auto& f) { return !f.second; });
  std::erase_if(measuring_fonts_, [](const auto& f) { return !f.second; });
  warned_.clear();
}

void SdlCanvas::warn(const std::string& what) {
  if (log_ && !files_coming_ && warned_.insert(what).second) *log_ << "carom: " << what << "\n";
}

void SdlCanvas::issue(const DrawCall& call) {
  // Drawn over a frame after its end (the save notice): at once.
  if (copies_ && in_frame_) {
    calls_.push_back(call);
    return;
  }
  // What is drawn over the window after a frame is drawn afresh by the next.
  if (copies_ && draws(call)) stray_.push_back(reach(call));
  // Renderers that draw on the card leave out what lies off the port too.
  run(call, clip_, clipped_);
}

void SdlCanvas::run(const DrawCall& call, SDL_Rect& clip, bool& clipped) {
  switch (call.op) {
    case DrawCall::Op::clip:
      clip = call.src;
      clipped = true;
      break;
    case DrawCall::Op::unclip: {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(renderer_, &w, &h);
      clip = {0, 0, w, h};
      clipped = false;
      break;
    }
    case DrawCall::Op::clear: break;
    default: {
      // What lies wholly off the port (or the window) is left out.
      const SDL_Rect r = reach(call);
      SDL_Rect on;
      if (!SDL_IntersectRect(&r, &clip, &on)) return;
    }
  }
  if (recording_) recording_->calls.push_back(call);
  perform(renderer_, call);
}

bool SdlCanvas::covers_port(const DrawCall& c) const {
  if (c.op != DrawCall::Op::fill || c.blend != SDL_BLENDMODE_BLEND) return false;
  int px, py, pw, ph;
  map_.port_rect(px, py, pw, ph);
  return c.dst.x <= px && c.dst.y <= py && c.dst.x + c.dst.w >= px + pw && c.dst.y + c.dst.h >= py + ph;
}

void SdlCanvas::drop_still() {
  still_.clear();
  if (still_texture_ && !recording_) {
    SDL_DestroyTexture(still_texture_);
    still_texture_ = nullptr;
  }
}

bool SdlCanvas::take_still(size_t calls, int w, int h) {
  // The window's own format, so that the picture is copied back unchanged.
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_ARGB8888};
  still_format_ = format;
  if (still_texture_ && (still_w_ != w || still_h_ != h)) {
    SDL_DestroyTexture(still_texture_);
    still_texture_ = nullptr;
  }
  if (!still_texture_) {
    still_texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!still_texture_) return false;
    still_w_ = w;
    still_h_ = h;
  }
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = SDL_LockTexture(still_texture_, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    ok = SDL_RenderReadPixels(renderer_, nullptr, format, pixels, pitch) == 0;
    SDL_UnlockTexture(still_texture_);
  }
  if (!ok) {
    SDL_DestroyTexture(still_texture_);
    still_texture_ = nullptr;
    return false;
  }
  SDL_SetTextureBlendMode(still_texture_, SDL_BLENDMODE_NONE);
  still_.assign(calls_.begin(), calls_.begin() + static_cast<long>(calls));
  still_given_back_ = given_back_ + copies_->given_back();
  return true;
}

void SdlCanvas::redraw(const SDL_Rect& region, size_t calls) {
  // As the calls drew it, within the region: a clear (which the clip does
  // not hold) becomes a fill of the region.
  DrawCall c;
  c.op = DrawCall::Op::clip;
  c.src = region;
  emit(c);
  SDL_Rect clip = region;
  bool shut = false;  // the calls' own clip lies off the region
  for (size_t i = 0; i < calls; ++i) {
    const DrawCall& k = calls_[i];
    switch (k.op) {
      case DrawCall::Op::clip:
      case DrawCall::Op::unclip:
        clip = region;
        shut = k.op == DrawCall::Op::clip && !SDL_IntersectRect(&k.src, &region, &clip);
        if (!shut) {
          c.src = clip;
          emit(c);
        }
        break;
      case DrawCall::Op::clear: {
        DrawCall fill = k;
        fill.op = DrawCall::Op::fill;
        fill.blend = SDL_BLENDMODE_NONE;
        fill.dst = {static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.w),
                    static_cast<float>(region.h)};
        c.src = region;
        emit(c);
        emit(fill);
        if (!shut) {
          c.src = clip;
          emit(c);
        }
        break;
      }
      default: {
        const SDL_Rect r = reach(k);
        SDL_Rect on;
        if (!shut && SDL_IntersectRect(&r, &clip, &on)) emit(k);
      }
    }
  }
}

void SdlCanvas::emit(const DrawCall& call) {
  if (recording_) recording_->calls.push_back(call);
  perform(renderer_, call);
}

long SdlCanvas::changes(const std::vector<DrawCall>& was, size_t count, int w, int h, std::vector<SDL_Rect>& regions) const {
  // The regions where the first `count` calls of this frame draw other
  // than `was` did, or -1 where they are not the same calls but for where
  // some of them draw (another kind of call, another clip, a clear).
  regions.clear();
  if (was.size() < count || calls_.size() < count) return -1;
  long area = 0;
  const SDL_Rect all{0, 0, w, h};
  for (size_t i = 0; i < count; ++i) {
    const DrawCall& a = was[i];
    const DrawCall& b = calls_[i];
    if (same(a, b)) continue;
    const bool draws = a.op != DrawCall::Op::clip && a.op != DrawCall::Op::unclip && a.op != DrawCall::Op::clear;
    if (a.op != b.op || !draws) return -1;
    for (const SDL_Rect& r : {reach(a), reach(b)}) {
      SDL_Rect on;
      if (!SDL_IntersectRect(&r, &all, &on)) continue;
      // Joined with a region it overlaps, else a region of its own.
      bool joined = false;
      for (SDL_Rect& d : regions) {
        if (SDL_HasIntersection(&d, &on)) {
          area -= static_cast<long>(d.w) * d.h;
          SDL_UnionRect(&d, &on, &d);
          area += static_cast<long>(d.w) * d.h;
          joined = true;
          break;
        }
      }
      if (!joined) {
        regions.push_back(on);
        area += static_cast<long>(on.w) * on.h;
      }
    }
  }
  return area;
}

long SdlCanvas::differences(const std::vector<DrawCall>& was, int w, int h, long most,
                            std::vector<SDL_Rect>& regions) const {
  regions.clear();
  long area = 0;
  const size_t n = was.size(), m = calls_.size();
  // Calls ahead looked at for the two frames to line up again.
  constexpr size_t kLookAhead = 8;
  size_t i = 0, j = 0;
  const auto dirty = [&](const DrawCall& c) {
    if (!draws(c)) return false;
    add_region(reach(c), w, h, regions, area);
    return area <= most;
  };
  while (i < n || j < m) {
    if (i < n && j < m && same(was[i], calls_[j])) {
      ++i;
      ++j;
      continue;
    }
    // A run of calls left out, or put in, before the two line up again.
    size_t out = 0, in = 0;
    for (size_t d = 1; d <= kLookAhead && !out && !in; ++d) {
      if (j < m && i + d < n && same(was[i + d], calls_[j])) out = d;
      else if (i < n && j + d < m && same(was[i], calls_[j + d])) in = d;
    }
    if (out || in) {
      for (; out > 0; --out, ++i) {
        if (!dirty(was[i])) return -1;
      }
      for (; in > 0; --in, ++j) {
        if (!dirty(calls_[j])) return -1;
      }
      continue;
    }
    // The same call drawn elsewhere or otherwise, or one call for another.
    if (i < n && !dirty(was[i])) return -1;
    if (j < m && !dirty(calls_[j])) return -1;
    i += i < n;
    j += j < m;
  }
  return area;
}

void SdlCanvas::leave_clip(SDL_Rect& clip, bool& clipped) {
  clipped = false;
  for (size_t i = calls_.size(); i-- > 0;) {
    if (calls_[i].op == DrawCall::Op::clip || calls_[i].op == DrawCall::Op::unclip) {
      run(calls_[i], clip, clipped);
      break;
    }
  }
  if (!clipped) {
    DrawCall c;
    c.op = DrawCall::Op::unclip;
    run(c, clip, clipped);
  }
}

bool SdlCanvas::draw_differences(int w, int h, long most) {
  if (!shown_ || shown_w_ != w || shown_h_ != h || shown_given_back_ != given_back_ + copies_->given_back()) {
    return false;
  }
  const long area = differences(last_calls_, w, h, most, dirty_);
  if (area < 0 || area > most) return false;
  long all = area;
  for (const SDL_Rect& r : stray_) add_region(r, w, h, dirty_, all);
  for (const SDL_Rect& d : dirty_) redraw(d, calls_.size());
  if (!dirty_.empty()) {
    SDL_Rect clip{0, 0, w, h};
    bool clipped = false;
    leave_clip(clip, clipped);
  }
  return true;
}

void SdlCanvas::flush() {
  const size_t n = calls_.size();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect clip{0, 0, w, h};
  bool clipped = false;
  // Redrawing more than a third of the window costs more than the picture saves.
  const long most = static_cast<long>(w) * h / 3;
  kept_used_ = 0;
  if (draw_differences(w, h, most)) {
    kept_used_ = n;
    still_used_ = 0;
    last_calls_.swap(calls_);
    calls_.clear();
    stray_.clear();
    return;
  }
  stray_.clear();
  shown_ = true;
  shown_w_ = w;
  shown_h_ = h;
  shown_given_back_ = given_back_ + copies_->given_back();
  // Where a frozen scene ends: after the last fill over the whole port (the dimmer).
  size_t dimmed = 0;
  for (size_t i = 0; i < n; ++i) {
    if (covers_port(calls_[i])) dimmed = i + 1;
  }
  // The still picture, where this frame starts with its calls, some of
  // them changed in small parts of the window: the whole frame, or the
  // scene under the same dimmer.
  size_t from = 0;
  const size_t k = still_.size();
  bool usable = still_texture_ && still_given_back_ == given_back_ + copies_->given_back() && still_w_ == w &&
                still_h_ == h && k > 0 && (still_dimmed_ ? k == dimmed : k == n);
  if (usable) {
    const long area = changes(still_, k, w, h, dirty_);
    usable = area >= 0 && area <= most && (!still_dimmed_ || same(still_[k - 1], calls_[k - 1]));
  }
  if (usable) {
    DrawCall c;
    c.op = DrawCall::Op::unclip;
    emit(c);
    c.op = DrawCall::Op::copy;
    c.texture = still_texture_;
    c.dst = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    emit(c);
    if (!dirty_.empty()) {
      for (const SDL_Rect& d : dirty_) redraw(d, k);
      update_still(k);
    }
    from = k;
    // The clip the calls left.
    clipped = false;
    for (size_t i = from; i-- > 0;) {
      if (calls_[i].op == DrawCall::Op::clip || calls_[i].op == DrawCall::Op::unclip) {
        run(calls_[i], clip, clipped);
        break;
      }
    }
    if (!clipped) {
      c.op = DrawCall::Op::unclip;
      run(c, clip, clipped);
    }
  } else if (!still_.empty() || still_texture_) {
    drop_still();
  }
  still_used_ = from;
  // A picture to take where the last frames were alike but for small parts.
  size_t cut = 0;
  bool cut_dimmed = false;
  if (last_calls_.size() == n) {
    const long area = changes(last_calls_, n, w, h, dirty_);
    if (area >= 0 && area <= most) cut = n;
  }
  if (cut == 0 && dimmed > 0) {
    const long area = changes(last_calls_, dimmed, w, h, dirty_);
    if (area >= 0 && area <= most && same(last_calls_[dimmed - 1], calls_[dimmed - 1])) {
      cut = dimmed;
      cut_dimmed = true;
    }
  }
  still_frames_ = cut > 0 && cut == still_cut_ ? still_frames_ + 1 : 1;
  still_cut_ = cut;
  if (cut > from && still_frames_ >= 2) {
    for (size_t i = from; i < cut; ++i) run(calls_[i], clip, clipped);
    take_still(cut, w, h);
    still_dimmed_ = cut_dimmed;
    from = cut;
  }
  for (size_t i = from; i < n; ++i) run(calls_[i], clip, clipped);
  last_calls_.swap(calls_);
  calls_.clear();
}

void SdlCanvas::update_still(size_t calls) {
  // The picture is the window as these calls leave it: the redrawn regions read back.
  for (const SDL_Rect& d : dirty_) {
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(still_texture_, &d, &pixels, &pitch) == 0;
    if (ok) {
      ok = SDL_RenderReadPixels(renderer_, &d, still_format_, pixels, pitch) == 0;
      SDL_UnlockTexture(still_texture_);
    }
    if (!ok) {
      drop_still();
      return;
    }
  }
  std::copy(calls_.begin(), calls_.begin() + static_cast<long>(calls), still_.begin());
}

SdlCanvas::Picture* SdlCanvas::picture(const std::string& file) {
  auto it = pictures_.find(file);
  if (it == pictures_.end()) {
    it = pictures_.emplace(file, Picture{}).first;
    it->second.file = file;
  }
  return &it->second;
}

bool SdlCanvas::decode(Picture& p) {
  if (p.texture) return true;
  if (p.missing) return false;
  // Straight into the texture where the renderer's textures live in memory.
  if (copies_) {
    const PngTexture t = png_texture(renderer_, p.file);
    p.texture = t.texture;
  }
  if (!p.texture) {
    SDL_Surface* decoded = IMG_Load(p.file.c_str());
    if (decoded) {
      p.texture = copies_ ? texture_in_place(renderer_, decoded) : SDL_CreateTextureFromSurface(renderer_, decoded);
      SDL_FreeSurface(decoded);
    }
  }
  if (!p.texture) {
    p.missing = true;
    return false;
  }
  SDL_QueryTexture(p.texture, nullptr, nullptr, &p.width, &p.height);
  p.part = {0, 0, p.width, p.height};
  p.texture_w = p.width;
  p.texture_h = p.height;
  p.trimmed = false;
  SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  return true;
}

namespace {

bool whole_number(double k) { return k >= 1 && k == std::floor(k); }

}  // namespace

SDL_Rect SdlCanvas::backdrop_part(const Picture& p) const {
  const SDL_Rect whole{};
  // Only where the part lands on whole window pixels, as the whole picture
  // would: at one window pixel a scene pixel, or two, or more.
  if (!copies_ || recording_ || p.moved || !whole_number(map_.kx) || !whole_number(map_.ky)) return whole;
  const View& v = map_.view;
  double left = std::max(0.0, v.left), right = v.left + v.width;
  const double top = std::max(0.0, v.top), bottom = v.top + v.height;
  if (right <= left || bottom <= top) return whole;
  if (p.width > 0) {
    // In the picture's own pixels, within one of its repeats.
    const double repeat = std::floor(left / p.width) * p.width;
    left -= repeat;
    right -= repeat;
    if (right > p.width) return whole;
  }
  // A pixel more on every side, for the renderer's smoothing of enlarged pictures.
  const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
  const int x1 = static_cast<int>(std::ceil(right)) + 1, y1 = static_cast<int>(std::ceil(bottom)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SdlCanvas::holds(const Picture& p, const SDL_Rect& want) const {
  if (!p.trimmed) return true;
  if (scaled_size(p.part.w, map_.kx) != p.texture_w || scaled_size(p.part.h, map_.ky) != p.texture_h) return false;
  if (p.part.w == p.width && p.part.h == p.height) return true;
  if (SDL_RectEmpty(&want)) return false;
  const SDL_Rect all{0, 0, p.width, p.height};
  SDL_Rect need;
  if (!SDL_IntersectRect(&want, &all, &need)) return true;
  return need.x >= p.part.x && need.y >= p.part.y && need.x + need.w <= p.part.x + p.part.w &&
         need.y + need.h <= p.part.y + p.part.h;
}

bool SdlCanvas::decode_backdrop(Picture& p) {
  if (!copies_ || !png_textures_supported()) return decode(p);
  if (p.texture && !recording_ && !holds(p, backdrop_part(p))) {
    // The view moved off the part: the whole width from now on.
    if (scaled_size(p.part.w, map_.kx) == p.texture_w && scaled_size(p.part.h, map_.ky) == p.texture_h) p.moved = true;
    drop(p);
  }
  for (int tries = 0; !p.texture && !p.missing && tries < 2; ++tries) {
    // In the window's own format where the picture is opaque: the backdrop under
    // each region drawn afresh is then copied, not converted pixel by pixel.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_ARGB8888};
    const PngTexture t = png_texture(renderer_, p.file, backdrop_part(p), map_.kx, map_.ky, format);
    if (!t.texture) return decode(p);
    p.texture = t.texture;
    p.width = t.width;
    p.height = t.height;
    p.part = t.part;
    p.trimmed = true;
    SDL_QueryTexture(p.texture, nullptr, nullptr, &p.texture_w, &p.texture_h);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    // Its size now known, the picture may turn out to repeat in the view.
    if (!holds(p, backdrop_part(p))) drop(p);
  }
  return p.texture || decode(p);
}

void SdlCanvas::drop(Picture& p) {
  if (!p.texture) return;
  ++given_back_;
  if (copies_) copies_->forget(p.texture);
  SDL_DestroyTexture(p.texture);
  p.texture = nullptr;
}

const SdlCanvas::Picture* SdlCanvas::sprite_picture(const Sprite& s) {
  // Sharp pictures for large windows and high-density screens.
  const int wanted = map_.kx >= 2.5 ? 4 : map_.kx >= 1.25 ? 2 : 1;
  SpriteArt& art = sprites_[&s];
  for (int density = wanted; density >= 1; density /= 2) {
    const int slot = density_slot(density);
    if (!art.looked[slot]) {
      art.at[slot] = picture(art_.sprite_picture(s.name, density));
      art.looked[slot] = true;
    }
    Picture* p = art.at[slot];
    if (decode(*p)) {
      p->used = frame_;
      return p;
    }
  }
  return nullptr;
}

TTF_Font* SdlCanvas::font(const std::string& name, int pixels) {
  auto it = fonts_.find(name);
  if (it != fonts_.end() && it->second.pixels == pixels) return it->second.font;
  if (it != fonts_.end() && it->second.font) TTF_CloseFont(it->second.font);
  TTF_Font* f = nullptr;
  auto face = art_.fonts.find(name);
  if (face == art_.fonts.end()) {
    warn("no font named " + name);
  } else {
    f = TTF_OpenFont(face->second.file.c_str(), pixels);
    if (!f) warn("cannot open the font " + face->second.file + ": " + TTF_GetError());
  }
  fonts_[name] = Font{pixels, f};
  return f;
}

void SdlCanvas::scene(const std::string& name) {
  if (name == scene_) return;
  scene_ = name;
  scene_entered_ = frame_;
  const Backdrop* was = backdrop_;
  backdrop_ = art_.backdrop_for(scene_);
  // The old scene's backdrop goes before the new one is decoded: two of
  // them are the largest pictures there are.
  if (was && !was->picture.empty() && (!backdrop_ || backdrop_->picture != was->picture) && !recording_) {
    drop(*picture(was->picture));
  }
  Picture* keep = nullptr;
  if (backdrop_ && !backdrop_->picture.empty()) {
    keep = picture(backdrop_->picture);
    keep->moved = false;
  }
  if (recording_) return;
  // The old scene's large pictures and its turned copies go at once too,
  // before the new scene decodes its own; small pictures that the new scene
  // may draw again stay for its first two frames.
  for (auto& [file, p] : pictures_) {
    if (&p != keep && static_cast<long>(p.texture_w) * p.texture_h * 4 >= kGoAtOnceBytes) drop(p);
  }
  if (copies_) copies_->forget_unused_since(frame_);
}

void SdlCanvas::begin_frame(const View& view, int scene_width, int) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const double was = map_.ky;
  map_ = PortMap::fit(view, w, h);
  // A new size of the window: texts are rendered afresh at the new size.
  if (map_.ky != was) forget_texts();
  in_frame_ = true;
  wanting_ = 0;
  DrawCall c;
  c.op = DrawCall::Op::unclip;
  issue(c);
  // An opaque backdrop that covers the whole port is all the frame's floor:
  // the clear (for the bars beside a port narrower than the window) and the
  // fill under it are left out where nothing of them would show.
  std::vector<SDL_FRect>& tiles = backdrop_tiles_;
  tiles.clear();
  const Backdrop* b = backdrop_;
  SDL_Texture* picture = b ? backdrop_picture(*b, scene_width, tiles) : nullptr;
  int px, py, pw, ph;
  map_.port_rect(px, py, pw, ph);
  const bool covered = picture && covers(tiles, px, py, pw, ph);
  if (!covered || px > 0 || py > 0 || px + pw < w || py + ph < h) {
    c.op = DrawCall::Op::clear;
    c.r = c.g = c.b = 0;
    c.a = 255;
    issue(c);
  }
  c.op = DrawCall::Op::clip;
  c.src = {px, py, pw, ph};
  issue(c);
  if (!b) return;
  if (!covered) {
    DrawCall fill;
    fill.op = DrawCall::Op::fill;
    fill.blend = SDL_BLENDMODE_NONE;
    fill.r = channel(b->fill.r);
    fill.g = channel(b->fill.g);
    fill.b = channel(b->fill.b);
    fill.a = 255;
    fill.dst = {static_cast<float>(px), static_cast<float>(py), static_cast<float>(pw), static_cast<float>(ph)};
    issue(fill);
  }
  if (!picture) return;
  // Backdrops are opaque: copied, not blended.
  DrawCall copy;
  copy.op = DrawCall::Op::copy;
  copy.blend = SDL_BLENDMODE_NONE;
  copy.texture = picture;
  for (const SDL_FRect& t : tiles) {
    copy.dst = t;
    issue(copy);
  }
}

bool SdlCanvas::covers(const std::vector<SDL_FRect>& tiles, int x, int y, int w, int h) {
  // Side by side from the left, each from top to bottom, with no gap.
  float reached = static_cast<float>(x);
  for (const SDL_FRect& t : tiles) {
    if (t.y > static_cast<float>(y) || t.y + t.h < static_cast<float>(y + h)) return false;
    if (t.x > reached) return false;
    reached = std::max(reached, t.x + t.w);
  }
  return reached >= static_cast<float>(x + w);
}

SDL_Texture* SdlCanvas::backdrop_picture(const Backdrop& b, int scene_width, std::vector<SDL_FRect>& tiles) {
  if (b.picture.empty()) return nullptr;
  Picture* p = picture(b.picture);
  if (!decode_backdrop(*p)) {
    ++wanting_;
    warn("cannot load the backdrop " + b.picture + ": " + IMG_GetError());
    return nullptr;
  }
  p->used = frame_;
  // The picture is in scene pixels; it repeats across scenes wider than it.
  const double tile = p->width;
  const View& v = map_.view;
  const double right = std::min<double>(v.left + v.width, std::max(scene_width, p->width));
  for (double tx = std::floor(std::max(0.0, v.left) / tile) * tile; tx < right; tx += tile) {
    const Vec2 a = map_.to_window({tx, 0});
    const Vec2 z = map_.to_window({tx + tile, static_cast<double>(p->height)});
    const long ax = std::lround(a.x), ay = std::lround(a.y);
    SDL_FRect dst = {static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(std::lround(z.x) - ax),
                     static_cast<float>(std::lround(z.y) - ay)};
    if (p->part.w != p->width || p->part.h != p->height) {
      // A part of the picture, at whole window pixels a scene pixel.
      dst = {static_cast<float>(ax + p->part.x * map_.kx), static_cast<float>(ay + p->part.y * map_.ky),
             static_cast<float>(p->part.w * map_.kx), static_cast<float>(p->part.h * map_.ky)};
    }
    tiles.push_back(dst);
  }
  return p->texture;
}

void SdlCanvas::sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
                       double alpha, Colour blend) {
  if (alpha <= 0 || xscale == 0 || yscale == 0 || s.width <= 0 || s.height <= 0) return;
  const Picture* p = sprite_picture(s);
  if (!p) {
    ++wanting_;
    warn("no picture for the sprite " + s.name);
    return;
  }
  const int frames = std::max(1, s.frames);
  const int fw = p->width / frames;
  const int f = ((frame % frames) + frames) % frames;

  // The sprite's size and origin in window pixels; a negative scale mirrors
  // the picture about its origin.
  const double w = s.width * std::abs(xscale) * map_.kx;
  const double h = s.height * std::abs(yscale) * map_.ky;
  const double ox = (xscale < 0 ? s.width - s.origin.x : s.origin.x) * std::abs(xscale) * map_.kx;
  const double oy = (yscale < 0 ? s.height - s.origin.y : s.origin.y) * std::abs(yscale) * map_.ky;
  const Vec2 at = map_.to_window({x, y});
  DrawCall c;
  c.blend = SDL_BLENDMODE_BLEND;
  c.texture = p->texture;
  c.whole = false;
  c.src = {f * fw, 0, fw, p->height};
  c.dst = {static_cast<float>(at.x - ox), static_cast<float>(at.y - oy), static_cast<float>(w), static_cast<float>(h)};
  c.a = to_byte(alpha);
  c.r = channel(blend.r);
  c.g = channel(blend.g);
  c.b = channel(blend.b);
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  const double turn = std::fmod(angle, 360.0);
  if (turn == 0 && flip == 0) {
    c.op = DrawCall::Op::copy;
  } else {
    // Game angles turn counterclockwise; the renderer's turn clockwise.
    c.op = DrawCall::Op::copy_ex;
    c.angle = -turn;
    c.centre = {static_cast<float>(ox), static_cast<float>(oy)};
    c.flip = static_cast<SDL_RendererFlip>(flip);
  }
  const DrawCall* ready = copies_ ? copies_->prepared(c, frame_) : nullptr;
  issue(ready ? *ready : c);
}

SdlCanvas::TextTexture* SdlCanvas::line_texture(TTF_Font* f, std::string_view line) {
  auto it = texts_.find(text_key_);
  if (it == texts_.end()) {
    Uint8 rgb[3];
    std::memcpy(rgb, text_key_.data() + sizeof f, 3);
    const SDL_Color colour{rgb[0], rgb[1], rgb[2], 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, std::string(line).c_str(), colour);
    if (!surface) return nullptr;
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(text_key_, t).first;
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
  // Rendered at the window's own size, so that texts stay sharp, and at the
  // player's text size.
  const int pixels = std::max(1, static_cast<int>(std::lround(face->second.size * map_.ky * text_scale_)));
  if (TTF_Font* f = font(font_name, pixels)) {
    draw_lines(f, text, x, y, colour, align, alpha);
  } else {
    ++wanting_;
  }
}

TTF_Font* SdlCanvas::fitted_font(const std::string& name, int pixels) {
  const std::string key = name + "/" + std::to_string(pixels);
  auto it = fitted_fonts_.find(key);
  if (it != fitted_fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(art_.fonts.at(name).file.c_str(), pixels);
  if (!f) warn("cannot open the font " + art_.fonts.at(name).file + ": " + TTF_GetError());
  fitted_fonts_[key] = f;
  return f;
}

TTF_Font* SdlCanvas::measuring_font(const std::string& name) {
  auto it = measuring_fonts_.find(name);
  if (it != measuring_fonts_.end()) return it->second;
  const auto& face = art_.fonts.at(name);
  TTF_Font* f = TTF_OpenFont(face.file.c_str(), face.size);
  measuring_fonts_[name] = f;
  return f;
}

void SdlCanvas::text_in(const std::string& font_name, const std::string& text, double x, double y, Colour colour,
                        Align align, double alpha, const TextBox& box) {
  if (alpha <= 0) return;
  auto face = art_.fonts.find(font_name);
  if (face == art_.fonts.end()) {
    warn("no font named " + font_name);
    return;
  }
  const int own = std::max(1, static_cast<int>(std::lround(face->second.size * map_.ky)));
  const int wanted = std::max(1, static_cast<int>(std::lround(face->second.size * map_.ky * text_scale_)));
  const Vec2 at = map_.to_window({x, y});
  const Vec2 a = map_.to_window({box.left, box.top});
  const Vec2 b = map_.to_window({box.right, box.bottom});
  // Set once for its place about the anchor, wherever the anchor goes.
  std::string key = font_name + '\n' + std::to_string(wanted) + '\n' + std::to_string(static_cast<int>(align)) + '\n';
  for (double d : {a.x - at.x, a.y - at.y, b.x - at.x, b.y - at.y}) key += std::to_string(std::lround(d)) + ',';
  key += text;
  auto it = layouts_.find(key);
  if (it == layouts_.end()) {
    TTF_Font* m = measuring_font(font_name);
    if (!m) {
      ++wanting_;
      return;
    }
    const TextMeasure measure{[m](int px, std::string_view line) {
                                int w = 0, h = 0;
                                TTF_SetFontSize(m, px);
                                if (line.empty() || TTF_SizeUTF8(m, std::string(line).c_str(), &w, &h) != 0) return 0.0;
                                return static_cast<double>(w);
                              },
                              [m](int px) {
                                TTF_SetFontSize(m, px);
                                return static_cast<double>(TTF_FontLineSkip(m));
                              }};
    const TextLayout set = lay_out(text, std::round(at.x), std::round(at.y), align,
                                   {a.x, a.y, b.x, b.y}, own, wanted, measure);
    std::string joined;
    for (size_t i = 0; i < set.lines.size(); ++i) joined += (i ? "#" : "") + set.lines[i];
    if (layouts_.size() > 1024) layouts_.clear();
    it = layouts_.emplace(std::move(key), std::make_pair(set.pixels, std::move(joined))).first;
  }
  const auto& [pixels, lines] = it->second;
  TTF_Font* f = pixels == wanted ? font(font_name, pixels) : fitted_font(font_name, pixels);
  if (f) {
    draw_lines(f, lines, x, y, colour, align, alpha);
  } else {
    ++wanting_;
  }
}

void SdlCanvas::draw_lines(TTF_Font* f, std::string_view all, double x, double y, Colour colour, Align align,
                           double alpha) {
  const int skip = TTF_FontLineSkip(f);
  const Vec2 at = map_.to_window({x, y});
  const Uint8 rgb[3] = {channel(colour.r), channel(colour.g), channel(colour.b)};
  size_t start = 0;
  for (int line = 0;; ++line) {
    const size_t end = all.find('#', start);
    const std::string_view part = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!part.empty()) {
      // The texture's key: the font at its size, the colour and the line.
      text_key_.assign(reinterpret_cast<const char*>(&f), sizeof f);
      text_key_.append(reinterpret_cast<const char*>(rgb), 3);
      text_key_.append(part);
      if (TextTexture* t = line_texture(f, part)) {
        double left = at.x;
        if (align == Align::center) left -= t->width / 2.0;
        DrawCall c;
        c.op = DrawCall::Op::copy;
        c.blend = SDL_BLENDMODE_BLEND;
        c.texture = t->texture;
        c.a = to_byte(alpha);
        c.dst = {static_cast<float>(std::lround(left)), static_cast<float>(std::lround(at.y) + line * skip),
                 static_cast<float>(t->width), static_cast<float>(t->height)};
        issue(c);
      }
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
  if (alpha <= 0) return;
  const Vec2 a = map_.to_window({std::min(x1, x2), std::min(y1, y2)});
  const Vec2 b = map_.to_window({std::max(x1, x2), std::max(y1, y2)});
  DrawCall c;
  c.op = DrawCall::Op::fill;
  c.blend = SDL_BLENDMODE_BLEND;
  c.r = channel(colour.r);
  c.g = channel(colour.g);
  c.b = channel(colour.b);
  c.a = to_byte(alpha);
  c.dst = {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y)};
  issue(c);
}

void SdlCanvas::end_frame() {
  DrawCall c;
  c.op = DrawCall::Op::unclip;
  issue(c);
  if (copies_) flush();
  in_frame_ = false;
  const bool keep_all = recording_ != nullptr;
  for (auto it = texts_.begin(); it != texts_.end() && !keep_all;) {
    if (frame_ - it->second.used > kTextKeepFrames) {
      ++given_back_;
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  // Two frames into a new scene: what it has not drawn is given back.
  if (frame_ == scene_entered_ + 1 && !keep_all) {
    forget_pictures_unused_since(scene_entered_);
    if (copies_) copies_->forget_unused_since(scene_entered_);
  }
  if (copies_ && !keep_all && frame_ % kCopySweepFrames == 0) copies_->forget_unused_since(frame_ - kCopyKeepFrames);
  if (recording_) recording_->frame_ends.push_back(recording_->calls.size());
  ++frame_;
}

}  // namespace carom::sdl
