/*
 * Builds timed changes to nodes (moves, turns, scales, fades, picture flips, callbacks) and steps
 * them frame by frame. ActionRunner::tick hands an action the time since it was added; advanceTo
 * turns that into a progress, and tick writes the node. start comes before advanceTo, because it
 * reads the node's current values and clears the done mark. Sequences, spawns, repeats and eases
 * own their inner actions and pass them a time or progress of their own. One stop flag, held in
 * the runner's entry, is shared down the whole tree, so a callback can cancel the very action that
 * is running it.
 */
#include "eng/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/node.h"
#include "internal.h"

namespace eng {

namespace {

// Elapsed times are differences of frame times; an action whose end is within this margin has
// ended (the same margin timers use, so a delay and a timer of equal length agree).
constexpr double kEndMargin = 1e-6;
// A cycle shorter than this counts as zero-length: it runs once per step.
constexpr double kZeroLength = 1e-6;
// Safety bound for very short cycles of a repeat-forever within one step.
constexpr int kMaxCyclesPerStep = 256;

// An action with a length; subclasses write their value for a progress p (1 at the end; eases
// may take p outside [0, 1]).
class FiniteAction : public Action {
 public:
  // A negative length becomes zero, and such an action jumps to its end value on the first step.
  explicit FiniteAction(double d) : duration_(std::max(0.0, d)) {}
  double duration() const override { return duration_; }
  // With a duration of 2, t = 0.5 writes progress 0.25. Any t within the margin of 2 writes
  // exactly 1.0, so the end value does not depend on where the last frame falls. The zero-length
  // test also keeps the division below from dividing by zero.
  void advanceTo(double t) override {
    if (done_) return;
    if (duration_ <= 0.0 || t >= duration_ - kEndMargin) {
      done_ = true;
      tick(1.0);
    } else {
      tick(std::max(0.0, t / duration_));
    }
  }
  // Used by eases: write the value for progress p; `last` marks the end.
  void progressTo(double p, bool last) {
    // The ease keeps the time here, so the action's own duration is not consulted. Progress may
    // reach or pass 1 midway without ending the action; only `last` ends it.
    if (done_) return;
    if (last) done_ = true;
    tick(last ? 1.0 : p);
  }
  virtual void tick(double p) = 0;

 protected:
  double duration_;
};

// Runs once, on the first step after a start, whatever the time. With no target it finishes
// without executing.
class InstantAction : public Action {
 public:
  double duration() const override { return 0.0; }
  void advanceTo(double) override {
    if (done_) return;
    // Marked done before executing, so if the callback causes this action to be stepped again it
    // does not run twice.
    done_ = true;
    if (target_ != nullptr) execute();
  }
  virtual void execute() = 0;
};

// Returns b itself at the end, since a + (b - a) may round to a neighbouring float. Progress
// outside [0, 1] extrapolates: from 10 to 20, p = 1.1 gives 21.
float lerp(float a, float b, double p) {
  return p == 1.0 ? b : static_cast<float>(a + (b - a) * p);
}

// The target is fixed when made, or asked for at the first step (a move queued behind a delay
// then goes where the target is by that time). With no target to be had it leaves the node be.
class MoveToAction : public FiniteAction {
 public:
  MoveToAction(double d, Point to) : FiniteAction(d), to_(to) {}
  MoveToAction(double d, PointSource where) : FiniteAction(d), where_(std::move(where)) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->position();
    // Asked anew at each start, so a repeated move aims afresh every cycle. When no point is found
    // the action still takes its full duration.
    if (where_) {
      const std::optional<Point> found = where_();
      aimed_ = found.has_value();
      if (found) to_ = *found;
    }
  }
  void tick(double p) override {
    if (!aimed_) return;
    target_->place(Point(lerp(from_.x, to_.x, p), lerp(from_.y, to_.y, p)));
  }

