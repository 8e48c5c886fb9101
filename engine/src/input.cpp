/*
 * Routes fingers and keys to listeners attached to nodes. A new finger is offered to the running
 * scene's touch listeners, top-most node first; a FingerListener that accepts it in onDown claims
 * its id, and the later moves and the end go to the claimants, while AllFingersListeners need no
 * claim. touches_ holds the fingers that are down. Handlers may add or drop listeners or start
 * another dispatch, so a dropped listener is first only marked and is erased once dispatching_ is
 * back at zero.
 */
#include "eng/input.h"

#include <algorithm>

#include "eng/node.h"
#include "eng/runtime.h"
#include "internal.h"

namespace eng {

Point Finger::viewPoint() const {
  return Runtime::instance()->sceneToView(location_);
}
Point Finger::previousViewPoint() const {
  return Runtime::instance()->sceneToView(previous_);
}

namespace {

bool visibleWithAncestors(const Node* n) {
  for (; n != nullptr; n = n->parent())
    if (!n->isShown()) return false;
  return true;
}

// Keeps the listeners alive while handlers run; removals wait until the outermost dispatch ends.
class DispatchGuard {
 public:
  DispatchGuard(int& depth, std::function<void()> onLast)
      : depth_(depth), onLast_(std::move(onLast)) {
    ++depth_;
  }
  ~DispatchGuard() {
    // The count falls before the call, because purgeRemoved merely sets a flag while it is above
    // zero.
    if (--depth_ == 0) onLast_();
  }
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;

 private:
  // Refers to the router's own counter, so nested guards share one depth.
  int& depth_;
  std::function<void()> onLast_;
};

}  // namespace

// Takes ownership; the returned pointer is good until the listener is dropped and purged. A null
// listener or node gives null. A listener added by a handler is not in the list being walked, so
// it waits for a later dispatch.
Listener* InputRouter::listen(std::unique_ptr<Listener> listener, Node* node) {
  if (!listener || node == nullptr) return nullptr;
  listener->node_ = node;
  listener->order_ = nextOrder_++;
  listener->removed_ = false;
  Listener* raw = listener.get();
  listeners_.push_back(std::move(listener));
  return raw;
}

// May be called from a handler: the mark stops further calls at once, while the object stays until
// the dispatch ends.
void InputRouter::dropListenersOf(Node* node) {
  bool any = false;
  for (auto& l : listeners_)
    if (l->node_ == node && !l->removed_) l->removed_ = any = true;
  if (any) purgeRemoved();
}

void InputRouter::dropListener(Listener* listener) {
  bool any = false;
  for (auto& l : listeners_)
    if (l.get() == listener && !l->removed_) l->removed_ = any = true;
  if (any) purgeRemoved();
}

// Unlike an address, a serial is not used again, so one kept from an erased listener finds
// nothing.
Listener* InputRouter::findListener(std::uint64_t serial) const {
  for (const auto& l : listeners_)
    if (l->order_ == serial && !l->removed_) return l.get();
  return nullptr;
}

bool InputRouter::hasListener(const Listener* listener) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const auto& l) { return l.get() == listener && !l->removed_; });
}

void InputRouter::purgeRemoved() {
  // Erasing now could destroy the handler that is running and leave dead pointers in the lists of
  // the dispatches under way.
  if (dispatching_ > 0) {
    removedDuringDispatch_ = true;
    return;
  }
  removedDuringDispatch_ = false;
  std::erase_if(listeners_, [](const auto& l) { return l->removed_; });
}

// Asked again just before a handler is called, since an earlier handler may have hidden, disabled
// or removed this listener.
bool InputRouter::isActive(const Listener* l) const {
  return !l->removed_ && l->enabled_ && l->node_ != nullptr && l->node_->isLive() &&
         visibleWithAncestors(l->node_);
}

// Leaves out visibility, so that finishTouch can still tell a hidden claimant that its finger is
// gone.
bool InputRouter::isAlive(const Listener* l) const {
  return !l->removed_ && l->enabled_ && l->node_ != nullptr && l->node_->isLive();
}

