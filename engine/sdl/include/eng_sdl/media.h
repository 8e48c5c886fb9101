// The SDL2 desktop back-end: the window, off-screen frames, pictures, fonts and sound. Nothing
// in this header needs SDL's own headers, so the runner and tests stay free of them.
#pragma once

#include <memory>
#include <string>

#include "eng/runtime.h"
#include "eng/services.h"

namespace eng::sdl {

// Sets up picture and font loading: real PNG/JPEG files under the assets folder give their own
// size and pixels (to the picture catalogue and to render textures); every other picture is a
// placeholder of its declared size in a colour derived from its name, with the name written on
// it. Needs no display. Safe to call more than once (it re-installs the hooks, for instance after
// the catalogue was reset).
void initMedia();
// Frees cached pictures and fonts (they are read again on demand).
void clearMediaCaches();

// Frames drawn as the window draws them, onto an off-screen surface with SDL's software
// renderer. Needs no display; the same tree gives the same pixels on every run.
class Offscreen {
 public:
  explicit Offscreen(int width = 1024, int height = 768);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  // The runtime's frame: the running scene, or both scenes as a running transition shows them.
  void renderFrame();
  // One subtree over a clear colour (tests and benchmarks).
  void renderNode(Node* root, Rgba background = {0, 0, 0, 255});
  // Pixel (x, y) of the last frame, y up from the bottom row as in scenes.
  Rgba pixel(int x, int y) const;
  // Writes the last frame as PNG; on failure returns false and says why in `error`.
  bool savePng(const std::string& path, std::string* error = nullptr) const;
  // How many pictures it keeps a texture of.
  std::size_t picturesHeld() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Who draws a window's frames: SDL's renderer, or the GL ES renderer a device draws with (over a
// GL ES 2 context SDL makes through EGL).
enum class Drawing { Sdl, Gles };

// The 1024 x 768 game window with the exact-fit design view.
class Window {
 public:
  // Fails (with the reason in `error`) when no display can be opened.
  static std::unique_ptr<Window> open(const std::string& title, std::string* error,
                                      Drawing drawing = Drawing::Sdl);
  ~Window();
  // The video driver the window is drawn through ("x11", "wayland", ...).
  std::string driver() const;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  struct Events {
    bool quit = false;
    bool background = false;  // the window was minimised
    bool foreground = false;  // and restored
  };
  // Pumps the event queue. With `input` on, the left mouse button acts as one finger and Escape
  // or Backspace as the back key (code 6), queued on the runtime.
  Events poll(bool input);
  // Draws the runtime's frame and shows it.
  void present();
  bool isMinimised() const { return minimised_; }

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool minimised_ = false;
  bool fingerDown_ = false;
};

// Sound through SDL_mixer, from files under the assets folder. A missing file plays nothing and
// is logged once; without an audio device every call does nothing (logged once) and nothing
// fails.
std::unique_ptr<AudioSink> makeMixerSink(const std::string& assetsDir);

// Opens an https link with the desktop's xdg-open, started directly (no shell).
void openLinkOnDesktop(const std::string& url);

// Milliseconds of real time, for pacing the window's frames (never game time).
std::uint64_t realTicksMs();
void sleepMs(unsigned ms);

}  // namespace eng::sdl
