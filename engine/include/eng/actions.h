// Timed actions. An action is advanced by the time elapsed since it started: it takes its first
// step at elapsed 0 in the action phase of the frame in which it was run, and every interval
// action writes its exact end value at its last step.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "eng/geometry.h"
#include "eng/sprite.h"

namespace eng {

class Node;
using ActionPtr = std::unique_ptr<class Action>;

class Action {
 public:
  virtual ~Action() = default;
  // 0 for instant actions; infinite for repeat-forever.
  virtual double duration() const = 0;
  // Binds to a target and resets; called again when a repeat restarts it.
  virtual void start(Node* target);
  // Brings the action to elapsed time t (seconds since start(), t >= 0, non-decreasing).
  virtual void advanceTo(double t) = 0;
  virtual bool isDone() const { return done_; }
  Node* target() const { return target_; }
  void setTag(int t) { tag_ = t; }
  int tag() const { return tag_; }
  // Engine side: the flag that tells a running tree of actions it has been stopped, so that a
  // call-back that stops its own action ends the step at once. Composites pass it on.
  void setStopFlag(const bool* flag) { stopFlag_ = flag; }
  bool stopped() const { return stopFlag_ != nullptr && *stopFlag_; }

 protected:
  friend class ActionRunner;
  const bool* stopFlag_ = nullptr;
  Node* target_ = nullptr;
  bool done_ = false;
  int tag_ = -1;
};

// Curves: map [0,1] to progress, ending exactly at 1.
using CurveFn = float (*)(float);
float curveBackOut(float t);
float curveBackInOut(float t);
float curveElasticOut(float t);  // period 0.3
float curveBounceOut(float t);

// --- factories ---
ActionPtr glideTo(float duration, Point target);
// A point asked for when the move starts; empty: the move leaves the node where it is.
using PointSource = std::function<std::optional<Point>()>;
// Moves to where `where` says at the move's first step, not when the move is made, so a move
// queued behind a delay follows a target that has moved meanwhile.
ActionPtr glideTo(float duration, PointSource where);
ActionPtr glideBy(float duration, Point offset);
ActionPtr growTo(float duration, float s);
ActionPtr growTo(float duration, float sx, float sy);
ActionPtr growBy(float duration, float s);
ActionPtr turnTo(float duration, float degrees);  // shortest way
ActionPtr turnBy(float duration, float degrees);
ActionPtr fadeUp(float duration);
ActionPtr fadeDown(float duration);
ActionPtr fadeTo(float duration, int opacity);
ActionPtr reveal();
ActionPtr conceal();
ActionPtr pauseFor(float duration);
ActionPtr callBack(std::function<void()> fn);
ActionPtr flipThrough(std::shared_ptr<Flipbook> animation);
ActionPtr inOrderOf(std::vector<ActionPtr> steps);
ActionPtr togetherOf(std::vector<ActionPtr> members);
ActionPtr repeatTimes(ActionPtr inner, unsigned times);
ActionPtr loopForever(ActionPtr inner);
ActionPtr withCurve(ActionPtr inner, CurveFn fn);
inline ActionPtr backOut(ActionPtr a) {
  return withCurve(std::move(a), curveBackOut);
}
inline ActionPtr backInOut(ActionPtr a) {
  return withCurve(std::move(a), curveBackInOut);
}
inline ActionPtr elasticOut(ActionPtr a) {
  return withCurve(std::move(a), curveElasticOut);
}
inline ActionPtr bounceOut(ActionPtr a) {
  return withCurve(std::move(a), curveBounceOut);
}

// Variadic conveniences: inOrder(glideTo(..), pauseFor(..), callBack(..)).
template <class... A>
ActionPtr inOrder(A&&... steps) {
  std::vector<ActionPtr> v;
  (v.push_back(std::forward<A>(steps)), ...);
  return inOrderOf(std::move(v));
}
template <class... A>
ActionPtr together(A&&... members) {
  std::vector<ActionPtr> v;
  (v.push_back(std::forward<A>(members)), ...);
  return togetherOf(std::move(v));
}

// Runs every started action; owned by the runtime.
class ActionRunner {
 public:
  ActionHandle add(ActionPtr action, Node* target, double now);
  void dropAllOf(Node* target);
  // Stops the target's actions whose own tag is `tag` (the tag of the outermost action).
  void dropTaggedOf(Node* target, int tag);
  // Stops that run of an action; does nothing once it has ended.
  void remove(ActionHandle action);
  bool isRunning(ActionHandle action) const;
  std::size_t countOf(const Node* target) const;
  // Steps every action whose target is running, in start order; actions added while stepping
  // take their first step in the same pass.
  void tick(double now);
  void clear();

 private:
  void compact();
  struct Entry {
    std::uint64_t id = 0;
    ActionPtr action;
    Node* target = nullptr;
    double startTime = 0.0;
    bool started = false;
    bool removed = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  bool updating_ = false;
};

}  // namespace eng
