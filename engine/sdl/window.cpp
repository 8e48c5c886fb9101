// The game window: one 1024 x 768 exact-fit view; the mouse is one finger.
#include "eng_gles/gles.h"
#include "eng_sdl/media.h"
#include "sdl_internal.h"

namespace eng::sdl {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> paint;
  SDL_GLContext context = nullptr;
  std::unique_ptr<gles::GlesRenderer> gles;

  ~Impl() {
    paint.reset();
    gles.reset();  // while its context is current
    if (context) SDL_GL_DeleteContext(context);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// The window's GL ES 2 context gets the attributes a device's surface is made with.
bool prepareGles() {
  const SurfaceFormat f = App::surfaceFormat();
  return SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_RED_SIZE, f.red) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.green) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, f.blue) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.alpha) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depth) == 0 &&
         SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencil) == 0;
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, std::string* error,
                                     Drawing drawing) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<Window>();
  };
  const bool gles = drawing == Drawing::Gles;
  // Through EGL on X11 too: the GL ES renderer asks EGL for its current context.
  if (gles) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail(std::string("no display (") + SDL_GetError() + ")");
  }
  // Without a display SDL falls back to a driver that draws nowhere: the game would run unseen
  // with no way to touch it. Only a caller that names such a driver gets one.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display (DISPLAY and WAYLAND_DISPLAY reach none)");
  }
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  const Extent design = Runtime::instance()->surface()
                            ? Runtime::instance()->surface()->designSize()
                            : Extent(1024, 768);
  const int dw = static_cast<int>(design.width), dh = static_cast<int>(design.height);
  if (gles && !prepareGles()) return fail(std::string("no GL ES 2 (") + SDL_GetError() + ")");
  w->impl_->window = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, dw, dh,
      SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (gles ? SDL_WINDOW_OPENGL : 0));
  if (!w->impl_->window) return fail(std::string("no display (") + SDL_GetError() + ")");
  if (gles) {
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) return fail(std::string("no GL ES 2 context (") + SDL_GetError() + ")");
    SDL_GL_SetSwapInterval(1);
    // Exact fit: the design size stretches over the drawable's pixels.
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(w->impl_->window, &pw, &ph);
    w->impl_->gles = std::make_unique<gles::GlesRenderer>(pw, ph);
    return w;
  }
  w->impl_->renderer = SDL_CreateRenderer(w->impl_->window, -1, SDL_RENDERER_ACCELERATED);
  if (!w->impl_->renderer) {
    w->impl_->renderer = SDL_CreateRenderer(w->impl_->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->impl_->renderer) return fail(std::string("no renderer (") + SDL_GetError() + ")");
  // Exact fit: design units map to the window's pixels, whatever its pixel density.
  SDL_RenderSetLogicalSize(w->impl_->renderer, dw, dh);
  w->impl_->paint = std::make_unique<SdlRenderer>(w->impl_->renderer, dw, dh);
  return w;
}

Window::~Window() = default;

std::string Window::driver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

Window::Events Window::poll(bool input) {
  Events ev;
  Runtime* d = Runtime::instance();
  using Phase = InputRouter::FingerPhase;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        ev.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
          minimised_ = true;
          fingerDown_ = false;  // the engine cancels the touch when it pauses
          ev.background = true;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
          minimised_ = false;
          ev.foreground = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (input && e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
          fingerDown_ = true;
          d->queueTouch(Phase::Began, 0, Point(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (input && fingerDown_) d->queueTouch(Phase::Moved, 0, Point(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
          fingerDown_ = false;
          d->queueTouch(Phase::Ended, 0, Point(e.button.x, e.button.y));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (input && !e.key.repeat &&
            (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK)) {
          d->queueKey(Key::Back, e.type == SDL_KEYDOWN);
        }
        break;
      }
      default:
        break;
    }
  }
  return ev;
}

void Window::present() {
  if (impl_->gles) {
    // Off-screen shots draw with contexts of their own meanwhile.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    impl_->gles->renderFrame(*Runtime::instance());
    SDL_GL_SwapWindow(impl_->window);
    return;
  }
  impl_->paint->renderFrame(*Runtime::instance());
  SDL_RenderPresent(impl_->renderer);
}

std::uint64_t realTicksMs() {
  return SDL_GetTicks64();
}

void sleepMs(unsigned ms) {
  SDL_Delay(ms);
}

}  // namespace eng::sdl