// Each dispatch depth has its own scratch entry: depth 1 uses index 0, a dispatch started by a
// handler uses index 1. The outer loop's list is therefore not overwritten.
const std::vector<Listener*>& InputRouter::orderedTouchListeners() {
  while (scratch_.size() < static_cast<std::size_t>(std::max(dispatching_, 1)))
    scratch_.emplace_back();
  std::vector<Listener*>& out =
      scratch_[static_cast<std::size_t>(std::max(dispatching_, 1)) - 1].order;
  out.clear();
  Scene* running = Runtime::instance()->currentScene();
  if (running == nullptr) return out;
  for (auto& l : listeners_) {
    if (l->removed_ || l->node_ == nullptr) continue;
    if (dynamic_cast<FingerListener*>(l.get()) == nullptr &&
        dynamic_cast<AllFingersListener*>(l.get()) == nullptr)
      continue;
    if (l->node_->scene() == running) out.push_back(l.get());
  }
  // Top-most first; listeners of one node in the order they were added.
  std::sort(out.begin(), out.end(), [](const Listener* x, const Listener* y) {
    // The arguments are swapped on purpose: the node drawn later lies on top and has to come
    // first.
    if (x->node_ != y->node_) return y->node_->drawsBefore(x->node_);
    return x->order_ < y->order_;
  });
  return out;
}

// Relies on orderedTouchListeners having made the entry for this depth. The next call at the same
// depth overwrites the result.
const std::vector<Finger*>& InputRouter::onlyFinger(Finger* touch) {
  std::vector<Finger*>& one =
      scratch_[static_cast<std::size_t>(std::max(dispatching_, 1)) - 1].fingers;
  one.assign(1, touch);
  return one;
}

