// Sprites handed to SDL one by one: the baseline the engine's drawing is measured against.
#include "eng_sdl/direct_draw.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "eng/particles.h"
#include "eng/widgets.h"
#include "eng_sdl/media.h"
#include "sdl_internal.h"

namespace eng::sdl {

namespace {

// Turns a node tree into a flat list of copies and later plays that list through a software
// renderer onto a surface. record() walks the tree with Impl as its Renderer; the draw methods
// work out where each copy lands, find or make its texture and append it. Clip openings and
// closings go into the same list, so their order among the copies is kept. replay() does no tree
// work, so one recording can be played many times, and pixel() reads the surface it leaves.
// presentBareWindow() shares none of this state.
constexpr float kDegreesPerRadian = 57.2957795f;

// The surface is converted first so that SDL can choose a texture in the same channel order; if
// the conversion fails, the surface is uploaded as it is.
SDL_Texture* textureFrom(SDL_Renderer* r, Uint32 format, SDL_Surface* s) {
  SurfacePtr argb(SDL_ConvertSurfaceFormat(s, format, 0));
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, argb ? argb.get() : s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace

struct DirectDraw::Impl : Renderer {
  // One step of a recording, in screen coordinates with y down. `tex` is a raw pointer to a
  // texture held by `pictures` or `owned`, so a copy must not outlive them.
  struct Copy {
    SDL_Texture* tex = nullptr;  // null: a filled rectangle
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color mod{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int clip = 0;  // 1 opens the rectangle in `dst`, -1 closes the last one
  };

  SurfacePtr surface;
  SDL_Renderer* renderer = nullptr;
  int w = 0, h = 0;
  std::vector<Copy> copies;
  std::vector<SDL_Rect> clips;
  std::unordered_map<std::string, TexturePtr> pictures;
  std::vector<TexturePtr> owned;  // labels, render textures and the dot, per recording
  SDL_Texture* dot = nullptr;
  Uint32 textureFormat = kTextureFormat;

  // Textures go before their renderer, because SDL frees a renderer's textures with it. The
  // surface is a member, released after this body, so it outlives the renderer drawing on it.
  ~Impl() override {
    pictures.clear();
    owned.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
  }

  // Pictures stay cached from one recording to the next. A failed load is stored as null too, so
  // it is not tried again.
  SDL_Texture* picture(const std::string& name) {
    auto it = pictures.find(name);
    if (it == pictures.end()) {
      it = pictures
               .emplace(name, TexturePtr(textureFrom(renderer, textureFormat,
                                                     Pictures::instance().surface(name))))
               .first;
    }
    return it->second.get();
  }

  SDL_Texture* keep(SDL_Texture* t) {
    owned.emplace_back(t);
    return t;
  }

  // The copy SDL is given for a texture's region shown over [0, lw] x [0, lh] through `world`.
  void add(SDL_Texture* tex, SDL_Rect src, Extent local, const Affine& world, SDL_Color mod,
           bool flipX) {
    // Mirroring swaps the left and right corners and so turns the sign of `cross`. An upright
    // picture then gets angle 180 and a vertical flip, which together make a horizontal mirror.
    const float lx0 = flipX ? local.width : 0.0f, lx1 = flipX ? 0.0f : local.width;
    auto screen = [&](Point p) {
      const Point q = world.apply(p);
      return SDL_FPoint{q.x, static_cast<float>(h) - q.y};
    };
    const SDL_FPoint tl = screen({lx0, local.height}), tr = screen({lx1, local.height}),
                     bl = screen({lx0, 0.0f});
    // The top and left edges as screen vectors. Height is area over width, so a sheared picture
    // becomes a rectangle of equal area. With h = 768, a 100 x 50 picture at (10, 20) has its top
    // left at (10, 698), edges (100, 0) and (0, 50), and cross 5000, giving height 50.
    const float exx = tr.x - tl.x, exy = tr.y - tl.y, eyx = bl.x - tl.x, eyy = bl.y - tl.y;
    const float width = std::hypot(exx, exy), cross = exx * eyy - exy * eyx;
    const float height = width > 0.0f ? std::fabs(cross) / width : 0.0f;
    // The negated test drops NaN sizes along with vanishing ones.
    if (!(width > 1e-4f && height > 1e-4f) || mod.a == 0) return;
    Copy c;
    c.tex = tex;
    c.src = src;
    // SDL turns a copy about the centre of its rectangle, so the unturned rectangle is laid around
    // the centre of the turned picture.
    const float cx = tl.x + (exx + eyx) * 0.5f, cy = tl.y + (exy + eyy) * 0.5f;
    c.dst = {cx - width * 0.5f, cy - height * 0.5f, width, height};
    c.angle = std::atan2(exy, exx) * kDegreesPerRadian;
    c.flip = cross < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    c.mod = mod;
    copies.push_back(c);
  }

  void addWhole(SDL_Texture* tex, Extent local, const Affine& world, SDL_Color mod, bool flipX) {
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    add(tex, {0, 0, tw, th}, local, world, mod, flipX);
  }

  void drawPicture(const std::string& name, Extent size, const Affine& world, int opacity,
                   bool flipX, Rgb tint) override {
    addWhole(picture(name), size, world,
             {tint.r, tint.g, tint.b, static_cast<Uint8>(std::clamp(opacity, 0, 255))}, flipX);
  }

  void drawRect(Extent size, const Affine& world, Rgba colour) override {
    // add() may append nothing, so the size tells whether the last copy is this rectangle.
    const std::size_t before = copies.size();
    add(nullptr, {}, size, world, {colour.r, colour.g, colour.b, colour.a}, false);
    if (copies.size() > before && copies.back().angle != 0.0) {
      // SDL fills only upright rectangles: a turned one is a white picture, tinted.
      if (!dot) dot = keep(whiteTexture());
      copies.back().tex = dot;
      copies.back().src = {0, 0, 1, 1};
    }
  }

  SDL_Texture* whiteTexture() {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, textureFormat));
    SDL_FillRect(s.get(), nullptr, 0xffffffffu);
    return textureFrom(renderer, textureFormat, s.get());
  }

  void drawLabel(const Caption& label, const Affine& world) override {
    const int px = std::max(1, static_cast<int>(std::lround(label.fontSize())));
    SurfacePtr s = renderText(label.text(), label.fontFile(), px);
    if (!s) return;
    SDL_Texture* tex = keep(textureFrom(renderer, textureFormat, s.get()));
    const Extent box = label.extent();
    // Centres the text across the box and sets it against the top edge: a 120 x 30 text in a 200 x
    // 40 box moves by (40, 10). This offset applies before `world`, so it turns and scales with
    // the label.
    const Affine place{1,
                       0,
                       0,
                       1,
                       (box.width - static_cast<float>(s->w)) * 0.5f,
                       box.height - static_cast<float>(s->h)};
    const Rgba c = label.colour();
    addWhole(tex, Extent(static_cast<float>(s->w), static_cast<float>(s->h)), world * place,
             {c.r, c.g, c.b, static_cast<Uint8>(c.a * std::clamp(label.alpha(), 0, 255) / 255)},
             false);
  }

  void drawLoadingBar(const ProgressBar& bar, const Affine& world) override {
    const float p = bar.filled() / 100.0f;
    SDL_Texture* tex = picture(bar.pictureName());
    if (p <= 0.0f || !tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const Extent size = bar.extent();
    // Source and target are cut by the same fraction, so the picture is revealed from the left
    // without squeezing: at 25, a texture 200 wide gives 50 columns. At least one column is taken,
    // since a tiny fraction could round to none.
    add(tex, {0, 0, std::max(1, static_cast<int>(std::lround(p * tw))), th},
        Extent(size.width * p, size.height), world,
        {255, 255, 255, static_cast<Uint8>(std::clamp(bar.alpha(), 0, 255))}, false);
  }

  void drawParticles(const Emitter& ps, const Affine& world) override {
    SDL_Texture* tex = ps.texturePicture().empty() ? nullptr : picture(ps.texturePicture());
    if (!tex) {
      if (!dot) dot = keep(whiteTexture());
      tex = dot;
    }
    // The square root of the area factor gives one even scale: stretching by 2 and 8 gives 4.
    // Particles therefore stay upright squares, whatever turn or uneven stretch `world` has.
    const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    for (const Particle& p : ps.particles()) {
      const float side = p.currentSize();
      const Rgba c = p.currentColor();
      // `p.pos` is the particle's centre, so half the scaled side is taken off to reach the corner
      // that addWhole() starts from.
      const Affine at{scale,
                      0,
                      0,
                      scale,
                      world.apply(p.pos).x - side * scale * 0.5f,
                      world.apply(p.pos).y - side * scale * 0.5f};
      addWhole(tex, Extent(side, side), at,
               {c.r, c.g, c.b, static_cast<Uint8>(c.a * std::clamp(ps.alpha(), 0, 255) / 255)},
               false);
      if (ps.isAdditive() && !copies.empty()) copies.back().blend = SDL_BLENDMODE_ADD;
    }
  }

  void drawCanvas(const Canvas& rt, const Affine& world) override {
    const int tw = rt.pixelWidth(), th = rt.pixelHeight();
    SDL_Texture* tex =
        keep(SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, tw, th));
    if (!tex) return;
    // Premultiplied rows bottom-up to straight ARGB rows top-down.
    std::vector<Uint32> texels(static_cast<std::size_t>(tw) * th);
    const std::uint8_t* in = rt.rgba().data();
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x, in += 4) {
        const unsigned a = in[3];
        // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (16320 + 64) /
        // 128 = 128. Alpha 0 would divide by zero and gives 0; a colour above its alpha is capped
        // at 255.
        auto straight = [a](unsigned c) { return a ? std::min(255u, (c * 255 + a / 2) / a) : 0u; };
        texels[static_cast<std::size_t>(th - 1 - y) * tw + x] =
            a << 24 | straight(in[0]) << 16 | straight(in[1]) << 8 | straight(in[2]);
      }
    }
    SDL_UpdateTexture(tex, nullptr, texels.data(), tw * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    add(tex, {0, 0, tw, th}, rt.extent(), world,
        {255, 255, 255, static_cast<Uint8>(std::clamp(rt.alpha(), 0, 255))}, false);
  }

