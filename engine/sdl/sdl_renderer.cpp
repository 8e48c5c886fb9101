// Drawing of node trees and transitions onto an SDL renderer.
#include <algorithm>
#include <cmath>

#include "eng/particles.h"
#include "eng/widgets.h"
#include "sdl_internal.h"

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color modColor(Rgb tint, int opacity) {
  return {tint.r, tint.g, tint.b, static_cast<Uint8>(std::clamp(opacity, 0, 255))};
}

// A soft round dot: the particle picture when a description names none.
SurfacePtr makeDot() {
  constexpr int kSide = 32;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  SDL_LockSurface(s.get());
  for (int y = 0; y < kSide; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < kSide; ++x) {
      float dx = (x + 0.5f) / (kSide / 2.0f) - 1.0f, dy = (y + 0.5f) / (kSide / 2.0f) - 1.0f;
      float k = std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
      row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
      row[x * 4 + 3] = static_cast<std::uint8_t>(std::lround(255.0f * k * std::sqrt(k)));
    }
  }
  SDL_UnlockSurface(s.get());
  return s;
}

// True when every texel of an RGBA32 surface has alpha 255.
bool isOpaque(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 3; x < s->w * 4; x += 4) opaque = opaque && row[x] == 255;
  }
  SDL_UnlockSurface(s);
  return opaque;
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
template <class KindAt, class Cells, class Emit>
void mergeCells(int cols, int rows, std::uint8_t skip, KindAt kindAt, Cells cells, Emit emit) {
  struct Open {
    SDL_Rect r;
    std::uint8_t kind;
    bool carried;
  };
  std::vector<Open> open, next;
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

// Walks a tree as drawing it will, to learn beforehand which draw is which render texture's.
class DrawPlan : public Renderer {
 public:
  struct Texture {
    const Canvas* rt = nullptr;
    Affine world;
    std::size_t paint = 0;
  };
  std::vector<Texture> unclipped;  // the textures drawn outside every clip
  std::size_t draws = 0;

  void drawPicture(const std::string&, Extent, const Affine&, int, bool, Rgb) override { ++draws; }
  void drawRect(Extent, const Affine&, Rgba) override { ++draws; }
  void drawLabel(const Caption&, const Affine&) override { ++draws; }
  void drawLoadingBar(const ProgressBar&, const Affine&) override { ++draws; }
  void drawParticles(const Emitter&, const Affine&) override { ++draws; }
  void drawCanvas(const Canvas& rt, const Affine& world) override {
    if (clips_ == 0) unclipped.push_back({&rt, world, draws});
    ++draws;
  }
  void pushClip(const Box&) override { ++clips_; }
  void popClip() override { clips_ = std::max(0, clips_ - 1); }

 private:
  int clips_ = 0;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, int width, int height) : r_(r), w_(width), h_(height) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() = default;

SDL_FPoint SdlRenderer::toScreen(Point p) const {
  return {p.x, static_cast<float>(h_) - p.y};
}

SDL_Texture* SdlRenderer::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second.get();
  SDL_Surface* s = Pictures::instance().surface(name);
  // ARGB8888, the target's own format: SDL's fast blending paths need the two to match.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  TexturePtr t(SDL_CreateTextureFromSurface(r_, argb ? argb.get() : s));
  if (t) {
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    if (isOpaque(s)) opaque_.insert(t.get());
  }
  return pictures_.emplace(name, std::move(t)).first->second.get();
}

SDL_Texture* SdlRenderer::dot() {
  if (!dot_) {
    SurfacePtr s = makeDot();
    if (s) dot_.reset(SDL_CreateTextureFromSurface(r_, s.get()));
  }
  return dot_.get();
}

SDL_Texture* SdlRenderer::white() {
  if (!white_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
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
    targets_[which].reset(
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_));
    if (targets_[which]) SDL_SetTextureBlendMode(targets_[which].get(), SDL_BLENDMODE_NONE);
  }
  return targets_[which].get();
}

