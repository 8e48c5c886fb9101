// Drawing of node trees and transitions onto an SDL renderer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "eng/particles.h"
#include "eng/widgets.h"
#include "eng_media/pictures.h"
#include "pixel_blend.h"
#include "sdl_internal.h"

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color modColor(Rgb tint, int opacity) {
  return {tint.r, tint.g, tint.b, static_cast<Uint8>(std::clamp(opacity, 0, 255))};
}

constexpr int kTile = 32;
enum TileKind : std::uint8_t { Clear, Opaque, Partial };

// Premultiplied (colour, alpha) to straight colour, for every pair: a ? min(255, round(c/a)) : 0.
const std::uint8_t* straightTable() {
  static const std::vector<std::uint8_t> kTable = [] {
    std::vector<std::uint8_t> t(256 * 256);
    for (unsigned a = 1; a < 256; ++a) {
      for (unsigned c = 0; c < 256; ++c) t[a * 256 + c] = std::min(255u, (c * 255 + a / 2) / a);
    }
    return t;
  }();
  return kTable.data();
}

int floorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The pixels a copy to `r` may touch, with a pixel to spare for SDL's rounding (nothing when the
// rectangle is out of int range).
SDL_Rect outward(const SDL_FRect& r) {
  if (!(std::fabs(r.x) < 1e6f && std::fabs(r.y) < 1e6f && r.w < 1e6f && r.h < 1e6f)) return {};
  const int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
  return {x0, y0, static_cast<int>(std::ceil(r.x + r.w)) + 1 - x0,
          static_cast<int>(std::ceil(r.y + r.h)) + 1 - y0};
}

// The same for `r` turned by `degrees` about its centre; SDL's turned copy is a few pixels larger.
SDL_Rect turnedHull(const SDL_FRect& r, float degrees) {
  const float rad = degrees * kPi / 180.0f, c = std::fabs(std::cos(rad)),
              s = std::fabs(std::sin(rad));
  const float hw = (r.w * c + r.h * s) * 0.5f + 4.0f, hh = (r.w * s + r.h * c) * 0.5f + 4.0f;
  return outward({r.x + r.w * 0.5f - hw, r.y + r.h * 0.5f - hh, 2.0f * hw, 2.0f * hh});
}

// A copy that puts each texel on one whole pixel.
bool exactCopy(const SDL_FRect& dst, const SDL_Rect& src) {
  return dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h) &&
         std::fabs(dst.x) < 1e6f && std::fabs(dst.y) < 1e6f && dst.x == std::floor(dst.x) &&
         dst.y == std::floor(dst.y);
}

// Rectangles over the cells of a grid, one kind each, leaving out cells of kind `skip`: runs along
// each row of cells, carried on downwards while the next row repeats them. `cells(cx0, cx1, cy)`
// is the rectangle of cells [cx0, cx1) of row cy.
// `open` and `next` are the caller's room for the rectangles still growing.
template <class KindAt, class Cells, class Emit>
void mergeCells(int cols, int rows, std::uint8_t skip, KindAt kindAt, Cells cells, Emit emit,
                std::vector<MergedCell>& open, std::vector<MergedCell>& next) {
  using Open = MergedCell;
  open.clear();
  for (int cy = 0; cy < rows; ++cy) {
    next.clear();
    for (int cx = 0; cx < cols;) {
      const std::uint8_t kind = kindAt(cx, cy);
      int end = cx + 1;
      while (end < cols && kindAt(end, cy) == kind) ++end;
      if (kind != skip) {
        SDL_Rect r = cells(cx, end, cy);
        auto above = std::find_if(open.begin(), open.end(), [&](const Open& o) {
          return !o.carried && o.kind == kind && o.r.x == r.x && o.r.w == r.w &&
                 o.r.y + o.r.h == r.y;
        });
        if (above != open.end()) {
          above->carried = true;
          r = {r.x, above->r.y, r.w, above->r.h + r.h};
        }
        next.push_back({r, kind, false});
      }
      cx = end;
    }
    for (const Open& o : open) {
      if (!o.carried) emit(o.kind, o.r);
    }
    open.swap(next);
  }
  for (const Open& o : open) emit(o.kind, o.r);
}

// Where a box of `local` size lands on a target `height` pixels tall through `world`: the
// upright box SDL is given (centre and size) and the turn about its centre.
struct Placement {
  SDL_FRect dst{};
  SDL_FRect axisBox{};  // the box from its corners, when it is not turned at all
  float angle = 0.0f;
  bool flipV = false;  // the picture's down runs against the copy's down
  bool axisAligned = false;
  bool upright = false;
  bool ok = false;  // false: degenerate or not finite
};

Placement placeBox(Extent local, const Affine& world, bool flipX, float height) {
  Placement p;
  auto screen = [&](Point q) {
    const Point at = world.apply(q);
    return SDL_FPoint{at.x, height - at.y};
  };
  // Where the picture's top-left, top-right and bottom-left corners land on the target.
  const float lx0 = flipX ? local.width : 0.0f, lx1 = flipX ? 0.0f : local.width;
  const SDL_FPoint tl = screen({lx0, local.height});
  const SDL_FPoint tr = screen({lx1, local.height});
  const SDL_FPoint bl = screen({lx0, 0.0f});
  const float exx = tr.x - tl.x, exy = tr.y - tl.y, eyx = bl.x - tl.x, eyy = bl.y - tl.y;
  const float w = std::hypot(exx, exy);
  // The height across the width's direction: exact unless a skew is involved, which is drawn
  // as the nearest unskewed box.
  const float cross = exx * eyy - exy * eyx;
  const float h = w > 0.0f ? std::fabs(cross) / w : 0.0f;
  if (!(w > 1e-4f && h > 1e-4f)) return p;  // degenerate or not finite
  p.axisAligned = exy == 0.0f && eyx == 0.0f;
  p.axisBox = {std::min(tl.x, tr.x), std::min(tl.y, bl.y), w, h};
  // In double: the C library's float arc tangent rounds differently on x86-64 and 64-bit Arm.
  float angle = static_cast<float>(std::atan2(double{exy}, double{exx}) * 180.0 / M_PI);
  const float snapped = std::round(angle / 90.0f) * 90.0f;
  if (std::fabs(angle - snapped) < 1e-3f) angle = snapped;
  if (angle == -180.0f) angle = 180.0f;
  p.angle = angle;
  p.flipV = cross < 0.0f;
  // The box's centre: the middle of the diagonal from the top-left corner.
  const float cx = tl.x + (exx + eyx) * 0.5f, cy = tl.y + (exy + eyy) * 0.5f;
  p.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
  p.upright = angle == 0.0f && !p.flipV;
  p.ok = true;
  return p;
}

