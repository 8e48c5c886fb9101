// Turns real time into fixed 1/60 s steps for a platform that draws at its display's pace. The
// platform reads a monotonic clock outside the frame and passes the reading in; the engine
// itself never reads a clock, and game time stays the step count.
#pragma once

#include <cstdint>

namespace eng {

class FramePacer {
 public:
  // Catch-up after a slow frame is capped here; the time beyond is dropped, not stepped later.
  static constexpr int kMaxSteps = 4;

  // The number of steps to run for a frame drawn at `nowNanos`: one per 1/60 s passed, a step
  // running up to a quarter step early so that frame jitter does not show. The first frame
  // after a start or a reset runs one step.
  int advance(std::int64_t nowNanos);
  // Forgets the time so far (start, return from the background): what passed meanwhile is not
  // caught up.
  void reset();

 private:
  bool started_ = false;
  std::int64_t last_ = 0;
  std::int64_t owed_ = 0;  // real time not stepped yet, in 1/60 ns (a step is 1e9 exactly)
};

}  // namespace eng
