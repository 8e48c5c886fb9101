// Every level survives the storm: no crash or sanitizer report, no hang, at most one leaving
// overlay and one rating request a level end, the back key still leads to the level map, and
// memory stays flat from round to round. TIDORA_STORM_EVENTS (events a level) and
// TIDORA_STORM_SEED make a long run (scripts/storm).
#include "storm/storm.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class LevelStorm : public ::testing::TestWithParam<storm::Level> {};

TEST_P(LevelStorm, KeepsEveryInvariant) {
  const storm::Options options = storm::optionsFromEnvironment();
  const storm::Figures f = storm::run(GetParam(), options);
  // One line a level, which the long run collects.
  std::printf(
      "storm %s: seed %llu, %zu events (%zu gestures, %zu frames), %zu rounds (%zu from part "
      "of the script), %zu visits, %zu times led out, %zu rating requests, %zu log lines, at "
      "most %zu leaving overlay, heap %.2f MB after the first round and %.2f MB after the "
      "last\n",
      GetParam().name.c_str(), static_cast<unsigned long long>(options.seed), f.events, f.actions,
      f.frames, f.rounds, f.scripted, f.visits, f.left, f.ratingAsks, f.logs, f.overlaysMax,
      f.heapFirst / 1048576.0, f.heapLast / 1048576.0);
  EXPECT_GE(f.events, options.events);
  EXPECT_EQ(f.rounds, options.rounds);
  // Flat: later rounds hold no more than the first did, give or take what a round may leave
  // cached (pictures and particle files asked for the first time). A record kept of every
  // event would add about 0.2 MB in each round of a short run.
  EXPECT_LE(f.heapLast, f.heapFirst + (512 << 10) + f.heapFirst / 20)
      << "memory grew from round to round";
}

INSTANTIATE_TEST_SUITE_P(Storm, LevelStorm, ::testing::ValuesIn(storm::levels()),
                         [](const ::testing::TestParamInfo<storm::Level>& info) {
                           return info.param.name;
                         });

}  // namespace

namespace storm {
// gtest prints a parameter when a test fails: the row's name says it all.
void PrintTo(const Level& level, std::ostream* os) {
  *os << level.name;
}
}  // namespace storm