// The pixels SDL's software renderer fills for a float box: it cuts each figure to a whole
// number, towards zero. Nothing when out of int range.
SDL_Rect truncated(const SDL_FRect& r) {
  if (!(std::fabs(r.x) < 1e6f && std::fabs(r.y) < 1e6f && r.w < 1e6f && r.h < 1e6f)) return {};
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
          static_cast<int>(r.h)};
}

// A stretched copy cut down to what of it reaches `clip`: the source texels whose stretch lands
// there, and the part of `dst` they cover (whole texels, so each keeps its place and size). SDL
// stretches a blended copy through a temporary surface as large as the whole copy, which for
// a scaled-up backdrop runs far past the window. False when nothing of it shows.
bool clipStretch(const SDL_Rect& clip, SDL_Rect& src, SDL_FRect& dst) {
  auto cut = [](float from, float length, int clipFrom, int clipLength, int& srcFrom,
                int& srcLength, float& dstFrom, float& dstLength) {
    const float visible0 = std::max(from, static_cast<float>(clipFrom));
    const float visible1 = std::min(from + length, static_cast<float>(clipFrom + clipLength));
    if (visible1 <= visible0) return false;
    if (visible0 == from && visible1 == from + length) return true;
    const float scale = length / static_cast<float>(srcLength);
    const int t0 =
        std::clamp(static_cast<int>(std::floor((visible0 - from) / scale)), 0, srcLength);
    const int t1 =
        std::clamp(static_cast<int>(std::ceil((visible1 - from) / scale)), t0, srcLength);
    if (t1 == t0) return false;
    srcFrom += t0;
    srcLength = t1 - t0;
    dstFrom = from + static_cast<float>(t0) * scale;
    dstLength = static_cast<float>(t1 - t0) * scale;
    return true;
  };
  return cut(dst.x, dst.w, clip.x, clip.w, src.x, src.w, dst.x, dst.w) &&
         cut(dst.y, dst.h, clip.y, clip.h, src.y, src.h, dst.y, dst.h);
}

SDL_Rect inset(const SDL_Rect& r, int by) {
  return {r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by)};
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// Walks a tree as drawing it will, to learn beforehand which later draws cover what: the render
// textures' opaque tiles, and opaque pictures and fills drawn upright at full opacity.
class SdlRenderer::Plan : public Renderer {
 public:
  explicit Plan(SdlRenderer& owner) : owner_(owner) {}

  struct Texture {
    const Canvas* rt = nullptr;
    Affine world;
    std::size_t paint = 0;
  };
  std::vector<Texture> unclipped;  // the textures drawn outside every clip
  std::size_t draws = 0;

  void start() {
    unclipped.clear();
    clips_.clear();
    draws = 0;
  }

  void drawPicture(const std::string& name, Extent size, const Affine& world, int opacity,
                   bool flipX, Rgb) override {
    if (opacity >= 255) {
      SDL_Texture* tex = owner_.picture(name);
      if (tex && owner_.opaque_.count(tex)) cover(size, world, flipX, tex);
    }
    ++draws;
  }
  void drawRect(Extent size, const Affine& world, Rgba c) override {
    if (c.a == 255) cover(size, world, false, nullptr);
    ++draws;
  }
  void drawLabel(const Caption&, const Affine&) override { ++draws; }
  void drawLoadingBar(const ProgressBar&, const Affine&) override { ++draws; }
  void drawParticles(const Emitter&, const Affine&) override { ++draws; }
  void drawCanvas(const Canvas& rt, const Affine& world) override {
    if (clips_.empty()) unclipped.push_back({&rt, world, draws});
    ++draws;
  }
  void pushClip(const Box& r) override { clips_.push_back(owner_.clipOf(r, clip())); }
  void popClip() override {
    if (!clips_.empty()) clips_.pop_back();
  }

 private:
  SDL_Rect clip() const {
    return clips_.empty() ? SDL_Rect{0, 0, owner_.w_, owner_.h_} : clips_.back();
  }

  // What an opaque picture (or fill, without a texture) surely sets to its own colour, within
  // its clip: a copy at its own size on whole pixels exactly, a stretched copy or a fill a pixel
  // inside its box.
  void cover(Extent size, const Affine& world, bool flipX, SDL_Texture* tex) {
    if (!owner_.unscaled_ || size.width <= 0.0f || size.height <= 0.0f) return;
    const Placement p = placeBox(size, world, flipX, static_cast<float>(owner_.h_));
    if (!p.ok || !(tex ? p.upright : p.axisAligned)) return;
    const SDL_FRect& box = tex ? p.dst : p.axisBox;
    int tw = 0, th = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const SDL_Rect r =
        tex && exactCopy(box, {0, 0, tw, th}) ? truncated(box) : inset(truncated(box), 1);
    const SDL_Rect within = clip();
    SDL_Rect out{0, 0, 0, 0};
    if (SDL_IntersectRect(&r, &within, &out)) owner_.opaqueRects_.push_back({out, draws});
  }

  SdlRenderer& owner_;
  std::vector<SDL_Rect> clips_;
};