 private:
  PointSource where_;
  Point to_, from_;
  // Stays true for a fixed target; only a source that finds nothing clears it.
  bool aimed_ = true;
};

// Relative and additive: what other writers do to the node meanwhile (other moves, a place) is
// taken in as it happens, and this move writes that base plus its own share so far. Sums are
// kept in double and every write starts from what was written, so float rounding never piles
// up: a lone move ends exactly at start + offset however long it runs, and overlapping moves
// sum to within one rounding.
class MoveByAction : public FiniteAction {
 public:
  MoveByAction(double d, Point by) : FiniteAction(d), by_(by) {}
  void start(Node* t) override {
    Action::start(t);
    written_ = t->position();
    baseX_ = written_.x;
    baseY_ = written_.y;
  }
  void tick(double p) override {
    const Point now = target_->position();
    // Whatever the position has changed by since the last write belongs to others and goes into
    // the base. With base 100 and offset 50, p = 0.5 writes 125; if another move then shifts the
    // node to 135, the base becomes 110 and the end writes 160.
    baseX_ += static_cast<double>(now.x) - written_.x;
    baseY_ += static_cast<double>(now.y) - written_.y;
    // written_ holds the rounded float, not the double sum, because the next tick compares it with
    // the node's position. Keeping the unrounded value would count the rounding as someone else's
    // movement.
    written_ =
        Point(static_cast<float>(baseX_ + by_.x * p), static_cast<float>(baseY_ + by_.y * p));
    target_->place(written_);
  }

 private:
  Point by_;
  Point written_;
  double baseX_ = 0.0, baseY_ = 0.0;
};

// Relative factors are resolved against the scale at start, so repeats compound: doubling three
// times from 1 gives 2, 4, then 8. Each tick overwrites what others did to the scale since the
// last one.
class ScaleToAction : public FiniteAction {
 public:
  ScaleToAction(double d, float sx, float sy, bool relative)
      : FiniteAction(d), sx_(sx), sy_(sy), relative_(relative) {}
  void start(Node* t) override {
    Action::start(t);
    fromX_ = t->scaleX();
    fromY_ = t->scaleY();
    toX_ = relative_ ? fromX_ * sx_ : sx_;
    toY_ = relative_ ? fromY_ * sy_ : sy_;
  }
  void tick(double p) override { target_->setScale(lerp(fromX_, toX_, p), lerp(fromY_, toY_, p)); }

 private:
  float sx_, sy_;
  bool relative_;
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// Shortest way: the start is normalised and the turn folded into [-180, 180]; the end writes
// the target itself.
class RotateToAction : public FiniteAction {
 public:
  RotateToAction(double d, float to) : FiniteAction(d), to_(to) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = std::fmod(static_cast<double>(t->angle()), 360.0);
    // fmod keeps the difference inside (-360, 360), so one correction of 360 is enough. From 350
    // to 10 it is -340, which becomes +20: the node turns through 370 and the end writes 10. A
    // target a whole turn away gives 0, so no turning is seen.
    double diff = std::fmod(static_cast<double>(to_) - from_, 360.0);
    if (diff > 180.0) diff -= 360.0;
    if (diff < -180.0) diff += 360.0;
    diff_ = diff;
  }
  void tick(double p) override {
    target_->setAngle(p == 1.0 ? to_ : static_cast<float>(from_ + diff_ * p));
  }

 private:
  float to_;
  double from_ = 0, diff_ = 0;
};

// The turn is not folded, so 720 degrees really goes round twice. The start angle is read once, so
// unlike the relative move it overrides other writers of the angle.
class RotateByAction : public FiniteAction {
 public:
  RotateByAction(double d, float by) : FiniteAction(d), by_(by) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->angle();
  }
  void tick(double p) override {
    target_->setAngle(p == 1.0 ? from_ + by_ : static_cast<float>(from_ + by_ * p));
  }

 private:
  float by_;
  float from_ = 0;
};

// Goes from the alpha at start to a target clamped to 0..255. Steps round to the nearest integer,
// halves away from zero: 255 to 0 at p = 0.5 is 127.5, written as 128.
class FadeToAction : public FiniteAction {
 public:
  FadeToAction(double d, int to) : FiniteAction(d), to_(std::clamp(to, 0, 255)) {}
  void start(Node* t) override {
    Action::start(t);
    from_ = t->alpha();
  }
  void tick(double p) override {
    target_->setAlpha(p == 1.0 ? to_ : static_cast<int>(std::lround(from_ + (to_ - from_) * p)));
  }

