// Real time to fixed steps: one step per 1/60 s passed, remainders carried exactly, jitter
// absorbed, catch-up capped, and nothing caught up after a reset.
#include "eng/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t kMs = 1'000'000;

struct Frame {
  std::int64_t at;  // nanoseconds
  int steps;
};

TEST(FramePacer, StepsFollowRealTimeWithCappedCatchUp) {
  const struct {
    const char* name;
    std::vector<Frame> frames;
  } cases[] = {
      {"60 Hz display", {{0, 1}, {16'666'667, 1}, {33'333'334, 1}, {50'000'000, 1}}},
      // Frame times a couple of milliseconds off the beat still give one step each.
      {"60 Hz with jitter",
       {{0, 1}, {18 * kMs, 1}, {31'500'000, 1}, {51'500'000, 1}, {65 * kMs, 1}}},
      // Remainders carry: 120 Hz steps every other frame, 30 Hz runs two per frame.
      {"120 Hz display", {{0, 1}, {8'333'333, 0}, {16'666'667, 1}, {25'000'000, 0}}},
      {"30 Hz display", {{0, 1}, {33'333'334, 2}, {66'666'667, 2}}},
      // A long stall runs the cap and drops the rest; then the normal rhythm goes on.
      {"stall", {{0, 1}, {500 * kMs, 4}, {500 * kMs + 16'666'667, 1}}},
      {"hours away", {{0, 1}, {5 * 3600 * 1000 * kMs, 4}}},
      {"clock steps back", {{100 * kMs, 1}, {50 * kMs, 0}, {50 * kMs + 16'666'667, 1}}},
  };
  for (const auto& c : cases) {
    eng::FramePacer pacer;
    for (const Frame& f : c.frames) {
      EXPECT_EQ(pacer.advance(f.at), f.steps) << c.name << " at " << f.at;
    }
  }
}

TEST(FramePacer, AfterAResetTheNextFrameIsOneStepWhateverTimePassed) {
  eng::FramePacer pacer;
  pacer.advance(0);
  pacer.advance(10 * kMs);  // 10 ms owed
  pacer.reset();
  EXPECT_EQ(pacer.advance(60'000 * kMs), 1);
  EXPECT_EQ(pacer.advance(60'000 * kMs + 10 * kMs), 0) << "what was owed before is gone";
  EXPECT_EQ(pacer.advance(60'000 * kMs + 17 * kMs), 1);
}

}  // namespace