SdlRenderer::SdlRenderer(SDL_Renderer* r, int width, int height, SDL_Surface* surface)
    : r_(r), w_(width), h_(height), surface_(surface) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() = default;

SDL_FPoint SdlRenderer::toScreen(Point p) const {
  return {p.x, static_cast<float>(h_) - p.y};
}

SDL_Texture* SdlRenderer::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) {
    media::PictureStore& store = media::PictureStore::instance();
    const media::Bitmap& b = store.bitmap(name);
    TexturePtr t = textureOf(b);
    if (t && b.opaque()) opaque_.insert(t.get());
    store.handedOver(name);  // the texture holds the texels now
    it = pictures_.emplace(name, PictureTexture{std::move(t), 0}).first;
  }
  it->second.used = sweep_.frame();
  return it->second.tex.get();
}

// The store's straight RGBA bytes as kTextureFormat texels, written into the texture itself
// where it can be locked (software: its texels are then the renderer's own surface, which our
// pixel loops may read), with no surface in between.
TexturePtr SdlRenderer::textureOf(const media::Bitmap& b) {
  const int w = std::max(1, b.width), h = std::max(1, b.height);
  const bool whole = b.rgba.size() == static_cast<std::size_t>(w) * h * 4;
  auto convert = [&](Uint32* out, int y) {
    const std::uint8_t* in = b.rgba.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, in += 4) {
      out[x] = Uint32{in[3]} << 24 | Uint32{in[0]} << 16 | Uint32{in[1]} << 8 | in[2];
    }
  };
  TexturePtr t(SDL_CreateTexture(r_, kTextureFormat,
                                 software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                 w, h));
  if (!t) return t;
  if (whole && software_) {
    void* px = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.get(), nullptr, &px, &pitch) != 0) return {};
    for (int y = 0; y < h; ++y) {
      convert(reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(px) +
                                        static_cast<std::size_t>(y) * pitch),
              y);
    }
    SDL_UnlockTexture(t.get());
    readable_.insert(t.get());
  } else if (whole) {
    std::vector<Uint32> texels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) convert(texels.data() + static_cast<std::size_t>(y) * w, y);
    SDL_UpdateTexture(t.get(), nullptr, texels.data(), w * 4);
  }
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  return t;
}

// Once a screen is gone, the pictures not drawn since it went are released (made again when
// next wanted).
void SdlRenderer::releaseGoneScreens() {
  if (!sweep_.finish()) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.used >= sweep_.since()) {
      ++it;
      continue;
    }
    opaque_.erase(it->second.tex.get());
    readable_.erase(it->second.tex.get());
    it = pictures_.erase(it);
  }
  scratch_.reset();
  for (TexturePtr& t : targets_) t.reset();
}

// Textures hold kTextureFormat texels. Software ones are made streaming: their texels are then
// the renderer's own surface, which our pixel loops may read.
TexturePtr SdlRenderer::makeTexture(SDL_Surface* s) {
  SurfacePtr converted;
  if (s->format->format != kTextureFormat) {
    converted.reset(SDL_ConvertSurfaceFormat(s, kTextureFormat, 0));
    if (!converted) return nullptr;
    s = converted.get();
  }
  TexturePtr t;
  if (software_) {
    t.reset(SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, s->w, s->h));
    if (t && SDL_UpdateTexture(t.get(), nullptr, s->pixels, s->pitch) == 0) {
      readable_.insert(t.get());
    } else {
      t.reset();
    }
  }
  if (!t) t.reset(SDL_CreateTextureFromSurface(r_, s));
  if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* SdlRenderer::dot() {
  if (!dot_) {
    if (SurfacePtr s = surfaceOf(media::particleDot())) dot_ = makeTexture(s.get());
  }
  return dot_.get();
}

SDL_Texture* SdlRenderer::white() {
  if (!white_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, kTextureFormat));
    if (s) {
      SDL_FillRect(s.get(), nullptr, 0xffffffffu);
      white_.reset(SDL_CreateTextureFromSurface(r_, s.get()));
      if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
    }
  }
  return white_.get();
}

SDL_Texture* SdlRenderer::target(int which) {
  if (!targets_[which]) {
    targets_[which].reset(SDL_CreateTexture(r_, kTargetFormat, SDL_TEXTUREACCESS_TARGET, w_, h_));
    if (targets_[which]) SDL_SetTextureBlendMode(targets_[which].get(), SDL_BLENDMODE_NONE);
  }
  return targets_[which].get();
}

