#include "eng/frame_pacer.h"

#include <algorithm>

namespace eng {

namespace {
constexpr std::int64_t kStep = 1'000'000'000;  // 1/60 s in units of 1/60 ns
// A step may run this much early. Frame times jitter around the display's period; without the
// slack a 60 Hz display would keep alternating frames of no step and of two.
constexpr std::int64_t kSlack = kStep / 4;
// Longer gaps count as this much; it is more than the capped catch-up and keeps the sum small.
constexpr std::int64_t kLongestGapNanos = 1'000'000'000;
}  // namespace

int FramePacer::advance(std::int64_t nowNanos) {
  if (!started_) {
    started_ = true;
    last_ = nowNanos;
    owed_ = 0;
    return 1;
  }
  // A clock that steps back counts as no time passed.
  const std::int64_t gap = std::clamp<std::int64_t>(nowNanos - last_, 0, kLongestGapNanos);
  last_ = nowNanos;
  owed_ += gap * 60;
  // owed_ never falls below -kSlack, so this never rounds towards zero from below.
  const std::int64_t due = (owed_ + kSlack) / kStep;
  if (due > kMaxSteps) {
    owed_ = 0;
    return kMaxSteps;
  }
  owed_ -= due * kStep;
  return static_cast<int>(due);
}

void FramePacer::reset() {
  started_ = false;
  last_ = 0;
  owed_ = 0;
}

}  // namespace eng
