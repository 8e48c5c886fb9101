// Timed actions. An action is advanced by the time elapsed since it started: it takes its first
// step at elapsed 0 in the action phase of the frame in which it was run, and every interval
// action writes its exact end value at its last step.
#pragma once

#include <functional>
#include <memory>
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
  Node* getTarget() const { return target_; }
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  // Engine side: the flag that tells a running tree of actions it has been stopped, so that a
  // call-back that stops its own action ends the step at once. Composites pass it on.
  void setStopFlag(const bool* flag) { stopFlag_ = flag; }
  bool stopped() const { return stopFlag_ != nullptr && *stopFlag_; }

 protected:
  friend class ActionManager;
  const bool* stopFlag_ = nullptr;
  Node* target_ = nullptr;
  bool done_ = false;
  int tag_ = -1;
};

// Ease curves: map [0,1] to progress, ending exactly at 1.
using EaseFn = float (*)(float);
float easeBackOut(float t);
float easeBackInOut(float t);
float easeElasticOut(float t);  // period 0.3
float easeBounceOut(float t);

// --- factories ---
ActionPtr MoveTo(float duration, Vec2 target);
ActionPtr MoveBy(float duration, Vec2 offset);
ActionPtr ScaleTo(float duration, float s);
ActionPtr ScaleTo(float duration, float sx, float sy);
ActionPtr ScaleBy(float duration, float s);
ActionPtr RotateTo(float duration, float degrees);  // shortest way
ActionPtr RotateBy(float duration, float degrees);
ActionPtr FadeIn(float duration);
ActionPtr FadeOut(float duration);
ActionPtr FadeTo(float duration, int opacity);
ActionPtr Show();
ActionPtr Hide();
ActionPtr DelayTime(float duration);
ActionPtr CallFunc(std::function<void()> fn);
ActionPtr Animate(std::shared_ptr<Animation> animation);
ActionPtr Sequence(std::vector<ActionPtr> steps);
ActionPtr Spawn(std::vector<ActionPtr> members);
ActionPtr Repeat(ActionPtr inner, unsigned times);
ActionPtr RepeatForever(ActionPtr inner);
ActionPtr Ease(ActionPtr inner, EaseFn fn);
inline ActionPtr EaseBackOut(ActionPtr a) {
  return Ease(std::move(a), easeBackOut);
}
inline ActionPtr EaseBackInOut(ActionPtr a) {
  return Ease(std::move(a), easeBackInOut);
}
inline ActionPtr EaseElasticOut(ActionPtr a) {
  return Ease(std::move(a), easeElasticOut);
}
inline ActionPtr EaseBounceOut(ActionPtr a) {
  return Ease(std::move(a), easeBounceOut);
}

// Variadic conveniences: Seq(MoveTo(..), DelayTime(..), CallFunc(..)).
template <class... A>
ActionPtr Seq(A&&... steps) {
  std::vector<ActionPtr> v;
  (v.push_back(std::forward<A>(steps)), ...);
  return Sequence(std::move(v));
}
template <class... A>
ActionPtr Par(A&&... members) {
  std::vector<ActionPtr> v;
  (v.push_back(std::forward<A>(members)), ...);
  return Spawn(std::move(v));
}

// Runs every started action; owned by the director.
class ActionManager {
 public:
  Action* add(ActionPtr action, Node* target, double now);
  void removeAllFromTarget(Node* target);
  void remove(Action* action);
  std::size_t countForTarget(const Node* target) const;
  // Steps every action whose target is running, in start order; actions added while stepping
  // take their first step in the same pass.
  void update(double now);
  void clear();

 private:
  void compact();
  struct Entry {
    ActionPtr action;
    Node* target = nullptr;
    double startTime = 0.0;
    bool started = false;
    bool removed = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  bool updating_ = false;
};

}  // namespace eng