// Every picture goes through SDL's copy (upright or turned). SDL 2.26's software renderer can
// crash on large textured triangles, so nothing here draws textured triangles at all. What lies
// wholly outside the clip (or the target) never reaches SDL.
void SdlRenderer::quad(SDL_Texture* tex, Extent local, const Affine& world, Uv uv, SDL_Color mod,
                       bool flipX) {
  if (clippedAway_ || local.width <= 0.0f || local.height <= 0.0f || mod.a == 0) return;
  const Placement p = placeBox(local, world, flipX, static_cast<float>(h_));
  if (!p.ok) return;

  if (!tex) {
    if (p.axisAligned) {
      const SDL_FRect& rect = p.axisBox;
      const SDL_Rect reach = outward(rect);
      if (!onTarget(reach) || hidden(reach)) return;
      if (mod.a < 255 && fillDirectly(rect, mod)) return;
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r_, mod.r, mod.g, mod.b, mod.a);
      SDL_RenderFillRectF(r_, &rect);
      return;
    }
    tex = white();
    if (!tex) return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)),
               std::max(1, static_cast<int>(std::lround((uv.u1 - uv.u0) * tw))),
               std::max(1, static_cast<int>(std::lround((uv.v1 - uv.v0) * th)))};
  const SDL_FRect& dst = p.dst;
  const SDL_Rect reach = p.upright ? outward(dst) : turnedHull(dst, p.angle);
  if (!onTarget(reach) || hidden(reach)) return;
  SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(tex, mod.a);
  bool blend = true;
  if (opaque_.count(tex)) {
    // A turned copy has transparent corners, so only upright ones may skip blending.
    blend = !(mod.a == 255 && p.angle == 0.0f);
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
  if (p.upright && exactCopy(dst, src)) {
    copyVisible(tex, src, {static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h}, mod,
                blend);
  } else if (p.upright) {
    // The plain blit: far cheaper than a turned copy.
    if (!stretchDirectly(tex, src, dst, mod, blend)) {
      SDL_Rect cutSrc = src;
      SDL_FRect cutDst = dst;
      if (clipStretch(clipRect(), cutSrc, cutDst)) SDL_RenderCopyF(r_, tex, &cutSrc, &cutDst);
    }
  } else {
    const SDL_FPoint centre{dst.w * 0.5f, dst.h * 0.5f};
    SDL_RenderCopyExF(r_, tex, &src, &dst, p.angle, &centre,
                      p.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

SDL_Rect SdlRenderer::clipRect() const {
  return clips_.empty() ? SDL_Rect{0, 0, w_, h_} : clips_.back();
}

bool SdlRenderer::onTarget(const SDL_Rect& reach) const {
  const SDL_Rect clip = clipRect();
  return SDL_HasIntersection(&reach, &clip) == SDL_TRUE;
}

// Our own pixel loops run only where the renderer draws into a surface of ours, with no texture
// as its target, and read texels only of textures made readable.
bool SdlRenderer::directTo(SDL_Texture* tex) const {
  return surface_ && unscaled_ && SDL_GetRenderTarget(r_) == nullptr &&
         (tex == nullptr || readable_.count(tex));
}

// The texels of a readable texture (a streaming one, whose software copy is its own surface).
const Uint32* SdlRenderer::texels(SDL_Texture* tex, int& pitch) {
  void* px = nullptr;
  if (SDL_LockTexture(tex, nullptr, &px, &pitch) != 0) return nullptr;
  SDL_UnlockTexture(tex);  // a software texture stays where it is; nothing is uploaded
  return static_cast<const Uint32*>(px);
}

Uint32* SdlRenderer::targetRow(int y) {
  return reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                   static_cast<std::size_t>(y) * surface_->pitch);
}

// A half-clear fill, blended by our loop: SDL's per-pixel one costs a full-window layer
// milliseconds.
bool SdlRenderer::fillDirectly(const SDL_FRect& rect, SDL_Color c) {
  if (!directTo(nullptr)) return false;
  // As SDL's software renderer takes a fill: cut towards zero, at least one pixel.
  SDL_Rect whole = truncated(rect);
  whole.w = std::max(whole.w, 1);
  whole.h = std::max(whole.h, 1);
  const SDL_Rect clip = clipRect();
  SDL_Rect box{0, 0, 0, 0};
  if (!SDL_IntersectRect(&whole, &clip, &box)) return true;
  SDL_RenderFlush(r_);
  for (int y = box.y; y < box.y + box.h; ++y) {
    blendFillRow(targetRow(y) + box.x, box.w, c.r, c.g, c.b, c.a);
  }
  return true;
}

// A copy at its own size on whole pixels. Blended copies and plain ones go through our loops
// (SDL's general blend is slow, and its fast one rounds otherwise on x86 than elsewhere); tinted
// unblended ones through SDL.
void SdlRenderer::copyExact(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                            SDL_Color mod, bool blend) {
  const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
  int pitch = 0;
  const Uint32* from = (blend || !modulated) && directTo(tex) ? texels(tex, pitch) : nullptr;
  if (!from) {
    SDL_RenderCopy(r_, tex, &src, &dst);
    return;
  }
  const SDL_Rect clip = clipRect();
  SDL_Rect box{0, 0, 0, 0};
  if (!SDL_IntersectRect(&dst, &clip, &box)) return;
  SDL_RenderFlush(r_);
  const Modulation m{mod.r, mod.g, mod.b, mod.a};
  const bool opaque = opaque_.count(tex) != 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    const Uint32* row =
        reinterpret_cast<const Uint32*>(reinterpret_cast<const std::uint8_t*>(from) +
                                        static_cast<std::size_t>(src.y + y - dst.y) * pitch) +
        src.x + (box.x - dst.x);
    Uint32* out = targetRow(y) + box.x;
    if (!blend) {
      copyRow(out, row, box.w);
    } else if (!modulated) {
      blendRow(out, row, box.w);
    } else {
      (opaque ? blendModulatedOpaqueRow : blendModulatedRow)(out, row, box.w, m);
    }
  }
}

// A stretched copy: only the pixels inside the clip are sampled, each from the texel SDL's stretch
// of the whole copy gives. SDL would stretch one reaching past the target into a temporary
// surface first (one past a scaled-up backdrop runs to tens of megabytes a frame), and it
// stretches slowly between the texture and target formats.
bool SdlRenderer::stretchDirectly(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dstF,
                                  SDL_Color mod, bool blend) {
  const SDL_Rect dst = truncated(dstF);
  if (dst.w <= 0 || dst.h <= 0 || !directTo(tex)) return false;
  const SDL_Rect clip = clipRect();
  SDL_Rect box{0, 0, 0, 0};
  if (!SDL_IntersectRect(&dst, &clip, &box)) return true;
  int pitch = 0;
  const Uint32* from = texels(tex, pitch);
  if (!from) return false;
  columns_.resize(static_cast<std::size_t>(box.w));
  rows_.resize(static_cast<std::size_t>(box.h));
  stretchMap(src.w, dst.w, box.x - dst.x, box.w, columns_.data());
  stretchMap(src.h, dst.h, box.y - dst.y, box.h, rows_.data());
  for (int& c : columns_) c += src.x;
  auto sourceRow = [&](int y) {
    return reinterpret_cast<const Uint32*>(reinterpret_cast<const std::uint8_t*>(from) +
                                           static_cast<std::size_t>(src.y + rows_[y]) * pitch);
  };
  const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
  SDL_RenderFlush(r_);
  if (!blend && !modulated) {
    for (int y = 0; y < box.h; ++y) {
      Uint32* out = targetRow(box.y + y) + box.x;
      const Uint32* in = sourceRow(y);
      for (int x = 0; x < box.w; ++x) out[x] = targetTexel(in[columns_[x]]);
    }
    return true;
  }
  if (blend) {
    const Modulation m{mod.r, mod.g, mod.b, mod.a};
    for (int y = 0; y < box.h; ++y) {
      Uint32* out = targetRow(box.y + y) + box.x;
      if (modulated) {
        blendModulatedRowMapped(out, sourceRow(y), columns_.data(), box.w, m);
      } else {
        blendRowMapped(out, sourceRow(y), columns_.data(), box.w);
      }
    }
    return true;
  }
  // Any other blend: the stretched pixels go into a scratch texture, which SDL then copies as it
  // would have copied its temporary surface.
  SDL_Texture* scratch = this->scratch();
  void* px = nullptr;
  int scratchPitch = 0;
  if (!scratch || SDL_LockTexture(scratch, &box, &px, &scratchPitch) != 0) return false;
  for (int y = 0; y < box.h; ++y) {
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(px) +
                                            static_cast<std::size_t>(y) * scratchPitch);
    const Uint32* in = sourceRow(y);
    for (int x = 0; x < box.w; ++x) out[x] = in[columns_[x]];
  }
  SDL_UnlockTexture(scratch);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_SetTextureBlendMode(scratch, mode);
  SDL_SetTextureColorMod(scratch, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(scratch, mod.a);
  SDL_RenderCopy(r_, scratch, &box, &box);
  return true;
}

SDL_Texture* SdlRenderer::scratch() {
  if (!scratch_) {
    scratch_.reset(SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w_, h_));
  }
  return scratch_.get();
}

