// The benchmarks' entry: the per-screen rows are registered from their table at start.
#include <benchmark/benchmark.h>

#include "game_stage.h"

namespace bench {
void registerScreens();
}

int main(int argc, char** argv) {
  bench::registerScreens();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::closeStage();
  return 0;
}
