// Frames drawn with SDL's software renderer onto a surface: no display, same pixels every run.
#include <cstring>

#include "eng_media/pictures.h"
#include "eng_sdl/media.h"
#include "sdl_internal.h"

namespace eng::sdl {

// Draws a scene frame or a single subtree into a memory surface, then reads it back as pixels or
// writes it as PNG. The surface holds the pixels, the SDL renderer draws on it, and `paint` issues
// the drawing through that renderer, so they are built in this order and torn down in reverse.
// Both render methods end with a flush, since the readers go straight to the surface.
struct Offscreen::Impl {
  SurfacePtr surface;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> paint;

  ~Impl() {
    paint.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
  }
};

Offscreen::Offscreen(int width, int height) : impl_(std::make_unique<Impl>()) {
  initMedia();
  // Sizes below 1 are raised to 1, so an empty request still gets a surface.
  impl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                      32, kTargetFormat));
  if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface.get());
  if (!impl_->renderer) {
    logf("Off-screen renderer unavailable: %s", SDL_GetError());
    // `paint` stays null, which makes the render methods do nothing and picturesHeld() return 0.
    return;
  }
  impl_->paint = std::make_unique<SdlRenderer>(impl_->renderer, impl_->surface->w,
                                               impl_->surface->h, impl_->surface.get());
}

Offscreen::~Offscreen() = default;

void Offscreen::renderFrame() {
  if (!impl_->paint) return;
  impl_->paint->renderFrame(*Runtime::instance());
  SDL_RenderFlush(impl_->renderer);
}

void Offscreen::renderNode(Node* root, Rgba background) {
  if (!impl_->paint) return;
  impl_->paint->renderTree(root, background);
  SDL_RenderFlush(impl_->renderer);
}

Rgba Offscreen::pixel(int x, int y) const {
  SDL_Surface* s = impl_->surface.get();
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
  // Scene rows count from the bottom, surface rows from the top: in a height of 768, y = 0 is row
  // 767.
  const int row = s->h - 1 - y;
  Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                              row * s->pitch + x * 4);
  Rgba c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

bool Offscreen::savePng(const std::string& path, std::string* error) const {
  if (!impl_->surface) {
    if (error) *error = "no off-screen surface";
    return false;
  }
  // The surface's pixels are RGBA bytes already (kTargetFormat): written as they stand.
  SDL_Surface* s = impl_->surface.get();
  // Stops the build if the target format changes, since the bytes would then need converting
  // before writing.
  static_assert(kTargetFormat == SDL_PIXELFORMAT_RGBA32);
  return media::writePng(path, s->w, s->h, static_cast<const std::uint8_t*>(s->pixels), s->pitch,
                         error);
}

std::size_t Offscreen::picturesHeld() const {
  return impl_->paint ? impl_->paint->picturesHeld() : 0;
}

}  // namespace eng::sdl