bool SdlRenderer::shows(Extent local, const Affine& world, int opacity, bool flipX) const {
  if (clippedAway_ || local.width <= 0.0f || local.height <= 0.0f || opacity <= 0) return false;
  const Placement p = placeBox(local, world, flipX, static_cast<float>(h_));
  if (!p.ok) return false;
  const SDL_Rect reach = p.upright ? outward(p.dst) : turnedHull(p.dst, p.angle);
  return onTarget(reach) && !hidden(reach);
}

void SdlRenderer::drawPicture(const std::string& name, Extent contentSize, const Affine& world,
                              int opacity, bool flipX, Rgb tint) {
  drawing_ = draws_++;
  // A picture that would show nothing (a clear button, one parked far off the window, one under
  // opaque dirt) gets no texture made.
  if (!shows(contentSize, world, opacity, flipX)) return;
  quad(picture(name), contentSize, world, Uv{}, modColor(tint, opacity), flipX);
}

void SdlRenderer::drawRect(Extent size, const Affine& world, Rgba c) {
  drawing_ = draws_++;
  quad(nullptr, size, world, Uv{}, SDL_Color{c.r, c.g, c.b, c.a}, false);
}

void SdlRenderer::drawLabel(const Caption& label, const Affine& world) {
  drawing_ = draws_++;
  const int px = std::max(1, static_cast<int>(std::lround(label.fontSize())));
  auto key = std::make_tuple(label.text(), label.fontFile(), px);
  auto it = labels_.find(key);
  if (it == labels_.end()) {
    LabelTex lt;
    if (SurfacePtr s = renderText(label.text(), label.fontFile(), px)) {
      lt.tex = makeTexture(s.get());
      lt.w = s->w;
      lt.h = s->h;
    }
    it = labels_.emplace(key, std::move(lt)).first;
  }
  LabelTex& lt = it->second;
  lt.used = true;
  if (!lt.tex) return;
  // Centred across the label's box and hanging from its top edge.
  const Extent cs = label.extent();
  Affine place{1, 0, 0, 1, (cs.width - lt.w) * 0.5f, cs.height - lt.h};
  const Rgba c = label.colour();
  SDL_Color mod{c.r, c.g, c.b, static_cast<Uint8>(c.a * std::clamp(label.alpha(), 0, 255) / 255)};
  quad(lt.tex.get(), Extent(lt.w, lt.h), world * place, Uv{}, mod, false);
}

void SdlRenderer::drawLoadingBar(const ProgressBar& bar, const Affine& world) {
  drawing_ = draws_++;
  const float p = bar.filled() / 100.0f;
  if (p <= 0.0f) return;
  const Extent cs = bar.extent();
  quad(picture(bar.pictureName()), Extent(cs.width * p, cs.height), world, Uv{0, 0, p, 1},
       modColor(Rgb::kWhite, bar.alpha()), false);
}

