// GL ES contexts without a window: EGL over a pbuffer, on the display of Mesa's surfaceless
// platform when there is one (no window system, no GPU needed), else on the default display.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "eng_gles/gles.h"
#include "eng_media/pictures.h"

namespace eng::gles {

namespace {

// One display for the process: it is initialised once and never terminated, since terminating
// it would end every context on it.
EGLDisplay display(std::string& failure) {
  // The static's initialiser runs once even with several threads, and its result is kept, a
  // failure included. The check after it is repeated on each call, so every caller gets the
  // message.
  static EGLDisplay shown = [] {
    EGLDisplay d = EGL_NO_DISPLAY;
    // Asking without a display lists the extensions of EGL itself. Implementations lacking that
    // query return null, taken here as an empty list.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const std::string known = extensions ? extensions : "";
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // eglGetProcAddress may return a pointer for a function that isn't supported, so the
    // extension's name is checked as well.
    if (platformDisplay && known.find("EGL_MESA_platform_surfaceless") != std::string::npos) {
      d = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    // If the chosen display can't be initialised no other is tried, and it is reported as missing.
    if (d != EGL_NO_DISPLAY && !eglInitialize(d, &major, &minor)) d = EGL_NO_DISPLAY;
    return d;
  }();
  if (shown == EGL_NO_DISPLAY)
    failure = "no EGL display (install libegl-mesa0 and libgl1-mesa-dri)";
  return shown;
}

}  // namespace

struct PbufferContext::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  int width = 0, height = 0;
  // Empty means that the context stands; makeCurrent, readPixels and Offscreen all decide by it.
  std::string failure;
};

PbufferContext::PbufferContext(int width, int height) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.width = std::max(1, width);
  m.height = std::max(1, height);
  m.display = display(m.failure);
  if (m.display == EGL_NO_DISPLAY) return;
  // The attributes the game asks of a device's surface.
  const SurfaceFormat f = App::surfaceFormat();
  const EGLint wanted[] = {
      EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
      EGL_RED_SIZE,     f.red,           EGL_GREEN_SIZE,      f.green,
      EGL_BLUE_SIZE,    f.blue,          EGL_ALPHA_SIZE,      f.alpha,
      EGL_DEPTH_SIZE,   f.depth,         EGL_STENCIL_SIZE,    f.stencil,
      EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  // eglChooseConfig succeeds even when nothing matches, so the count has to be tested too.
  if (!eglChooseConfig(m.display, wanted, &config, 1, &found) || found < 1) {
    m.failure = "no EGL configuration for an off-screen GL ES 2 surface";
    return;
  }
  // The API is bound per thread and decides what kind of context eglCreateContext makes, so this
  // must come first.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  m.context = eglCreateContext(m.display, config, EGL_NO_CONTEXT, version);
  const EGLint size[] = {EGL_WIDTH, m.width, EGL_HEIGHT, m.height, EGL_NONE};
  m.surface = eglCreatePbufferSurface(m.display, config, size);
  // One of the two may exist although the other failed; the destructor therefore tests each by
  // itself.
  if (m.context == EGL_NO_CONTEXT || m.surface == EGL_NO_SURFACE) {
    m.failure = "no GL ES 2 context over a pbuffer";
    return;
  }
  makeCurrent();
}

PbufferContext::~PbufferContext() {
  Impl& m = *impl_;
  if (m.display == EGL_NO_DISPLAY) return;
  // EGL puts off destroying a context for as long as it is current, so it is let go first. The
  // display is shared by the process and stays.
  release();
  if (m.surface != EGL_NO_SURFACE) eglDestroySurface(m.display, m.surface);
  if (m.context != EGL_NO_CONTEXT) eglDestroyContext(m.display, m.context);
}

const std::string& PbufferContext::failure() const {
  return impl_->failure;
}

void PbufferContext::makeCurrent() {
  Impl& m = *impl_;
  // A failure is recorded for good: later calls return without trying again.
  if (m.failure.empty() && !eglMakeCurrent(m.display, m.surface, m.surface, m.context)) {
    m.failure = "the off-screen GL ES context cannot be made current";
  }
}

void PbufferContext::release() {
  Impl& m = *impl_;
  // Another context that is current on this thread is left in place.
  if (m.display != EGL_NO_DISPLAY && eglGetCurrentContext() == m.context) {
    eglMakeCurrent(m.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
}

int PbufferContext::width() const {
  return impl_->width;
}

int PbufferContext::height() const {
  return impl_->height;
}

std::vector<std::uint8_t> PbufferContext::readPixels() const {
  // Widening to size_t first keeps the product out of int arithmetic. After a failure the caller
  // still gets a buffer of the full size, filled with zeros.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(impl_->width) * impl_->height * 4);
  if (!impl_->failure.empty()) return rgba;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // This reads from whichever context is current, so makeCurrent must have come before, as it does
  // in Offscreen's draw.
  glReadPixels(0, 0, impl_->width, impl_->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

struct Offscreen::Impl {
  PbufferContext context;
  std::unique_ptr<GlesRenderer> renderer;
  std::vector<std::uint8_t> pixels;  // of the last frame, bottom row first

  Impl(int width, int height) : context(width, height) {
    // A null renderer afterwards means that nothing can be drawn; draw() and drawCalls() test for
    // it.
    if (context.failure().empty()) renderer = std::make_unique<GlesRenderer>(width, height);
  }
  ~Impl() {
    // The renderer deletes its GL objects only when its own context is current, so that is
    // arranged before it is destroyed. The context itself goes later, with the members.
    context.makeCurrent();
    renderer.reset();
  }
  template <class Draw>
  void draw(Draw d) {
    if (!renderer) return;
    // Another context may have become current since the last frame. The pixels are copied straight
    // after drawing, so pixel() and savePng() need no context.
    context.makeCurrent();
    d(*renderer);
    pixels = context.readPixels();
  }
};

Offscreen::Offscreen(int width, int height) : impl_(std::make_unique<Impl>(width, height)) {}

Offscreen::~Offscreen() = default;

const std::string& Offscreen::failure() const {
  return impl_->context.failure();
}

void Offscreen::renderFrame() {
  impl_->draw([](GlesRenderer& r) { r.renderFrame(*Runtime::instance()); });
}

void Offscreen::renderNode(Node* root, Rgba background) {
  impl_->draw([&](GlesRenderer& r) { r.renderTree(root, background); });
}

Rgba Offscreen::pixel(int x, int y) const {
  const int w = impl_->context.width(), h = impl_->context.height();
  // Outside the frame, or before one has been drawn, the result is a default Rgba rather than an
  // error.
  if (impl_->pixels.empty() || x < 0 || y < 0 || x >= w || y >= h) return {};
  // Four bytes to a pixel, row after row: (2, 1) in a 1024-wide frame starts at (1024 + 2) * 4 =
  // 4104.
  const std::uint8_t* p = &impl_->pixels[(static_cast<std::size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool Offscreen::savePng(const std::string& path, std::string* error) const {
  const int w = impl_->context.width(), h = impl_->context.height();
  if (impl_->pixels.empty()) {
    // A missing context explains more than a missing frame, so its message is preferred.
    if (error) *error = failure().empty() ? "no frame drawn" : failure();
    return false;
  }
  media::Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.resize(impl_->pixels.size());
  for (int y = 0; y < h; ++y) {
    // The picture file wants its top row first, so rows are copied in reverse: with 768 rows, row
    // 0 of the bitmap comes from row 767 of the frame.
    std::copy_n(&impl_->pixels[static_cast<std::size_t>(h - 1 - y) * w * 4],
                static_cast<std::size_t>(w) * 4, &b.rgba[static_cast<std::size_t>(y) * w * 4]);
  }
  return media::writePng(path, b, error);
}

int Offscreen::drawCalls() const {
  return impl_->renderer ? impl_->renderer->drawCalls() : 0;
}

}  // namespace eng::gles
