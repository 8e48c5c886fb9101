// The heaviest frame of every screen, drawn off screen by the engine and, beside it, by SDL alone
// given the same sprites one by one (eng::sdl::DirectDraw). A screen is one row of
// runner::kScreens: the script that brings the game there and the shot in it at the screen's
// busiest moment. With TIDORA_SCREENS=all in the environment every shot of every script becomes
// a row, which is how the busiest one is found.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "eng_sdl/direct_draw.h"
#include "eng_sdl/media.h"
#include "game_stage.h"
#include "runner/screens.h"

namespace {

using runner::kScreens;
using runner::Screen;

// The row whose moment the game is at (kept while that row's benchmarks run).
const Screen* g_reached = nullptr;

void reach(const Screen& s) {
  if (g_reached == &s) return;
  bench::playUntil(s.script, s.shot);
  g_reached = &s;
}

void engineFrame(benchmark::State& state, const Screen* s) {
  reach(*s);
  eng::sdl::Offscreen off;
  off.renderFrame();  // pictures and textures made once, as after the screen's first frame
  for (auto _ : state) {
    off.renderFrame();
    benchmark::DoNotOptimize(off.pixel(512, 384));
  }
  std::size_t nodes = 0;
  eng::walkTree(eng::Runtime::instance()->currentScene(), [&](eng::Node*) { ++nodes; });
  state.counters["nodes"] = static_cast<double>(nodes);
}

void directFrame(benchmark::State& state, const Screen* s) {
  reach(*s);
  eng::sdl::DirectDraw direct(1024, 768, eng::sdl::DirectDraw::Formats::Native);
  eng::Runtime* rt = eng::Runtime::instance();
  direct.record(rt->currentScene());
  for (auto _ : state) direct.replay();
  state.counters["sprites"] = static_cast<double>(direct.spriteCount());
}

// Rows made for TIDORA_SCREENS=all, with the texts they point to.
struct ShotRow {
  std::string name, script, shot;
  Screen row;
};
std::vector<std::unique_ptr<ShotRow>> g_everyShot;

}  // namespace

namespace bench {

void registerScreens() {
  std::vector<const Screen*> rows;
  const char* which = std::getenv("TIDORA_SCREENS");
  if (which && std::string(which) == "all") {
    for (const std::string& script : allScripts()) {
      for (const std::string& shot : shotsOf(script)) {
        auto r = std::make_unique<ShotRow>();
        r->name = script.substr(0, script.size() - 4) + ":" + shot;
        r->script = script;
        r->shot = shot;
        r->row = {r->name.c_str(), r->script.c_str(), r->shot.c_str()};
        rows.push_back(&r->row);
        g_everyShot.push_back(std::move(r));
      }
    }
  } else {
    for (const Screen& s : kScreens) rows.push_back(&s);
  }
  for (const Screen* s : rows) {
    benchmark::RegisterBenchmark(("BM_Screen/" + std::string(s->name)).c_str(), engineFrame, s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ScreenDirectSdl/" + std::string(s->name)).c_str(),
                                 directFrame, s)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace bench