void SdlRenderer::drawParticles(const Emitter& ps, const Affine& world) {
  drawing_ = draws_++;
  if (clippedAway_) return;
  SDL_Texture* tex = ps.texturePicture().empty() ? dot() : picture(ps.texturePicture());
  if (!tex) return;
  // Round dots: upright squares at each particle's place, sized by the emitter's scale.
  const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
  const float alpha = std::clamp(ps.alpha(), 0, 255) / 255.0f;
  SDL_SetTextureBlendMode(tex, ps.isAdditive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  for (const Particle& p : ps.particles()) {
    const float side = p.currentSize() * scale;
    if (!(side > 0.0f)) continue;
    const Rgba c = p.currentColor();
    const SDL_FPoint at = toScreen(world.apply(p.pos));
    SDL_FRect dst{at.x - side * 0.5f, at.y - side * 0.5f, side, side};
    if (hidden(outward(dst))) continue;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(c.a * alpha)));
    SDL_RenderCopyF(r_, tex, nullptr, &dst);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

// Texels are premultiplied RGBA with rows bottom-up; SDL blends straight ARGB top-down. Only what
// changed since the last upload is converted again, which during rubbing is a stamp's square.
void SdlRenderer::upload(const Canvas& rt, RtTex& e) {
  const int w = rt.pixelWidth(), h = rt.pixelHeight();
  TexelRect area{0, 0, w, h};
  if (e.revision != 0) {
    if (const std::optional<TexelRect> changed = rt.changedSince(e.revision)) {
      area = {std::max(0, changed->x0), std::max(0, changed->y0), std::min(w, changed->x1),
              std::min(h, changed->y1)};
    }
  }
  const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
  if (e.revision == 0 || e.tiles.size() != static_cast<std::size_t>(cols) * rows) {
    area = {0, 0, w, h};
    e.tiles.assign(static_cast<std::size_t>(cols) * rows, Partial);
  }
  e.revision = rt.revision();
  e.w = w;
  e.h = h;
  if (area.empty()) return;

  const std::uint8_t* kTable = straightTable();
  const std::uint8_t* src = rt.rgba().data();
  const int aw = area.x1 - area.x0, ah = area.y1 - area.y0;
  // Converted straight into the texture's own memory: no copy of the area is kept between.
  const SDL_Rect dst{area.x0, h - area.y1, aw, ah};
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(e.tex.get(), &dst, &locked, &pitch) != 0) return;
  for (int y = area.y0; y < area.y1; ++y) {
    const std::uint8_t* in = src + (static_cast<std::size_t>(y) * w + area.x0) * 4;
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(locked) +
                                            static_cast<std::size_t>(area.y1 - 1 - y) * pitch);
    for (int x = 0; x < aw; ++x, in += 4) {
      // Opaque texels, most of a mask, need no table: their colour stands as it is.
      if (in[3] == 255) {
        out[x] = 0xff000000u | Uint32{in[0]} << 16 | Uint32{in[1]} << 8 | in[2];
        continue;
      }
      const std::uint8_t* row = kTable + in[3] * 256;
      out[x] =
          Uint32{in[3]} << 24 | Uint32{row[in[0]]} << 16 | Uint32{row[in[1]]} << 8 | row[in[2]];
    }
  }
  SDL_UnlockTexture(e.tex.get());

  // The tiles the area reaches, from the texels' alpha (the same before and after conversion).
  for (int ty = dst.y / kTile; ty <= (dst.y + ah - 1) / kTile; ++ty) {
    for (int tx = area.x0 / kTile; tx <= (area.x1 - 1) / kTile; ++tx) {
      unsigned all = 255, any = 0;
      const int x0 = tx * kTile, x1 = std::min(w, x0 + kTile);
      for (int yy = ty * kTile; yy < std::min(h, ty * kTile + kTile); ++yy) {
        const std::uint8_t* in = src + (static_cast<std::size_t>(h - 1 - yy) * w + x0) * 4 + 3;
        for (int x = x0; x < x1; ++x, in += 4) {
          all &= *in;
          any |= *in;
        }
      }
      e.tiles[static_cast<std::size_t>(ty) * cols + tx] =
          all == 255 ? Opaque : (any == 0 ? Clear : Partial);
    }
  }
  e.opaque.clear();
  e.partial.clear();
  mergeCells(
      cols, rows, Clear,
      [&](int cx, int cy) { return e.tiles[static_cast<std::size_t>(cy) * cols + cx]; },
      [&](int cx0, int cx1, int cy) {
        const int y = cy * kTile;
        return SDL_Rect{cx0 * kTile, y, std::min(w, cx1 * kTile) - cx0 * kTile,
                        std::min(h, y + kTile) - y};
      },
      [&](std::uint8_t kind, const SDL_Rect& r) {
        (kind == Opaque ? e.opaque : e.partial).push_back(r);
      },
      cellsOpen_, cellsNext_);
}

// Where the texture lands when it is shown upright at its own size on whole pixels, by the
// software renderer: then it can be copied tile by tile.
bool SdlRenderer::tilesAt(const Canvas& rt, const Affine& world, int& x, int& y) const {
  const int w = rt.pixelWidth(), h = rt.pixelHeight();
  if (!software_ || rt.extent() != Extent(static_cast<float>(w), static_cast<float>(h)) ||
      world.a != 1.0f || world.b != 0.0f || world.c != 0.0f || world.d != 1.0f) {
    return false;
  }
  float sx = 0.0f, sy = 0.0f;
  SDL_RenderGetScale(r_, &sx, &sy);
  const SDL_FPoint tl = toScreen(world.apply({0.0f, static_cast<float>(h)}));
  if (sx != 1.0f || sy != 1.0f || !(std::fabs(tl.x) < 1e6f && std::fabs(tl.y) < 1e6f) ||
      tl.x != std::floor(tl.x) || tl.y != std::floor(tl.y)) {
    return false;
  }
  x = static_cast<int>(tl.x);
  y = static_cast<int>(tl.y);
  return true;
}

// Opaque tiles are copied without blending and clear ones not at all. False where tiles do not
// apply (the caller then draws the whole texture).
bool SdlRenderer::drawTiles(const Canvas& rt, const RtTex& e, const Affine& world) {
  int dx = 0, dy = 0;
  if (!tilesAt(rt, world, dx, dy)) return false;
  const Uint8 alpha = static_cast<Uint8>(std::clamp(rt.alpha(), 0, 255));
  if (clippedAway_ || alpha == 0) return true;  // as quad() draws nothing
  SDL_Texture* tex = e.tex.get();
  const SDL_Color mod{255, 255, 255, alpha};
  auto copy = [&](const SDL_Rect& r, bool blend) {
    const SDL_Rect to{r.x + dx, r.y + dy, r.w, r.h};
    if (onTarget(to) && !hidden(to)) copyExact(tex, r, to, mod, blend);
  };
  SDL_SetTextureAlphaMod(tex, alpha);
  // Under a blend, an opaque texel replaces what is there and a clear one leaves it; with the
  // texture's opacity below 255 opaque texels blend as well.
  if (alpha == 255) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& r : e.opaque) copy(r, alpha < 255);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  for (const SDL_Rect& r : e.partial) copy(r, true);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

