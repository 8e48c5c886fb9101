#include "eng/input.h"

#include <algorithm>
#include <unordered_map>

#include "eng/director.h"
#include "eng/node.h"
#include "internal.h"

namespace eng {

Vec2 Touch::getLocationInView() const {
  return Director::getInstance()->convertToUI(location_);
}
Vec2 Touch::getPreviousLocationInView() const {
  return Director::getInstance()->convertToUI(previous_);
}

namespace {

// Draw order of the scene graph: children with z < 0, the node, then children with z >= 0.
void numberInDrawOrder(Node* n, std::unordered_map<const Node*, std::size_t>& order) {
  std::vector<Node*> children = n->getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawOrder(children[i], order);
  order.emplace(n, order.size());
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], order);
}

bool visibleWithAncestors(const Node* n) {
  for (; n != nullptr; n = n->getParent())
    if (!n->isVisible()) return false;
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
    if (--depth_ == 0) onLast_();
  }
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;

 private:
  int& depth_;
  std::function<void()> onLast_;
};

}  // namespace

EventListener* EventDispatcher::addEventListenerWithSceneGraphPriority(
    std::unique_ptr<EventListener> listener, Node* node) {
  if (!listener || node == nullptr) return nullptr;
  listener->node_ = node;
  listener->order_ = nextOrder_++;
  listener->removed_ = false;
  EventListener* raw = listener.get();
  listeners_.push_back(std::move(listener));
  return raw;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  bool any = false;
  for (auto& l : listeners_)
    if (l->node_ == node && !l->removed_) l->removed_ = any = true;
  if (any) purgeRemoved();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  bool any = false;
  for (auto& l : listeners_)
    if (l.get() == listener && !l->removed_) l->removed_ = any = true;
  if (any) purgeRemoved();
}

bool EventDispatcher::hasListener(const EventListener* listener) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const auto& l) { return l.get() == listener && !l->removed_; });
}

void EventDispatcher::purgeRemoved() {
  if (dispatching_ > 0) {
    removedDuringDispatch_ = true;
    return;
  }
  removedDuringDispatch_ = false;
  std::erase_if(listeners_, [](const auto& l) { return l->removed_; });
}

bool EventDispatcher::isActive(const EventListener* l) const {
  return !l->removed_ && l->enabled_ && l->node_ != nullptr && l->node_->isRunning() &&
         visibleWithAncestors(l->node_);
}

bool EventDispatcher::isAlive(const EventListener* l) const {
  return !l->removed_ && l->enabled_ && l->node_ != nullptr && l->node_->isRunning();
}

