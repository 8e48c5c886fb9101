// Headless playthroughs: every script of runner/scripts played as the runner plays it, with its
// screenshots drawn and written as PNG, timed against the game time it covers. One iteration per
// script; the counter "x_real_time" is game seconds per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "eng/engine.h"
#include "eng_sdl/media.h"
#include "game_stage.h"
#include "runner/play.h"
#include "runner/script.h"

namespace {

namespace fs = std::filesystem;

// Draws and writes every shot, as the runner does.
class Shots : public runner::ScriptHooks {
 public:
  explicit Shots(fs::path dir) : dir_(std::move(dir)) {}
  bool shot(const runner::Command& c) override {
    off_.renderFrame();
    ++count;
    return off_.savePng((dir_ / (c.name + ".png")).string());
  }
  int count = 0;

 private:
  fs::path dir_;
  eng::sdl::Offscreen off_;
};

void playthrough(benchmark::State& state, std::string script) {
  const fs::path dir =
      fs::temp_directory_path() / ("tidora-bench-shots-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string error;
  const std::optional<runner::Script> s =
      runner::loadScript(std::string(TIDORA_SOURCE_DIR) + "/runner/scripts/" + script, error);
  double game = 0.0, wall = 0.0;
  int shots = 0;
  for (auto _ : state) {
    bench::closeStage();
    eng::Headless& h = bench::driver();
    h.launch();
    Shots hooks(dir);
    const auto start = std::chrono::steady_clock::now();
    runner::playScript(*s, h, hooks);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game += static_cast<double>(eng::Runtime::instance()->frameCount()) / 60.0;
    shots += hooks.count;
  }
  state.counters["x_real_time"] = wall > 0.0 ? game / wall : 0.0;
  state.counters["game_s"] = game / static_cast<double>(state.iterations());
  state.counters["shots"] = shots / static_cast<double>(state.iterations());
  fs::remove_all(dir);
}

}  // namespace

namespace bench {

void registerPlaythroughs() {
  for (const std::string& script : allScripts()) {
    benchmark::RegisterBenchmark(
        ("BM_HeadlessPlaythrough/" + script.substr(0, script.size() - 4)).c_str(), playthrough,
        script)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  }
}

}  // namespace bench