  void pushClip(const Box& r) override {
    Copy c;
    c.clip = 1;
    // The clip's top edge becomes its y in SDL's downward coordinates: top 700 in a height of 768
    // gives 68.
    c.dst = {r.left(), static_cast<float>(h) - r.top(), r.size.width, r.size.height};
    copies.push_back(c);
  }

  void popClip() override {
    Copy c;
    c.clip = -1;
    copies.push_back(c);
  }
};

DirectDraw::DirectDraw(int width, int height, Formats formats) : impl_(std::make_unique<Impl>()) {
  initMedia();
  impl_->w = width;
  impl_->h = height;
  const bool native = formats == Formats::Native;
  // Set before any recording, because every texture is made in this format.
  impl_->textureFormat = native ? Uint32{SDL_PIXELFORMAT_ARGB8888} : kTextureFormat;
  impl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(
      0, width, height, 32, native ? Uint32{SDL_PIXELFORMAT_ARGB8888} : kTargetFormat));
  // Without a surface or renderer the object still exists, but record() notes nothing and replay()
  // returns at once.
  if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface.get());
}

DirectDraw::~DirectDraw() = default;

void DirectDraw::record(Node* root) {
  // The copies point into `owned`, and so does `dot`, so all three are reset together; a kept
  // `dot` would dangle.
  impl_->copies.clear();
  impl_->owned.clear();
  impl_->dot = nullptr;
  if (impl_->renderer && root) root->drawTree(*impl_, Affine{});
}

