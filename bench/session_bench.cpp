// Peak resident memory of a whole session: every script of runner/scripts played once, one after
// the other in one process (the game launched afresh for each, as each script starts at launch),
// headless with its screenshots drawn and written, or in the window with the frames presented.
// The session runs in a child process of its own (this program started again with --session), so
// that nothing the benchmarks before it left in memory counts.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "eng/engine.h"
#include "eng_sdl/media.h"
#include "game_stage.h"
#include "runner/play.h"
#include "runner/script.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the session does between frames and at shots.
class Session : public runner::ScriptHooks {
 public:
  Session(eng::sdl::Window* window, fs::path shots) : window_(window), shots_(std::move(shots)) {}
  void between() override {
    // A window's frame every fourth game frame: every screen is still drawn many times over,
    // in a quarter of the time.
    if (window_ && ++frames_ % 4 == 0) {
      window_->poll(false);
      window_->present();
    }
  }
  bool shot(const runner::Command& c) override {
    if (window_) return true;
    off_.renderFrame();
    return off_.savePng((shots_ / (c.name + ".png")).string());
  }

 private:
  eng::sdl::Window* window_;
  fs::path shots_;
  eng::sdl::Offscreen off_;
  long frames_ = 0;
};

std::string self() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).string();
}

// Peak resident memory of `--session mode` in MiB, or a negative number when it failed.
double sessionPeak(const char* mode) {
  const std::string exe = self();
  char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>("--session"),
                  const_cast<char*>(mode), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1.0;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1.0;
  }
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_SessionPeakMemory(benchmark::State& state, const char* mode) {
  double peak = 0.0;
  for (auto _ : state) peak = sessionPeak(mode);
  if (peak < 0.0) state.SkipWithError("the session failed (no display for the window?)");
  state.counters["peak_MiB"] = peak;
}
BENCHMARK_CAPTURE(BM_SessionPeakMemory, headless, "headless")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SessionPeakMemory, window, "window")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

namespace bench {

int runSession(const std::string& mode) {
  const fs::path shots =
      fs::temp_directory_path() / ("tidora-bench-session-" + std::to_string(::getpid()));
  fs::create_directories(shots);
  std::unique_ptr<eng::sdl::Window> window;
  if (mode == "window") {
    // Without a display, SDL's dummy driver: a window surface in memory, drawn in software.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    window = eng::sdl::Window::open("Tidora", &error);
    if (!window) {
      std::fprintf(stderr, "bench: no window: %s\n", error.c_str());
      return 1;
    }
  }
  int rc = 0;
  for (const std::string& name : allScripts()) {
    std::string error;
    const std::optional<runner::Script> s =
        runner::loadScript(std::string(TIDORA_SOURCE_DIR) + "/runner/scripts/" + name, error);
    closeStage();
    eng::Headless& h = driver();
    h.launch();
    Session hooks(window.get(), shots);
    if (!s || !runner::playScript(*s, h, hooks)) rc = 1;
  }
  closeStage();
  window.reset();
  fs::remove_all(shots);
  return rc;
}

}  // namespace bench
