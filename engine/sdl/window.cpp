// The game window: one 1024 x 768 exact-fit view; the mouse is one finger.
#include "eng_sdl/media.h"
#include "sdl_internal.h"

namespace eng::sdl {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> paint;

  ~Impl() {
    paint.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::open(const std::string& title, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<Window>();
  };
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
  w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      dw, dh, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->impl_->window) return fail(std::string("no display (") + SDL_GetError() + ")");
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