void DirectDraw::replay() {
  SDL_Renderer* r = impl_->renderer;
  if (!r) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  auto& clips = impl_->clips;
  clips.clear();
  for (const Impl::Copy& c : impl_->copies) {
    if (c.clip != 0) {
      if (c.clip > 0) {
        clips.push_back(
            {static_cast<int>(std::floor(c.dst.x)), static_cast<int>(std::floor(c.dst.y)),
             static_cast<int>(std::ceil(c.dst.w)), static_cast<int>(std::ceil(c.dst.h))});
      } else if (!clips.empty()) {
        clips.pop_back();
      }
      // The innermost open rectangle is in force as it stands; closing it brings back the one
      // around it, or no clip at all.
      SDL_RenderSetClipRect(r, clips.empty() ? nullptr : &clips.back());
      continue;
    }
    if (!c.tex) {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, c.mod.r, c.mod.g, c.mod.b, c.mod.a);
      SDL_RenderFillRectF(r, &c.dst);
      continue;
    }
    // Tint, alpha and blend mode belong to the texture, not to the draw call. Copies can share a
    // texture, so they are set anew each time.
    SDL_SetTextureColorMod(c.tex, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(c.tex, c.mod.a);
    SDL_SetTextureBlendMode(c.tex, c.blend);
    if (c.angle == 0.0 && c.flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(r, c.tex, &c.src, &c.dst);
    } else {
      SDL_RenderCopyExF(r, c.tex, &c.src, &c.dst, c.angle, nullptr, c.flip);
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  // SDL may still hold queued draws; flushing puts them into the surface, which pixel() reads
  // directly.
  SDL_RenderFlush(r);
}

Rgba DirectDraw::pixel(int x, int y) const {
  SDL_Surface* s = impl_->surface.get();
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
  // Rows are stored top first, so y is turned round. Both target formats take four bytes a pixel,
  // and SDL_GetRGBA sorts out their channel order.
  const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                    (s->h - 1 - y) * s->pitch + x * 4);
  Rgba c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

std::size_t DirectDraw::spriteCount() const {
  // Counts list entries, clip openings and closings included.
  return impl_->copies.size();
}

}  // namespace eng::sdl

namespace eng::sdl {

bool presentBareWindow(const std::string& title, const std::function<void()>& presented,
                       std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                       SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  // A machine without accelerated drawing can still show the window through the software renderer.
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  // Remembered now, because the renderer is gone by the time the result is returned.
  const bool shown = renderer != nullptr;
  if (shown) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // Called while the window is still open, so the time taken to close it stays out of what the
    // caller measures up to here.
    if (presented) presented();
  } else if (error) {
    *error = SDL_GetError();
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  // SDL counts subsystem starts, so this undoes just the one above and leaves video running for
  // another user.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

}  // namespace eng::sdl