std::vector<EventListener*> EventDispatcher::orderedTouchListeners() {
  std::unordered_map<const Node*, std::size_t> order;
  if (Scene* s = Director::getInstance()->getRunningScene()) numberInDrawOrder(s, order);
  std::vector<std::pair<EventListener*, std::size_t>> found;
  for (auto& l : listeners_) {
    if (l->removed_) continue;
    if (dynamic_cast<EventListenerTouchOneByOne*>(l.get()) == nullptr &&
        dynamic_cast<EventListenerTouchAllAtOnce*>(l.get()) == nullptr)
      continue;
    auto it = order.find(l->node_);
    if (it != order.end()) found.emplace_back(l.get(), it->second);
  }
  // Top-most first; listeners of one node in the order they were added.
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    if (x.second != y.second) return x.second > y.second;
    return x.first->order_ < y.first->order_;
  });
  std::vector<EventListener*> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(f.first);
  return out;
}

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id) {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
  if (!enabled_) return;
  DispatchGuard guard(dispatching_, [this] {
    if (removedDuringDispatch_) purgeRemoved();
  });
  switch (phase) {
    case TouchPhase::Began: {
      // A finger that never ended (a lost up event) is cancelled before it starts again.
      if (findTouch(id) != nullptr) finishTouch(id, true);
      ActiveTouch at;
      at.id = id;
      at.touch.set(id, location, location, location);
      touches_.push_back(at);
      Touch touch = at.touch;
      Event event;
      for (EventListener* l : orderedTouchListeners()) {
        if (!isActive(l)) continue;
        detail::ContextScope scope(l->node_);
        if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
          if (!one->onTouchBegan || !one->onTouchBegan(&touch, &event)) {
            if (event.isStopped()) break;
            continue;
          }
          one->claimed_.push_back(id);
          if (one->swallow || event.isStopped()) break;
        } else if (auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(l)) {
          if (all->onTouchesBegan) all->onTouchesBegan({&touch}, &event);
          if (event.isStopped()) break;
        }
      }
      break;
    }
    case TouchPhase::Moved: {
      ActiveTouch* at = findTouch(id);
      if (at == nullptr) return;
      at->touch.set(id, location, at->touch.getLocation(), at->touch.getStartLocation());
      Touch touch = at->touch;
      Event event;
      for (EventListener* l : orderedTouchListeners()) {
        if (!isActive(l)) continue;
        detail::ContextScope scope(l->node_);
        if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
          bool claimant =
              std::find(one->claimed_.begin(), one->claimed_.end(), id) != one->claimed_.end();
          if (claimant && one->onTouchMoved) one->onTouchMoved(&touch, &event);
        } else if (auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(l)) {
          if (all->onTouchesMoved) all->onTouchesMoved({&touch}, &event);
        }
        if (event.isStopped()) break;
      }
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      ActiveTouch* at = findTouch(id);
      if (at == nullptr) return;
      at->touch.set(id, location, at->touch.getLocation(), at->touch.getStartLocation());
      finishTouch(id, phase == TouchPhase::Cancelled);
      break;
    }
  }
}

// Ends a finger: its claimants get the end (or the cancel) even when their node has been hidden
// meanwhile, so that nothing keeps acting on a finger that is gone.
void EventDispatcher::finishTouch(int id, bool cancelled) {
  ActiveTouch* at = findTouch(id);
  if (at == nullptr) return;
  Touch touch = at->touch;
  std::erase_if(touches_, [id](const ActiveTouch& t) { return t.id == id; });
  DispatchGuard guard(dispatching_, [this] {
    if (removedDuringDispatch_) purgeRemoved();
  });
  Event event;
  for (EventListener* l : orderedTouchListeners()) {
    if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
      auto it = std::find(one->claimed_.begin(), one->claimed_.end(), id);
      if (it == one->claimed_.end()) continue;
      one->claimed_.erase(it);
      if (!isAlive(l)) continue;
      detail::ContextScope scope(l->node_);
      auto& handler = cancelled ? one->onTouchCancelled : one->onTouchEnded;
      if (handler) handler(&touch, &event);
    } else if (auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(l)) {
      if (!isActive(l)) continue;
      detail::ContextScope scope(l->node_);
      auto& handler = cancelled ? all->onTouchesCancelled : all->onTouchesEnded;
      if (handler) handler({&touch}, &event);
    }
  }
  // Claims of listeners outside the running scene are dropped as well.
  for (auto& l : listeners_)
    if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l.get()))
      std::erase(one->claimed_, id);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  if (!enabled_) return;
  DispatchGuard guard(dispatching_, [this] {
    if (removedDuringDispatch_) purgeRemoved();
  });
  std::vector<EventListenerKeyboard*> keys;
  for (auto& l : listeners_)
    if (auto* k = dynamic_cast<EventListenerKeyboard*>(l.get())) keys.push_back(k);
  Event event;
  for (EventListenerKeyboard* k : keys) {
    if (!isActive(k)) continue;
    detail::ContextScope scope(k->node_);
    auto& handler = pressed ? k->onKeyPressed : k->onKeyReleased;
    if (handler) handler(code, &event);
  }
}

void EventDispatcher::cancelAllTouches() {
  std::vector<int> ids;
  for (auto& t : touches_) ids.push_back(t.id);
  for (int id : ids) finishTouch(id, true);
}

bool EventDispatcher::hasActiveTouch() const {
  return !touches_.empty();
}

void EventDispatcher::clear() {
  touches_.clear();
  for (auto& l : listeners_) l->removed_ = true;
  purgeRemoved();
}

}  // namespace eng