 private:
  int to_;
  int from_ = 255;
};

// Only the base class's clock matters here; the node is left untouched.
class DelayAction : public FiniteAction {
 public:
  using FiniteAction::FiniteAction;
  void tick(double) override {}
};

class AnimateAction : public FiniteAction {
 public:
  // The base is initialised before anim_, so the flipbook is still there to be read when the
  // length is worked out, and is moved from only afterwards. No flipbook, no frames or zero loops
  // gives length zero.
  explicit AnimateAction(std::shared_ptr<Flipbook> a)
      : FiniteAction(a ? toSeconds(a->secondsPerFrame()) * static_cast<double>(a->frames().size()) *
                             a->loops()
                       : 0.0),
        anim_(std::move(a)) {}
  void start(Node* t) override {
    Action::start(t);
    // Forgets the last index, so a restart sets its picture again even if the index is the same.
    shown_ = -1;
  }
  void tick(double p) override {
    if (!anim_ || anim_->frames().empty()) return;
    // On a node that is not a Sprite nothing is shown, but the time still passes.
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite == nullptr) return;
    const auto& frames = anim_->frames();
    double total = static_cast<double>(frames.size()) * std::max(1u, anim_->loops());
    long index;
    if (p >= 1.0) {
      index = static_cast<long>(frames.size()) - 1;  // ends on its last picture
    } else {
      // Four frames looped twice make 8 steps: p = 0.7 gives 5.6, so step 5, which is frame 1 of
      // the second loop. The small margin keeps a product that rounds just under a whole step from
      // showing the previous frame. Negative progress from an ease shows the first frame.
      long step = static_cast<long>(std::floor(std::max(0.0, p) * total + kEndMargin));
      index = step % static_cast<long>(frames.size());
    }
    if (index != shown_) {
      shown_ = index;
      sprite->setPicture(frames[static_cast<std::size_t>(index)]);
    }
  }

 private:
  std::shared_ptr<Flipbook> anim_;
  long shown_ = -1;
};

class ShowAction : public InstantAction {
 public:
  explicit ShowAction(bool show) : show_(show) {}
  void execute() override { target_->setShown(show_); }

 private:
  bool show_;
};