// Points into touches_, so the result is invalid once a finger is added or erased.
InputRouter::ActiveTouch* InputRouter::findTouch(int id) {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void InputRouter::routeFinger(FingerPhase phase, int id, Point location) {
  if (!enabled_) return;
  DispatchGuard guard(dispatching_, [this] {
    if (removedDuringDispatch_) purgeRemoved();
  });
  switch (phase) {
    case FingerPhase::Began: {
      // A finger that never ended (a lost up event) is cancelled before it starts again.
      if (findTouch(id) != nullptr) finishTouch(id, true);
      ActiveTouch at;
      at.id = id;
      at.touch.set(id, location, location, location);
      touches_.push_back(at);
      Finger touch = at.touch;
      InputEvent event;
      for (Listener* l : orderedTouchListeners()) {
        if (!isActive(l)) continue;
        detail::ContextScope scope(l->node_);
        if (auto* one = dynamic_cast<FingerListener*>(l)) {
          // Refusing the finger leaves it unclaimed, yet the handler can still end the round
          // through the event.
          if (!one->onDown || !one->onDown(&touch, &event)) {
            if (event.stoppedHere()) break;
            continue;
          }
          one->claimed_.push_back(id);
          // Swallowing counts only after a claim. FingerListeners further down are not asked and
          // so get no moves either; AllFingersListeners there miss the start but can still get the
          // moves and the end.
          if (one->swallow || event.stoppedHere()) break;
        } else if (auto* all = dynamic_cast<AllFingersListener*>(l)) {
          if (all->onAllDown) all->onAllDown(onlyFinger(&touch), &event);
          if (event.stoppedHere()) break;
        }
      }
      break;
    }
    case FingerPhase::Moved: {
      ActiveTouch* at = findTouch(id);
      if (at == nullptr) return;
      // The old point becomes the previous one and the start stays. Down at 10, then moves to 14
      // and 20: the second move has previous 14 and start 10.
      at->touch.set(id, location, at->touch.point(), at->touch.startPoint());
      // A copy, because a handler may cancel fingers and so erase the entry that at points to.
      Finger touch = at->touch;
      InputEvent event;
      for (Listener* l : orderedTouchListeners()) {
        if (!isActive(l)) continue;
        detail::ContextScope scope(l->node_);
        if (auto* one = dynamic_cast<FingerListener*>(l)) {
          bool claimant =
              std::find(one->claimed_.begin(), one->claimed_.end(), id) != one->claimed_.end();
          if (claimant && one->onMove) one->onMove(&touch, &event);
        } else if (auto* all = dynamic_cast<AllFingersListener*>(l)) {
          if (all->onAllMove) all->onAllMove(onlyFinger(&touch), &event);
        }
        if (event.stoppedHere()) break;
      }
      break;
    }
    case FingerPhase::Ended:
    case FingerPhase::Cancelled: {
      ActiveTouch* at = findTouch(id);
      if (at == nullptr) return;
      at->touch.set(id, location, at->touch.point(), at->touch.startPoint());
      finishTouch(id, phase == FingerPhase::Cancelled);
      break;
    }
  }
}

// Ends a finger: its claimants get the end (or the cancel) even when their node has been hidden
// meanwhile, so that nothing keeps acting on a finger that is gone.
void InputRouter::finishTouch(int id, bool cancelled) {
  ActiveTouch* at = findTouch(id);
  if (at == nullptr) return;
  Finger touch = at->touch;
  // Erased before any handler runs, so a handler that cancels fingers cannot end this one twice,
  // and hasFingerDown no longer counts it.
  std::erase_if(touches_, [id](const ActiveTouch& t) { return t.id == id; });
  DispatchGuard guard(dispatching_, [this] {
    if (removedDuringDispatch_) purgeRemoved();
  });
  InputEvent event;
  for (Listener* l : orderedTouchListeners()) {
    if (auto* one = dynamic_cast<FingerListener*>(l)) {
      auto it = std::find(one->claimed_.begin(), one->claimed_.end(), id);
      if (it == one->claimed_.end()) continue;
      // The claim goes before the check and the call, so it is gone even for a disabled listener.
      // This loop does not look at stoppedHere: one claimant cannot keep the end from the others.
      one->claimed_.erase(it);
      if (!isAlive(l)) continue;
      detail::ContextScope scope(l->node_);
      auto& handler = cancelled ? one->onCancel : one->onUp;
      if (handler) handler(&touch, &event);
    } else if (auto* all = dynamic_cast<AllFingersListener*>(l)) {
      if (!isActive(l)) continue;
      detail::ContextScope scope(l->node_);
      auto& handler = cancelled ? all->onAllCancel : all->onAllUp;
      if (handler) handler(onlyFinger(&touch), &event);
    }
  }
  // Claims of listeners outside the running scene are dropped as well.
  for (auto& l : listeners_)
    if (auto* one = dynamic_cast<FingerListener*>(l.get())) std::erase(one->claimed_, id);
}

void InputRouter::routeKey(Key code, bool pressed) {
  if (!enabled_) return;
  DispatchGuard guard(dispatching_, [this] {
    if (removedDuringDispatch_) purgeRemoved();
  });
  // Collected first, because a handler may add a listener and move the storage of listeners_. Keys
  // go out in the order of adding, not of drawing, and stopping the event has no effect.
  std::vector<KeyListener*> keys;
  for (auto& l : listeners_)
    if (auto* k = dynamic_cast<KeyListener*>(l.get())) keys.push_back(k);
  InputEvent event;
  for (KeyListener* k : keys) {
    if (!isActive(k)) continue;
    detail::ContextScope scope(k->node_);
    auto& handler = pressed ? k->onKeyDown : k->onKeyUp;
    if (handler) handler(code, &event);
  }
}

void InputRouter::cancelFingers() {
  // finishTouch erases from touches_, so the ids are copied first. An id that a handler has ended
  // meanwhile is skipped there. This works while the router is disabled too.
  std::vector<int> ids;
  for (auto& t : touches_) ids.push_back(t.id);
  for (int id : ids) finishTouch(id, true);
}

bool InputRouter::hasFingerDown() const {
  return !touches_.empty();
}

// Forgets the fingers without calling onCancel. During a dispatch the listeners are only marked
// here and erased at its end.
void InputRouter::clear() {
  touches_.clear();
  for (auto& l : listeners_) l->removed_ = true;
  purgeRemoved();
}

}  // namespace eng