SdlRenderer::RtTex* SdlRenderer::texture(const Canvas& rt) {
  const int w = rt.pixelWidth(), h = rt.pixelHeight();
  RtTex& e = rts_[&rt];
  e.used = true;
  int tw = 0, th = 0;
  if (e.tex) SDL_QueryTexture(e.tex.get(), nullptr, nullptr, &tw, &th);
  if (!e.tex || tw != w || th != h) {
    readable_.erase(e.tex.get());
    e.tex.reset(SDL_CreateTexture(r_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w, h));
    e.revision = 0;
    if (!e.tex) return nullptr;
    SDL_SetTextureBlendMode(e.tex.get(), SDL_BLENDMODE_BLEND);
    if (software_) readable_.insert(e.tex.get());
  }
  if (e.revision != rt.revision()) upload(rt, e);
  return &e;
}

void SdlRenderer::drawCanvas(const Canvas& rt, const Affine& world) {
  drawing_ = draws_++;
  RtTex* e = texture(rt);
  if (!e || drawTiles(rt, *e, world)) return;
  quad(e->tex.get(), rt.extent(), world, Uv{}, modColor(Rgb::kWhite, rt.alpha()), false);
}

// A tree is walked twice: first to find what will cover what is drawn before it (render
// textures' opaque tiles, opaque pictures and fills), then to draw.
void SdlRenderer::planTree(Node* root) {
  covers_.clear();
  opaqueRects_.clear();
  planned_ = root;
  if (!root || !software_) return;
  float sx = 0.0f, sy = 0.0f;
  SDL_RenderGetScale(r_, &sx, &sy);
  unscaled_ = sx == 1.0f && sy == 1.0f;
  if (!plan_) plan_ = std::make_unique<Plan>(*this);
  plan_->start();
  root->drawTree(*plan_, Affine{});
  for (const Plan::Texture& t : plan_->unclipped) {
    int x = 0, y = 0;
    if (t.rt->alpha() < 255 || !tilesAt(*t.rt, t.world, x, y)) continue;
    if (const RtTex* e = texture(*t.rt)) covers_.push_back({e, x, y, t.paint});
  }
}

bool SdlRenderer::coversTarget() const {
  const SDL_Rect all{0, 0, w_, h_};
  return std::any_of(opaqueRects_.begin(), opaqueRects_.end(),
                     [&](const OpaqueRect& o) { return inside(all, o.rect); });
}

void SdlRenderer::drawTree(Node* root) {
  if (planned_ != root) planTree(root);
  draws_ = 0;
  if (root) root->drawTree(*this, Affine{});
  covers_.clear();
  opaqueRects_.clear();
  planned_ = nullptr;
}

// Cell (cx, cy) of the cover's tiles is an opaque tile, whole inside the texture.
bool SdlRenderer::covered(const Cover& c, int cx, int cy) const {
  const int cols = (c.tex->w + kTile - 1) / kTile, rows = (c.tex->h + kTile - 1) / kTile;
  if (cx < 0 || cy < 0 || cx >= cols || cy >= rows || (cx + 1) * kTile > c.tex->w ||
      (cy + 1) * kTile > c.tex->h) {
    return false;
  }
  return c.tex->tiles[static_cast<std::size_t>(cy) * cols + cx] == Opaque;
}

// True when a later texture copies opaque tiles over all of `box`.
bool SdlRenderer::hidden(const SDL_Rect& box) const {
  if (box.w <= 0 || box.h <= 0) return false;
  for (const OpaqueRect& o : opaqueRects_) {
    if (o.paint > drawing_ && inside(box, o.rect)) return true;
  }
  for (const Cover& c : covers_) {
    if (c.paint <= drawing_) continue;
    const int cx0 = floorDiv(box.x - c.x, kTile), cx1 = floorDiv(box.x + box.w - 1 - c.x, kTile);
    const int cy0 = floorDiv(box.y - c.y, kTile), cy1 = floorDiv(box.y + box.h - 1 - c.y, kTile);
    bool all = true;
    for (int cy = cy0; cy <= cy1 && all; ++cy) {
      for (int cx = cx0; cx <= cx1 && all; ++cx) all = covered(c, cx, cy);
    }
    if (all) return true;
  }
  return false;
}

// An upright copy at its own size on whole pixels: only the parts no later texture covers. Each
// texel lands where the whole copy would put it.
void SdlRenderer::copyVisible(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                              SDL_Color mod, bool blend) {
  const Cover* cover = nullptr;
  for (const Cover& c : covers_) {
    if (c.paint > drawing_) cover = &c;
  }
  if (!cover) {
    copyExact(tex, src, dst, mod, blend);
    return;
  }
  const int cx0 = floorDiv(dst.x - cover->x, kTile),
            cx1 = floorDiv(dst.x + dst.w - 1 - cover->x, kTile);
  const int cy0 = floorDiv(dst.y - cover->y, kTile),
            cy1 = floorDiv(dst.y + dst.h - 1 - cover->y, kTile);
  pieces_.clear();
  mergeCells(
      cx1 - cx0 + 1, cy1 - cy0 + 1, 1,
      [&](int cx, int cy) -> std::uint8_t { return covered(*cover, cx0 + cx, cy0 + cy) ? 1 : 0; },
      [&](int from, int to, int cy) {
        SDL_Rect cells{cover->x + (cx0 + from) * kTile, cover->y + (cy0 + cy) * kTile,
                       (to - from) * kTile, kTile};
        SDL_Rect piece{0, 0, 0, 0};
        SDL_IntersectRect(&cells, &dst, &piece);
        return piece;
      },
      [&](std::uint8_t, const SDL_Rect& r) { pieces_.push_back(r); }, cellsOpen_, cellsNext_);
  for (const SDL_Rect& r : pieces_) {
    const SDL_Rect from{src.x + (r.x - dst.x), src.y + (r.y - dst.y), r.w, r.h};
    copyExact(tex, from, r, mod, blend);
  }
}