class CallAction : public InstantAction {
 public:
  explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}
  void execute() override {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

// Runs its steps one after another; null steps are dropped. An empty sequence finishes on its
// first advance.
class SequenceAction : public Action {
 public:
  explicit SequenceAction(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
    std::erase_if(steps_, [](const ActionPtr& a) { return !a; });
    for (auto& s : steps_) duration_ += s->duration();
  }
  double duration() const override { return duration_; }
  void start(Node* t) override {
    Action::start(t);
    index_ = 0;
    stepStart_ = 0.0;
    stepStarted_ = false;
  }
  void advanceTo(double t) override {
    if (done_) return;
    while (index_ < steps_.size()) {
      Action& step = *steps_[index_];
      if (!stepStarted_) {
        step.setStopFlag(stopFlag_);
        // A step is started only when its turn comes, so it reads the position, scale or alpha the
        // earlier steps left behind.
        step.start(target_);
        stepStarted_ = true;
      }
      // With steps of 1 s and 2 s, t = 1.5 finishes the first and gives the second 0.5 in the same
      // call, so a late frame does not delay the steps that follow.
      step.advanceTo(std::max(0.0, t - stepStart_));
      // A callback in the step may have removed the whole action. Without the stop check the
      // following steps would still start.
      if (stopped() || !step.isDone()) return;
      // The next step starts where this one ended; the remainder carries over.
      stepStart_ += step.duration();
      ++index_;
      stepStarted_ = false;
    }
    done_ = true;
  }

 private:
  std::vector<ActionPtr> steps_;
  double duration_ = 0.0;
  std::size_t index_ = 0;
  double stepStart_ = 0.0;
  bool stepStarted_ = false;
};

// Runs its members side by side on one node and lasts as long as the longest. All are started
// before any advances, so they read the same initial state.
class SpawnAction : public Action {
 public:
  explicit SpawnAction(std::vector<ActionPtr> members) : members_(std::move(members)) {
    std::erase_if(members_, [](const ActionPtr& a) { return !a; });
    for (auto& m : members_) duration_ = std::max(duration_, m->duration());
  }
  double duration() const override { return duration_; }
  void start(Node* t) override {
    Action::start(t);
    for (auto& m : members_) {
      m->setStopFlag(stopFlag_);
      m->start(t);
    }
  }
  void advanceTo(double t) override {
    if (done_) return;
    bool all = true;
    for (auto& m : members_) {
      if (!m->isDone()) m->advanceTo(t);
      // Checked after each member, so once one of them cancels the action the rest no longer touch
      // the node.
      if (stopped()) return;
      all = all && m->isDone();
    }
    done_ = all;
  }

 private:
  std::vector<ActionPtr> members_;
  double duration_ = 0.0;
};

// Plays the inner action a fixed number of times; no inner action or a count of zero ends it on
// the first advance.
class RepeatAction : public Action {
 public:
  RepeatAction(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
  double duration() const override { return inner_ ? inner_->duration() * times_ : 0.0; }
  void start(Node* t) override {
    Action::start(t);
    count_ = 0;
    cycleStart_ = 0.0;
    if (inner_) restartInner();
  }
  void advanceTo(double t) override {
    if (done_) return;
    if (!inner_ || times_ == 0) {
      done_ = true;
      return;
    }
    double d = inner_->duration();
    // A zero-length inner runs all its cycles in this one step.
    bool instant = d <= kZeroLength;
    while (true) {
      inner_->advanceTo(instant ? 0.0 : std::max(0.0, t - cycleStart_));
      if (stopped() || !inner_->isDone()) return;
      ++count_;
      // Advances by the nominal length rather than to t, so lateness does not build up. With an
      // inner length of 1 s and 3 times, t = 2.5 finishes two cycles and takes the third to 0.5.
      cycleStart_ += d;
      if (count_ >= times_) {
        done_ = true;
        return;
      }
      restartInner();
    }
  }

 private:
  // start clears the done mark and reads the node again, so relative actions build on the previous
  // cycle's result.
  void restartInner() {
    inner_->setStopFlag(stopFlag_);
    inner_->start(target_);
  }
  ActionPtr inner_;
  unsigned times_;
  unsigned count_ = 0;
  double cycleStart_ = 0.0;
};

// Its length is infinite and it never reports done, so a sequence never gets past it and only
// removal ends it.
class RepeatForeverAction : public Action {
 public:
  explicit RepeatForeverAction(ActionPtr inner) : inner_(std::move(inner)) {}
  double duration() const override { return std::numeric_limits<double>::infinity(); }
  void start(Node* t) override {
    Action::start(t);
    cycleStart_ = 0.0;
    if (inner_) restartInner();
  }
  void advanceTo(double t) override {
    if (!inner_) return;
    double d = inner_->duration();
    if (d <= kZeroLength) {
      // Guard against looping forever: one zero-length cycle per step.
      if (inner_->isDone()) restartInner();
      inner_->advanceTo(0.0);
      return;
    }
    for (int cycles = 0; cycles < kMaxCyclesPerStep; ++cycles) {
      inner_->advanceTo(std::max(0.0, t - cycleStart_));
      if (stopped() || !inner_->isDone()) return;
      cycleStart_ += d;  // no gap between cycles
      restartInner();
    }
    // Reached when the bound runs out: the backlog is dropped and the next cycle counts from now.
    // An inner length of 0.01 s after a 5 s gap owes 500 cycles; 256 are played and the rest
    // skipped.
    cycleStart_ = t;
  }

 private:
  void restartInner() {
    inner_->setStopFlag(stopFlag_);
    inner_->start(target_);
  }
  ActionPtr inner_;
  double cycleStart_ = 0.0;
};

// Bends the progress of its inner action while keeping that action's length. A FiniteAction,
// another ease included, takes the curve's value directly and may overshoot; anything else is
// driven by a bent time.
class EaseAction : public FiniteAction {
 public:
  EaseAction(ActionPtr inner, CurveFn fn)
      : FiniteAction(inner ? inner->duration() : 0.0), inner_(std::move(inner)), fn_(fn) {
    simple_ = dynamic_cast<FiniteAction*>(inner_.get());
  }
  void start(Node* t) override {
    Action::start(t);
    reached_ = 0.0;
    if (inner_) {
      inner_->setStopFlag(stopFlag_);
      inner_->start(t);
    }
  }
  void tick(double p) override {
    if (!inner_) return;
    bool last = p >= 1.0;
    // The end bypasses the curve, so the inner action lands on its exact end value even if the
    // curve does not return 1 there.
    double eased = last ? 1.0 : static_cast<double>(fn_(static_cast<float>(p)));
    if (simple_ != nullptr) {
      simple_->progressTo(eased, last);
      return;
    }
    // Composite inner actions only move forward in time.
    double d = inner_->duration();
    // Finished steps cannot be undone, so a curve that dips holds the time where it was: with d =
    // 2, eased values 0.8 then 0.7 both give 1.6.
    reached_ = last ? d : std::max(reached_, std::clamp(eased, 0.0, 1.0) * d);
    // Held back by two margins, because inner actions count as ended within one. An overshooting
    // curve would otherwise finish them before the last tick.
    if (!last && reached_ >= d - kEndMargin) reached_ = std::max(0.0, d - 2 * kEndMargin);
    inner_->advanceTo(reached_);
  }

 private:
  ActionPtr inner_;
  CurveFn fn_;
  FiniteAction* simple_ = nullptr;
  double reached_ = 0.0;
};

}  // namespace

// Overrides call this first. Clearing done_ is what lets the same object be played again by a
// repeat.
void Action::start(Node* target) {
  target_ = target;
  done_ = false;
}

// --- eases ---

float curveBackOut(float t) {
  if (t >= 1.0f) return 1.0f;
  const float s = 1.70158f;
  t -= 1.0f;
  return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

// Pulls back below 0 in the first half and overshoots in the second: about -0.1 at 0.25, 0.5 at
// the middle, about 1.1 at 0.75.
float curveBackInOut(float t) {
  if (t >= 1.0f) return 1.0f;
  const float s = 1.70158f * 1.525f;
  t *= 2.0f;
  if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
  t -= 2.0f;
  return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

// A sine that dies away around 1: t = 0.15 gives about 1.354. The formula leaves a small remainder
// at t = 1, so the ends are returned outright.
float curveElasticOut(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  const float period = 0.3f;
  const float s = period / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * static_cast<float>(M_PI) / period) +
         1.0f;
}

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between touches. It
// never overshoots; t = 0.5 falls in the second arc and gives about 0.766.
float curveBounceOut(float t) {
  if (t >= 1.0f) return 1.0f;
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// --- factories ---

ActionPtr glideTo(float d, Point target) {
  return std::make_unique<MoveToAction>(toSeconds(d), target);
}
ActionPtr glideTo(float d, PointSource where) {
  return std::make_unique<MoveToAction>(toSeconds(d), std::move(where));
}
ActionPtr glideBy(float d, Point offset) {
  return std::make_unique<MoveByAction>(toSeconds(d), offset);
}
ActionPtr growTo(float d, float s) {
  return growTo(d, s, s);
}
ActionPtr growTo(float d, float sx, float sy) {
  return std::make_unique<ScaleToAction>(toSeconds(d), sx, sy, false);
}
ActionPtr growBy(float d, float s) {
  return std::make_unique<ScaleToAction>(toSeconds(d), s, s, true);
}
ActionPtr turnTo(float d, float degrees) {
  return std::make_unique<RotateToAction>(toSeconds(d), degrees);
}
ActionPtr turnBy(float d, float degrees) {
  return std::make_unique<RotateByAction>(toSeconds(d), degrees);
}
// Starts from the alpha the node has, so a node already at 255 shows no change; set it lower first
// for a visible fade.
ActionPtr fadeUp(float d) {
  return fadeTo(d, 255);
}
ActionPtr fadeDown(float d) {
  return fadeTo(d, 0);
}
ActionPtr fadeTo(float d, int opacity) {
  return std::make_unique<FadeToAction>(toSeconds(d), opacity);
}
ActionPtr reveal() {
  return std::make_unique<ShowAction>(true);
}
ActionPtr conceal() {
  return std::make_unique<ShowAction>(false);
}
ActionPtr pauseFor(float d) {
  return std::make_unique<DelayAction>(toSeconds(d));
}
ActionPtr callBack(std::function<void()> fn) {
  return std::make_unique<CallAction>(std::move(fn));
}
ActionPtr flipThrough(std::shared_ptr<Flipbook> animation) {
  return std::make_unique<AnimateAction>(std::move(animation));
}
ActionPtr inOrderOf(std::vector<ActionPtr> steps) {
  return std::make_unique<SequenceAction>(std::move(steps));
}
ActionPtr togetherOf(std::vector<ActionPtr> members) {
  return std::make_unique<SpawnAction>(std::move(members));
}
ActionPtr repeatTimes(ActionPtr inner, unsigned times) {
  return std::make_unique<RepeatAction>(std::move(inner), times);
}
ActionPtr loopForever(ActionPtr inner) {
  return std::make_unique<RepeatForeverAction>(std::move(inner));
}
// Without a curve the inner action is returned as it is, with no wrapper. A null inner action with
// a curve gives an ease of zero length that does nothing.
ActionPtr withCurve(ActionPtr inner, CurveFn fn) {
  if (fn == nullptr) return inner;
  return std::make_unique<EaseAction>(std::move(inner), fn);
}

// --- manager ---

ActionHandle ActionRunner::add(ActionPtr action, Node* target, double now) {
  if (!action || target == nullptr) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->target = target;
  e->startTime = now;
  e->action = std::move(action);
  e->action->target_ = target;
  // The flag's address stays good while entries_ grows, since each Entry is allocated separately
  // and only its pointer moves.
  e->action->setStopFlag(&e->removed);
  const ActionHandle handle(e->id);
  entries_.push_back(std::move(e));
  return handle;
}

// May be called from a callback in mid-tick: the flag stops the action at once, while the entry
// itself stays until the pass is over.
void ActionRunner::dropAllOf(Node* target) {
  for (auto& e : entries_)
    if (e->target == target) e->removed = true;
  compact();
}

// Compares the tag of the added action only; tags on steps inside a sequence or spawn are not
// looked at.
void ActionRunner::dropTaggedOf(Node* target, int tag) {
  for (auto& e : entries_)
    if (e->target == target && e->action->tag() == tag) e->removed = true;
  compact();
}

void ActionRunner::remove(ActionHandle action) {
  if (!action) return;
  for (auto& e : entries_)
    if (e->id == action.id_) e->removed = true;
  compact();
}

// True from the moment of adding, before the first step, and false as soon as the entry is
// flagged, even if it is not yet erased.
bool ActionRunner::isRunning(ActionHandle action) const {
  return action && std::any_of(entries_.begin(), entries_.end(),
                               [&](const auto& e) { return e->id == action.id_ && !e->removed; });
}

std::size_t ActionRunner::countOf(const Node* target) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [&](const auto& e) { return !e->removed && e->target == target; }));
}

