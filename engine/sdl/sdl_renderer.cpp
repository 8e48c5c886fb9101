// Drawing of node trees and transitions onto an SDL renderer.
#include <algorithm>
#include <cmath>

#include "eng/particles.h"
#include "eng/widgets.h"
#include "sdl_internal.h"

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color modColor(Color3B tint, int opacity) {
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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, int width, int height) : r_(r), w_(width), h_(height) {}

SdlRenderer::~SdlRenderer() = default;

SDL_FPoint SdlRenderer::toScreen(Vec2 p) const {
  return {p.x, static_cast<float>(h_) - p.y};
}

SDL_Texture* SdlRenderer::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second.get();
  TexturePtr t(SDL_CreateTextureFromSurface(r_, Pictures::instance().surface(name)));
  if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  return pictures_.emplace(name, std::move(t)).first->second.get();
}

SDL_Texture* SdlRenderer::dot() {
  if (!dot_) {
    SurfacePtr s = makeDot();
    if (s) dot_.reset(SDL_CreateTextureFromSurface(r_, s.get()));
  }
  return dot_.get();
}

SDL_Texture* SdlRenderer::target(int which) {
  if (!targets_[which]) {
    targets_[which].reset(
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_));
    if (targets_[which]) SDL_SetTextureBlendMode(targets_[which].get(), SDL_BLENDMODE_NONE);
  }
  return targets_[which].get();
}

void SdlRenderer::quad(SDL_Texture* tex, Size local, const Affine& world, Uv uv, SDL_Color mod,
                       bool flipX) {
  if (clippedAway_ || local.width <= 0.0f || local.height <= 0.0f || mod.a == 0) return;
  const Vec2 corners[4] = {{0, 0}, {local.width, 0}, {local.width, local.height}, {0, local.height}};
  const float ul = flipX ? uv.u1 : uv.u0, ur = flipX ? uv.u0 : uv.u1;
  const SDL_FPoint tc[4] = {{ul, uv.v1}, {ur, uv.v1}, {ur, uv.v0}, {ul, uv.v0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {toScreen(world.apply(corners[i])), mod, tc[i]};
  static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, tex, v, 4, kIdx, 6);
}

void SdlRenderer::drawPicture(const std::string& name, Size contentSize, const Affine& world,
                              int opacity, bool flipX, Color3B tint) {
  quad(picture(name), contentSize, world, Uv{}, modColor(tint, opacity), flipX);
}

void SdlRenderer::drawRect(Size size, const Affine& world, Color4B c) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  quad(nullptr, size, world, Uv{}, SDL_Color{c.r, c.g, c.b, c.a}, false);
}

