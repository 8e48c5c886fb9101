// Opening the game window without a display must fail with a reason, not fall back to a driver
// that draws nowhere (the game would then run unseen and untouchable).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "eng/engine.h"
#include "eng_sdl/media.h"

namespace {

// Sets (or, with null, unsets) a variable for the scope and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WindowTest, NoDisplayFailsWithAReasonUnlessADrawNowhereDriverIsAskedFor) {
  eng::Runtime::resetForTests();
  {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr), x11("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    std::unique_ptr<eng::sdl::Window> w = eng::sdl::Window::open("test", &error);
    if (w) {
      // A console display (KMS) is a real one; only the draw-nowhere fallbacks are refused.
      EXPECT_NE(w->driver(), "offscreen");
      EXPECT_NE(w->driver(), "dummy");
    } else {
      EXPECT_NE(error.find("no display"), std::string::npos) << error;
    }
  }
  // Named on purpose (as tests and CI do), the dummy driver still opens.
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  std::string error;
  EXPECT_NE(eng::sdl::Window::open("test", &error), nullptr) << error;
  eng::Runtime::resetForTests();
}

}  // namespace