SDL_Rect SdlRenderer::clipOf(const Box& r, const SDL_Rect& within) const {
  const int x0 = static_cast<int>(std::floor(r.left()));
  const int y0 = static_cast<int>(std::floor(h_ - r.top()));
  const int x1 = static_cast<int>(std::ceil(r.right()));
  const int y1 = static_cast<int>(std::ceil(h_ - r.bottom()));
  SDL_Rect want{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&within, &want, &out)) out = {0, 0, 0, 0};
  return out;
}

void SdlRenderer::pushClip(const Box& r) {
  clips_.push_back(clipOf(r, clips_.empty() ? SDL_Rect{0, 0, w_, h_} : clips_.back()));
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  // An empty clip would switch SDL's clipping off, so nothing is drawn instead.
  clippedAway_ = !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
  if (clips_.empty() || clippedAway_) {
    SDL_RenderSetClipRect(r_, nullptr);
  } else {
    SDL_RenderSetClipRect(r_, &clips_.back());
  }
}

void SdlRenderer::paintFrame(Scene* s) {
  clips_.clear();
  applyClip();
  drawTree(s);
  clips_.clear();
  applyClip();
}

void SdlRenderer::fillBlack(float alpha) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, 0, 0, 0,
                         static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255)));
  SDL_RenderFillRect(r_, nullptr);
}

// The incoming frame shows through a sector that sweeps clockwise from twelve o'clock, copied
// one column at a time: on each column the sector is a single run of rows.
void SdlRenderer::drawRadial(SDL_Texture* incoming, float progress) {
  const float sweep = std::clamp(progress, 0.0f, 1.0f) * 2.0f * kPi;
  if (sweep <= 0.0f) return;
  const float cx = w_ * 0.5f, cy = h_ * 0.5f;
  const float cot = std::cos(sweep) / std::sin(sweep);
  for (int x = 0; x < w_; ++x) {
    const float dx = x + 0.5f - cx;  // never 0
    // Rows (down from the centre) where the clockwise angle from straight up is below the sweep:
    // on the right half angles grow downwards, on the left half upwards.
    float top = -cy, bottom = h_ - cy;
    if (dx > 0.0f) {
      if (sweep < kPi) bottom = std::min(bottom, -dx * cot);
    } else {
      if (sweep <= kPi) continue;
      if (sweep < 2.0f * kPi) top = std::max(top, -dx * cot);
    }
    const int y0 = static_cast<int>(std::ceil(cy + top - 0.5f));
    const int y1 = static_cast<int>(std::ceil(cy + bottom - 0.5f));
    if (y1 <= y0) continue;
    SDL_Rect strip{x, y0, 1, y1 - y0};
    SDL_RenderCopy(r_, incoming, &strip, &strip);
  }
}

// The outgoing frame splits into three columns that slide off, alternately up and down.
void SdlRenderer::drawColumns(SDL_Texture* outgoing, float progress) {
  const int cols = 3;
  const int shift = static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * h_));
  for (int i = 0; i < cols; ++i) {
    const int x0 = w_ * i / cols, x1 = w_ * (i + 1) / cols;
    SDL_Rect src{x0, 0, x1 - x0, h_};
    SDL_Rect dst{x0, i % 2 == 0 ? -shift : shift, x1 - x0, h_};
    SDL_RenderCopy(r_, outgoing, &src, &dst);
  }
}

// The clear is left out where opaque pictures cover the whole target anyway.
void SdlRenderer::clearUnder(Node* root, Rgba bg) {
  planTree(root);
  if (coversTarget()) return;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(r_);
}

void SdlRenderer::renderTree(Node* root, Rgba bg) {
  sweep_.startTree(root);
  clearUnder(root, bg);
  clips_.clear();
  applyClip();
  drawTree(root);
  clips_.clear();
  applyClip();
  endFrame();
}

void SdlRenderer::renderFrame(Runtime& d) {
  sweep_.start(d.currentScene(), d.inTransition(), d.frameCount());
  Scene* in = d.currentScene();
  Scene* out = d.outgoingScene();
  const Transition t = d.currentTransition();
  const float p = d.transitionProgress();
  SDL_Texture* aside = nullptr;
  if (d.inTransition() && out && in && t.kind != Transition::Kind::None) aside = target(0);
  Scene* first = !aside || t.kind == Transition::Kind::Fade ? (aside && p < 0.5f ? out : in)
                 : t.kind == Transition::Kind::ClockSweep   ? out
                                                            : in;
  clearUnder(first, {0, 0, 0, 255});

  if (!aside) {
    paintFrame(in);
  } else if (t.kind == Transition::Kind::Fade) {
    // Through black: out to black in the first half, black to in in the second.
    paintFrame(p < 0.5f ? out : in);
    fillBlack(p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f);
  } else {
    Scene* front = t.kind == Transition::Kind::ClockSweep ? in : out;
    paintFrame(t.kind == Transition::Kind::ClockSweep ? out : in);
    SDL_Texture* prev = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, aside);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    paintFrame(front);
    SDL_SetRenderTarget(r_, prev);
    if (t.kind == Transition::Kind::ClockSweep) {
      drawRadial(aside, p);
    } else {
      drawColumns(aside, p);
    }
  }
  endFrame();
}

void SdlRenderer::endFrame() {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (!it->second.used) readable_.erase(it->second.tex.get());
    it = it->second.used ? std::next(it) : labels_.erase(it);
  }
  for (auto& [k, l] : labels_) l.used = false;
  for (auto it = rts_.begin(); it != rts_.end();) {
    if (!it->second.used) readable_.erase(it->second.tex.get());
    it = it->second.used ? std::next(it) : rts_.erase(it);
  }
  for (auto& [k, r] : rts_) r.used = false;
  releaseGoneScreens();
}

}  // namespace eng::sdl