// Every picture goes through SDL's copy (upright or turned). SDL 2.26's software renderer can
// crash on large textured triangles, so nothing here draws textured triangles at all.
void SdlRenderer::quad(SDL_Texture* tex, Extent local, const Affine& world, Uv uv, SDL_Color mod,
                       bool flipX) {
  if (clippedAway_ || local.width <= 0.0f || local.height <= 0.0f || mod.a == 0) return;
  // Where the picture's top-left, top-right and bottom-left corners land on the target.
  const float lx0 = flipX ? local.width : 0.0f, lx1 = flipX ? 0.0f : local.width;
  const SDL_FPoint tl = toScreen(world.apply({lx0, local.height}));
  const SDL_FPoint tr = toScreen(world.apply({lx1, local.height}));
  const SDL_FPoint bl = toScreen(world.apply({lx0, 0.0f}));
  const float exx = tr.x - tl.x, exy = tr.y - tl.y, eyx = bl.x - tl.x, eyy = bl.y - tl.y;
  const float w = std::hypot(exx, exy);
  // The height across the width's direction: exact unless a skew is involved, which is drawn
  // as the nearest unskewed box.
  const float cross = exx * eyy - exy * eyx;
  const float h = w > 0.0f ? std::fabs(cross) / w : 0.0f;
  if (!(w > 1e-4f && h > 1e-4f)) return;  // degenerate or not finite

  if (!tex) {
    if (exy == 0.0f && eyx == 0.0f) {
      SDL_FRect rect{std::min(tl.x, tr.x), std::min(tl.y, bl.y), w, h};
      if (hidden(outward(rect))) return;
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r_, mod.r, mod.g, mod.b, mod.a);
      SDL_RenderFillRectF(r_, &rect);
      return;
    }
    tex = white();
    if (!tex) return;
  }
  float angle = std::atan2(exy, exx) * 180.0f / kPi;
  const float snapped = std::round(angle / 90.0f) * 90.0f;
  if (std::fabs(angle - snapped) < 1e-3f) angle = snapped;
  if (angle == -180.0f) angle = 180.0f;
  const bool flipV = cross < 0.0f;  // the picture's down runs against the copy's down
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)),
               std::max(1, static_cast<int>(std::lround((uv.u1 - uv.u0) * tw))),
               std::max(1, static_cast<int>(std::lround((uv.v1 - uv.v0) * th)))};
  // The box's centre: the middle of the diagonal from the top-left corner.
  const float cx = tl.x + (exx + eyx) * 0.5f, cy = tl.y + (exy + eyy) * 0.5f;
  SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
  SDL_FPoint centre{w * 0.5f, h * 0.5f};
  const bool upright = angle == 0.0f && !flipV;
  if (upright ? hidden(outward(dst)) : hidden(turnedHull(dst, angle))) return;
  SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(tex, mod.a);
  if (opaque_.count(tex)) {
    // A turned copy has transparent corners, so only upright ones may skip blending.
    const bool copy = mod.a == 255 && angle == 0.0f;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  if (upright && exactCopy(dst, src)) {
    copyVisible(tex, src, {static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h});
  } else if (upright) {
    SDL_RenderCopyF(r_, tex, &src, &dst);  // the plain blit: far cheaper than a turned copy
  } else {
    SDL_RenderCopyExF(r_, tex, &src, &dst, angle, &centre,
                      flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

void SdlRenderer::drawPicture(const std::string& name, Extent contentSize, const Affine& world,
                              int opacity, bool flipX, Rgb tint) {
  drawing_ = draws_++;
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
      lt.tex.reset(SDL_CreateTextureFromSurface(r_, s.get()));
      lt.w = s->w;
      lt.h = s->h;
      if (lt.tex) SDL_SetTextureBlendMode(lt.tex.get(), SDL_BLENDMODE_BLEND);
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
  rtScratch_.resize(static_cast<std::size_t>(aw) * ah);
  for (int y = area.y0; y < area.y1; ++y) {
    const std::uint8_t* in = src + (static_cast<std::size_t>(y) * w + area.x0) * 4;
    Uint32* out = rtScratch_.data() + static_cast<std::size_t>(area.y1 - 1 - y) * aw;
    for (int x = 0; x < aw; ++x, in += 4) {
      const std::uint8_t* row = kTable + in[3] * 256;
      out[x] =
          Uint32{in[3]} << 24 | Uint32{row[in[0]]} << 16 | Uint32{row[in[1]]} << 8 | row[in[2]];
    }
  }
  const SDL_Rect dst{area.x0, h - area.y1, aw, ah};
  SDL_UpdateTexture(e.tex.get(), &dst, rtScratch_.data(), aw * 4);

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
      });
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
  auto copy = [&](const SDL_Rect& r) {
    const SDL_Rect to{r.x + dx, r.y + dy, r.w, r.h};
    if (!hidden(to)) SDL_RenderCopy(r_, tex, &r, &to);
  };
  SDL_SetTextureAlphaMod(tex, alpha);
  // Under a blend, an opaque texel replaces what is there and a clear one leaves it; with the
  // texture's opacity below 255 opaque texels blend as well.
  if (alpha == 255) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& r : e.opaque) copy(r);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  for (const SDL_Rect& r : e.partial) copy(r);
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
    e.tex.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    e.revision = 0;
    if (!e.tex) return nullptr;
    SDL_SetTextureBlendMode(e.tex.get(), SDL_BLENDMODE_BLEND);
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

// A tree is walked twice: first to find the render textures that will cover what is drawn
// before them, then to draw.
void SdlRenderer::drawTree(Node* root) {
  covers_.clear();
  draws_ = 0;
  if (!root) return;
  if (software_) {
    DrawPlan plan;
    root->drawTree(plan, Affine{});
    for (const DrawPlan::Texture& t : plan.unclipped) {
      int x = 0, y = 0;
      if (t.rt->alpha() < 255 || !tilesAt(*t.rt, t.world, x, y)) continue;
      if (const RtTex* e = texture(*t.rt)) covers_.push_back({e, x, y, t.paint});
    }
  }
  root->drawTree(*this, Affine{});
  covers_.clear();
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
void SdlRenderer::copyVisible(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst) {
  const Cover* cover = nullptr;
  for (const Cover& c : covers_) {
    if (c.paint > drawing_) cover = &c;
  }
  if (!cover) {
    SDL_RenderCopy(r_, tex, &src, &dst);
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
      [&](std::uint8_t, const SDL_Rect& r) { pieces_.push_back(r); });
  for (const SDL_Rect& r : pieces_) {
    const SDL_Rect from{src.x + (r.x - dst.x), src.y + (r.y - dst.y), r.w, r.h};
    SDL_RenderCopy(r_, tex, &from, &r);
  }
}

void SdlRenderer::pushClip(const Box& r) {
  SDL_Rect prev = clips_.empty() ? SDL_Rect{0, 0, w_, h_} : clips_.back();
  const int x0 = static_cast<int>(std::floor(r.left()));
  const int y0 = static_cast<int>(std::floor(h_ - r.top()));
  const int x1 = static_cast<int>(std::ceil(r.right()));
  const int y1 = static_cast<int>(std::ceil(h_ - r.bottom()));
  SDL_Rect want{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&prev, &want, &out)) out = {0, 0, 0, 0};
  clips_.push_back(out);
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

void SdlRenderer::renderTree(Node* root, Rgba bg) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(r_);
  clips_.clear();
  applyClip();
  drawTree(root);
  clips_.clear();
  applyClip();
  endFrame();
}

void SdlRenderer::renderFrame(Runtime& d) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  Scene* in = d.currentScene();
  Scene* out = d.outgoingScene();
  const Transition t = d.currentTransition();
  const float p = d.transitionProgress();
  SDL_Texture* aside = nullptr;
  if (d.inTransition() && out && in && t.kind != Transition::Kind::None) aside = target(0);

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
    it = it->second.used ? std::next(it) : labels_.erase(it);
  }
  for (auto& [k, l] : labels_) l.used = false;
  for (auto it = rts_.begin(); it != rts_.end();) {
    it = it->second.used ? std::next(it) : rts_.erase(it);
  }
  for (auto& [k, r] : rts_) r.used = false;
}

}  // namespace eng::sdl
