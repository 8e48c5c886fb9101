// Launch time: from starting the program to its first frame presented in the game's window,
// for the game (window, media, settings, host stand-in, the app's launch hook and its first
// frame, as the runner starts) beside a program on SDL alone that opens the same window
// (eng::sdl::presentBareWindow). Each launch is this program started again with --launch, in a
// process of its own; the figure is the median of the launches of one benchmark run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "eng/headless.h"
#include "eng_sdl/direct_draw.h"
#include "eng_sdl/media.h"
#include "runner/app_factory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::int64_t monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The child says when its first frame was presented, on its standard output.
void sayPresented() {
  std::printf("%lld\n", static_cast<long long>(monotonicNs()));
  std::fflush(stdout);
}

struct Launch {
  double wallMs = -1.0;  // from the start to the first presented frame
  double cpuMs = -1.0;   // processor time of the whole child, user and system
};

// One run of `--launch mode`; negative figures when it failed.
Launch launch(const char* mode) {
  std::error_code ec;
  const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>("--launch"),
                  const_cast<char*>(mode), nullptr};
  pid_t pid = 0;
  const std::int64_t start = monotonicNs();
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string said;
  char buf[64];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0 || said.empty()) {
    return {};
  }
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
  return {static_cast<double>(std::atoll(said.c_str()) - start) / 1e6,
          ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// Medians: the machine is shared, and a launch is mostly waiting on the system.
void BM_LaunchToFirstFrame(benchmark::State& state, const char* mode) {
  std::vector<double> wall, cpu;
  for (auto _ : state) {
    const Launch l = launch(mode);
    wall.push_back(l.wallMs);
    cpu.push_back(l.cpuMs);
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  if (wall.empty() || wall.front() < 0.0) {
    state.SkipWithError("the launch failed (no display?)");
    return;
  }
  state.counters["median_ms"] = wall[wall.size() / 2];
  state.counters["median_cpu_ms"] = cpu[cpu.size() / 2];
}
BENCHMARK_CAPTURE(BM_LaunchToFirstFrame, game, "game")
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaunchToFirstFrame, bare_sdl, "bare")
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace bench {

int runLaunch(const std::string& mode) {
  // Without a display, SDL's dummy driver (a window surface in memory).
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  if (mode == "bare") return eng::sdl::presentBareWindow("Tidora", sayPresented, &error) ? 0 : 1;
  std::unique_ptr<eng::sdl::Window> window = eng::sdl::Window::open("Tidora", &error);
  if (!window) return 1;
  eng::Headless::Options o;
  o.assetsDir = std::string(TIDORA_SOURCE_DIR) + "/assets";
  const std::string assets = o.assetsDir;
  eng::Headless h(o, [&] {
    eng::sdl::initMedia();
    eng::Audio::instance().setSink(eng::sdl::makeMixerSink(assets));
    return runner::makeApp();
  });
  h.launch();
  h.frames(1);
  window->poll(true);
  window->present();
  sayPresented();
  return 0;
}

}  // namespace bench