void ActionRunner::tick(double now) {
  bool outer = !updating_;
  updating_ = true;
  // Entries added while stepping are appended and stepped in this same pass.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // A callback may add actions and reallocate the vector, so the loop goes by index and holds
    // the Entry's address rather than an iterator.
    Entry* e = entries_[i].get();
    // The removed test comes first, so a dropped entry's target is not touched. An entry passed
    // over because its node is not live keeps its start time: added at 10 and first stepped at 14,
    // it advances straight to 4 s.
    if (e->removed || !e->target->isLive()) continue;
    detail::ContextScope scope(e->target);
    if (!e->started) {
      e->started = true;
      e->action->start(e->target);
    }
    e->action->advanceTo(std::max(0.0, now - e->startTime));
    if (e->action->isDone()) e->removed = true;
  }
  // A tick called from within a callback leaves the flag set, so the entries the outer loop is
  // still walking are not erased under it.
  if (outer) {
    updating_ = false;
    compact();
  }
}

// Erasing during a pass would shift the indices and destroy an action whose code is still running,
// so it waits for the outermost tick to end.
void ActionRunner::compact() {
  if (updating_) return;
  std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

void ActionRunner::clear() {
  for (auto& e : entries_) e->removed = true;
  compact();
}

}  // namespace eng
