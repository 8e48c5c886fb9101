// The heaviest frame of every screen, drawn off screen by the engine and, beside it, by SDL alone
// given the same sprites one by one (eng::sdl::DirectDraw). A screen is one row of kScreens: the
// script that brings the game there and the shot in it at the screen's busiest moment (for a
// level: its heaviest shot). With TIDORA_SCREENS=all in the environment every shot of every
// script becomes a row, which is how the busiest one is found.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "eng_sdl/direct_draw.h"
#include "eng_sdl/media.h"
#include "game_stage.h"

namespace {

struct Screen {
  std::string name;
  std::string script;  // in runner/scripts
  std::string shot;
};

// One row per screen; a new level joins with one row.
const Screen kScreens[] = {
    {"Loading", "shell_tour.txt", "01_loading"},
    {"Title", "shell_tour.txt", "02_title"},
    {"LanguagePicker", "shell_tour.txt", "03_language_picker"},
    {"SocialLinks", "shell_tour.txt", "04_social_links"},
    {"LevelMap", "shell_tour.txt", "06_level_map"},
    {"EnteringOverlay", "shell_tour.txt", "07_entering_overlay"},
    {"LeavingOverlay", "shell_tour.txt", "09_leaving_overlay"},
    {"L01Bedroom", "level01_bedroom.txt", "04_tool_1"},
    {"L03SchoolBus", "schoolbus_level.txt", "02_bus_foaming"},
    {"L03BusInside", "schoolbus_level.txt", "05_inside_binned"},
    {"L03ClassRoom", "schoolbus_level.txt", "11_dust_wiping"},
    {"L04Laundry", "laundry_level.txt", "laundry_3_washing"},
    {"L07LivingRoom", "livingroom_level.txt", "livingroom_3_rubbed"},
    {"L08CarWash", "carwash_level.txt", "04_spraying"},
    {"L09Kitchen", "kitchen_level.txt", "04_fridge_towel"},
    {"L11Bathroom", "bathroom_level.txt", "05_sink_spray"},
    {"L12IceCreamTruck", "icecream_truck_level.txt", "04_rubbing"},
    {"L13SwimmingPool", "swimmingpool_level.txt", "pool_3_scrubbed"},
    {"L14Gym", "gym_level.txt", "gym_3_rubbed"},
};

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
  eng::sdl::DirectDraw direct;
  eng::Runtime* rt = eng::Runtime::instance();
  direct.record(rt->currentScene());
  for (auto _ : state) direct.replay();
  state.counters["sprites"] = static_cast<double>(direct.spriteCount());
}

std::vector<std::unique_ptr<Screen>> g_everyShot;

}  // namespace

namespace bench {

void registerScreens() {
  std::vector<const Screen*> rows;
  const char* which = std::getenv("TIDORA_SCREENS");
  if (which && std::string(which) == "all") {
    for (const std::string& script : allScripts()) {
      for (const std::string& shot : shotsOf(script)) {
        g_everyShot.push_back(std::make_unique<Screen>(
            Screen{script.substr(0, script.size() - 4) + ":" + shot, script, shot}));
        rows.push_back(g_everyShot.back().get());
      }
    }
  } else {
    for (const Screen& s : kScreens) rows.push_back(&s);
  }
  for (const Screen* s : rows) {
    benchmark::RegisterBenchmark(("BM_Screen/" + s->name).c_str(), engineFrame, s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ScreenDirectSdl/" + s->name).c_str(), directFrame, s)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace bench