void SdlRenderer::drawLabel(const Label& label, const Affine& world) {
  const int px = std::max(1, static_cast<int>(std::lround(label.getFontSize())));
  auto key = std::make_tuple(label.getString(), label.getFontFile(), px);
  auto it = labels_.find(key);
  if (it == labels_.end()) {
    LabelTex lt;
    if (SurfacePtr s = renderText(label.getString(), label.getFontFile(), px)) {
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
  const Size cs = label.getContentSize();
  Affine place{1, 0, 0, 1, (cs.width - lt.w) * 0.5f, cs.height - lt.h};
  const Color4B c = label.getTextColor();
  SDL_Color mod{c.r, c.g, c.b, static_cast<Uint8>(c.a * std::clamp(label.getOpacity(), 0, 255) / 255)};
  quad(lt.tex.get(), Size(lt.w, lt.h), world * place, Uv{}, mod, false);
}

void SdlRenderer::drawLoadingBar(const LoadingBar& bar, const Affine& world) {
  const float p = bar.getPercent() / 100.0f;
  if (p <= 0.0f) return;
  const Size cs = bar.getContentSize();
  quad(picture(bar.getPictureName()), Size(cs.width * p, cs.height), world, Uv{0, 0, p, 1},
       modColor(Color3B::WHITE, bar.getOpacity()), false);
}

void SdlRenderer::drawParticles(const ParticleSystemQuad& ps, const Affine& world) {
  if (clippedAway_) return;
  SDL_Texture* tex = ps.texturePicture().empty() ? dot() : picture(ps.texturePicture());
  const auto& parts = ps.particles();
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.reserve(parts.size() * 4);
  idx.reserve(parts.size() * 6);
  const float alpha = std::clamp(ps.getOpacity(), 0, 255) / 255.0f;
  for (const Particle& p : parts) {
    const float half = p.currentSize() * 0.5f;
    if (half <= 0.0f) continue;
    Color4B c = p.currentColor();
    SDL_Color col{c.r, c.g, c.b, static_cast<Uint8>(std::lround(c.a * alpha))};
    const int base = static_cast<int>(v.size());
    const Vec2 corners[4] = {p.pos + Vec2(-half, -half), p.pos + Vec2(half, -half),
                             p.pos + Vec2(half, half), p.pos + Vec2(-half, half)};
    const SDL_FPoint tc[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) v.push_back({toScreen(world.apply(corners[i])), col, tc[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
  }
  if (v.empty()) return;
  if (tex) SDL_SetTextureBlendMode(tex, ps.isAdditive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r_, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawRenderTexture(const RenderTexture& rt, const Affine& world) {
  const int w = rt.pixelWidth(), h = rt.pixelHeight();
  RtTex& e = rts_[&rt];
  e.used = true;
  int tw = 0, th = 0;
  if (e.tex) SDL_QueryTexture(e.tex.get(), nullptr, nullptr, &tw, &th);
  if (!e.tex || tw != w || th != h) {
    e.tex.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h));
    e.revision = 0;
    if (!e.tex) return;
    SDL_SetTextureBlendMode(e.tex.get(), SDL_BLENDMODE_BLEND);
  }
  if (e.revision != rt.revision()) {
    // Texels are premultiplied with rows bottom-up; SDL blends straight alpha top-down.
    rtScratch_.resize(static_cast<std::size_t>(w) * h * 4);
    const std::uint8_t* src = rt.rgba().data();
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* in = src + static_cast<std::size_t>(y) * w * 4;
      std::uint8_t* out = rtScratch_.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
      for (int x = 0; x < w * 4; x += 4) {
        const int a = in[x + 3];
        for (int k = 0; k < 3; ++k) {
          out[x + k] = a ? static_cast<std::uint8_t>(std::min(255, (in[x + k] * 255 + a / 2) / a)) : 0;
        }
        out[x + 3] = static_cast<std::uint8_t>(a);
      }
    }
    SDL_UpdateTexture(e.tex.get(), nullptr, rtScratch_.data(), w * 4);
    e.revision = rt.revision();
  }
  quad(e.tex.get(), rt.getContentSize(), world, Uv{}, modColor(Color3B::WHITE, rt.getOpacity()),
       false);
}

void SdlRenderer::pushClip(const Rect& r) {
  SDL_Rect prev = clips_.empty() ? SDL_Rect{0, 0, w_, h_} : clips_.back();
  const int x0 = static_cast<int>(std::floor(r.getMinX()));
  const int y0 = static_cast<int>(std::floor(h_ - r.getMaxY()));
  const int x1 = static_cast<int>(std::ceil(r.getMaxX()));
  const int y1 = static_cast<int>(std::ceil(h_ - r.getMinY()));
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

void SdlRenderer::drawScene(Scene* s) {
  clips_.clear();
  applyClip();
  if (s) s->visit(*this, Affine{});
  clips_.clear();
  applyClip();
}

void SdlRenderer::fillBlack(float alpha) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255)));
  SDL_RenderFillRect(r_, nullptr);
}

// The incoming frame shows through a sector that sweeps clockwise from twelve o'clock.
void SdlRenderer::drawRadial(SDL_Texture* incoming, float progress) {
  const float sweep = std::clamp(progress, 0.0f, 1.0f) * 2.0f * kPi;
  if (sweep <= 0.0f) return;
  const float cx = w_ * 0.5f, cy = h_ * 0.5f;
  std::vector<float> angles;
  const int steps = 96;
  for (int i = 0; i <= steps; ++i) angles.push_back(sweep * i / steps);
  const float corner = std::atan2(cx, cy);
  for (float a : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner}) {
    if (a < sweep) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  std::vector<SDL_Vertex> v;
  const SDL_Color white{255, 255, 255, 255};
  v.push_back({{cx, cy}, white, {0.5f, 0.5f}});
  for (float a : angles) {
    // Screen y points down, so "up" is -y.
    const float dx = std::sin(a), dy = -std::cos(a);
    float s = 1e9f;
    if (std::fabs(dx) > 1e-6f) s = std::min(s, (dx > 0 ? w_ - cx : cx) / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) s = std::min(s, (dy > 0 ? h_ - cy : cy) / std::fabs(dy));
    const float x = cx + dx * s, y = cy + dy * s;
    v.push_back({{x, y}, white, {x / w_, y / h_}});
  }
  std::vector<int> idx;
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
    idx.insert(idx.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(r_, incoming, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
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

void SdlRenderer::renderTree(Node* root, Color4B bg) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(r_);
  clips_.clear();
  applyClip();
  if (root) root->visit(*this, Affine{});
  clips_.clear();
  applyClip();
  endFrame();
}

void SdlRenderer::renderFrame(Director& d) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  Scene* in = d.getRunningScene();
  Scene* out = d.getOutgoingScene();
  const Transition t = d.currentTransition();
  const float p = d.transitionProgress();
  SDL_Texture* aside = nullptr;
  if (d.isInTransition() && out && in && t.kind != Transition::Kind::None) aside = target(0);

  if (!aside) {
    drawScene(in);
  } else if (t.kind == Transition::Kind::Fade) {
    // Through black: out to black in the first half, black to in in the second.
    drawScene(p < 0.5f ? out : in);
    fillBlack(p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f);
  } else {
    Scene* front = t.kind == Transition::Kind::RadialCW ? in : out;
    drawScene(t.kind == Transition::Kind::RadialCW ? out : in);
    SDL_Texture* prev = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, aside);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    drawScene(front);
    SDL_SetRenderTarget(r_, prev);
    if (t.kind == Transition::Kind::RadialCW) {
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
