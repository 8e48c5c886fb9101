// Keyed timers: every frame, every interval, or once after a delay.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "eng/node.h"

namespace eng {

class TimerQueue {
 public:
  // A key has at most one entry; scheduling it again replaces the entry and counts the delay
  // from now. Interval/delay 0 first runs in the next frame.
  void tickEvery(const TimerKey& key, Node* target, Node::TimerFn fn, double interval, bool repeat,
                 double delay, double now, std::uint64_t frame);
  void stopTicking(const TimerKey& key);
  void removeAllOf(const Node* target);
  bool isTicking(const TimerKey& key) const;
  // Runs due timers of running targets, ordered by due time then scheduling order.
  void tick(double now, std::uint64_t frame);
  void clear();
  std::size_t size() const { return timers_.size(); }

 private:
  struct Timer {
    TimerKey key;
    Node* target = nullptr;
    Node::TimerFn fn;
    double interval = 0.0;
    double due = 0.0;
    double last = 0.0;  // time of scheduling or of the last run, for the elapsed argument
    bool repeat = false;
    std::uint64_t scheduledFrame = 0;
    std::uint64_t order = 0;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Timer>> timers_;
  // A frame's due timers and how often each ran, kept for their room.
  std::vector<Timer*> pending_;
  std::vector<std::pair<Timer*, int>> runs_;
  std::uint64_t nextOrder_ = 1;
  bool updating_ = false;
};

}  // namespace eng
