#include "eng/scheduler.h"

#include <algorithm>

#include "internal.h"

namespace eng {

namespace {
// Frame times are sums of 1/60 in double; a due time counts as reached within this margin.
constexpr double kDueMargin = 1e-6;
// A timer whose interval is shorter than a frame catches up at most this often in one frame.
constexpr int kMaxRunsPerFrame = 8;
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

void TimerQueue::tickEvery(const TimerKey& key, Node* target, Node::TimerFn fn, double interval,
                           bool repeat, double delay, double now, std::uint64_t frame) {
  stopTicking(key);
  auto t = std::make_unique<Timer>();
  t->key = key;
  t->target = target;
  t->fn = std::move(fn);
  t->interval = std::max(0.0, interval);
  t->due = now + std::max(0.0, delay);
  t->last = now;
  t->repeat = repeat;
  t->scheduledFrame = frame;
  t->order = nextOrder_++;
  timers_.push_back(std::move(t));
}

void TimerQueue::stopTicking(const TimerKey& key) {
  for (auto& t : timers_)
    if (!t->cancelled && t->key == key) t->cancelled = true;
  if (!updating_) std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

void TimerQueue::removeAllOf(const Node* target) {
  for (auto& t : timers_)
    if (t->target == target) t->cancelled = true;
  if (!updating_) std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

bool TimerQueue::isTicking(const TimerKey& key) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const auto& t) { return !t->cancelled && t->key == key; });
}

void TimerQueue::tick(double now, std::uint64_t frame) {
  auto ready = [&](const Timer* t) {
    // Interval and delay 0 first run in the frame after the one that scheduled them.
    return !t->cancelled && t->scheduledFrame < frame && now >= t->due - kDueMargin &&
           (t->target == nullptr || t->target->isLive());
  };
  auto earlier = [](const Timer* x, const Timer* y) {
    return x->due != y->due ? x->due < y->due : x->order < y->order;
  };

  std::vector<Timer*>& pending = pending_;
  pending.clear();
  for (auto& t : timers_)
    if (ready(t.get())) pending.push_back(t.get());
  std::sort(pending.begin(), pending.end(), earlier);

  updating_ = true;
  std::vector<std::pair<Timer*, int>>& runs = runs_;  // how often each ran in this frame
  runs.clear();
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Timer* t = pending[i];
    if (!ready(t)) continue;  // cancelled, or its node left, by an earlier timer
    auto count = std::find_if(runs.begin(), runs.end(), [t](auto& r) { return r.first == t; });
    if (count == runs.end()) count = runs.insert(runs.end(), {t, 0});
    ++count->second;

    float elapsed = static_cast<float>(now - t->last);
    t->last = now;
    if (!t->repeat) {
      t->cancelled = true;
    } else if (t->interval > 0.0) {
      // Keep the phase: the next run is due one interval after this one was due.
      t->due += t->interval;
      if (now >= t->due - kDueMargin) {
        // Shorter than a frame: it runs again in this frame. Otherwise it fell behind while its
        // node was not running, and the missed runs are skipped rather than bunched up.
        if (t->interval < kFrame - kDueMargin && count->second < kMaxRunsPerFrame) {
          auto at = std::upper_bound(pending.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     pending.end(), t, earlier);
          pending.insert(at, t);
        } else {
          while (now >= t->due - kDueMargin) t->due += t->interval;
        }
      }
    }
    detail::ContextScope scope(t->target);
    t->fn(elapsed);
  }
  updating_ = false;
  std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

void TimerQueue::clear() {
  if (updating_) {
    for (auto& t : timers_) t->cancelled = true;
  } else {
    timers_.clear();
  }
}

}  // namespace eng
