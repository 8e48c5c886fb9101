// The benchmarks' entry: the per-screen rows are registered from their table at start.
#include <benchmark/benchmark.h>

#include <string>

#include "game_stage.h"

namespace bench {
void registerScreens();
void registerPlaythroughs();
int runSession(const std::string& mode);
int runLaunch(const std::string& mode);
}  // namespace bench

int main(int argc, char** argv) {
  // The memory benchmark's own run of a whole session, in a process of its own.
  if (argc == 3 && std::string(argv[1]) == "--session") return bench::runSession(argv[2]);
  // The launch benchmark's own launches.
  if (argc == 3 && std::string(argv[1]) == "--launch") return bench::runLaunch(argv[2]);
  bench::registerScreens();
  bench::registerPlaythroughs();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::closeStage();
  return 0;
}
