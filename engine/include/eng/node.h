// The node tree. A parent owns its children; a scene owns its tree; the director owns the
// running and the outgoing scene. Objects made by a factory sit in the director's pool until
// they are attached, and are freed at the end of the frame if they never are.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "eng/geometry.h"

namespace eng {

class Action;
class Scene;
class Renderer;

// Identity of a keyed timer: (node, member function) as raw bytes, so that scheduling the same
// member again replaces the entry.
struct TimerKey {
  const void* owner = nullptr;
  unsigned char bytes[2 * sizeof(void*)] = {};
  std::size_t len = 0;
  bool operator==(const TimerKey& o) const {
    return owner == o.owner && len == o.len && std::memcmp(bytes, o.bytes, len) == 0;
  }
};

// Seconds given as float (0.1f) back as the decimal they were written as, so that timers and
// actions of equal written length agree and long runs of intervals do not drift.
inline double toSeconds(float s) {
  return std::round(static_cast<double>(s) * 1e6) / 1e6;
}

template <class T>
TimerKey makeTimerKey(const void* owner, void (T::*fn)(float)) {
  static_assert(sizeof(fn) <= sizeof(TimerKey::bytes));
  TimerKey k;
  k.owner = owner;
  k.len = sizeof(fn);
  std::memcpy(k.bytes, &fn, sizeof(fn));
  return k;
}

class Node {
 public:
  static Node* create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Kind name for traces and dumps ("Node", "Sprite", "Layer", ...); the game's layers report
  // their own class name through className().
  virtual const char* kind() const { return "Node"; }
  virtual std::string className() const { return kind(); }

  // --- tree ---
  // Takes the child out of the director's pool (or fails with a log line if it already has
  // a parent). z and tag, when given, are set on the child.
  void addChild(Node* child);
  void addChild(Node* child, int localZOrder);
  void addChild(Node* child, int localZOrder, int tag);
  // Detaches this node; its timers, actions and listeners (and its subtree's) stop at once and
  // the memory goes at the end of the frame.
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup) {
    (void)cleanup;
    removeFromParent();
  }
  Node* getParent() const { return parent_; }
  // Children in draw order: (z, arrival), later arrivals on top.
  std::vector<Node*> getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getChildByTag(int tag) const;
  Scene* getScene() const;
  // True while the node is in a scene that has entered (running, or either side of a
  // transition).
  bool isRunning() const { return running_; }

  // --- state ---
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return z_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // The node's own opacity; it does not cascade to children.
  void setOpacity(int o) { opacity_ = o < 0 ? 0 : (o > 255 ? 255 : o); }
  int getOpacity() const { return opacity_; }

  virtual void setPosition(const Vec2& p) { position_ = p; }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise positive.
  void setRotation(float deg) { rotation_ = deg; }
  float getRotation() const { return rotation_; }
  void setAnchorPoint(const Vec2& a) { anchor_ = a; }
  const Vec2& getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(const Size& s) { contentSize_ = s; }
  const Size& getContentSize() const { return contentSize_; }
  void setFlippedX(bool f) { flipX_ = f; }
  bool isFlippedX() const { return flipX_; }

  // --- geometry ---
  // Local space to parent space.
  virtual Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  // Hull of the content rectangle in the parent's space (ancestors not included).
  Rect getBoundingBox() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

  // --- actions (owned by the engine; they end with the node) ---
  Action* runAction(std::unique_ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  std::size_t getNumberOfRunningActions() const;

  // --- keyed timers; a key has at most one entry, and scheduling again replaces it ---
  using TimerFn = std::function<void(float)>;
  void scheduleKeyed(const TimerKey& key, TimerFn fn, float interval, bool repeat, float delay);
  void unscheduleKeyed(const TimerKey& key);
  bool isScheduledKeyed(const TimerKey& key) const;
  void unscheduleAll();

  template <class T>
  void schedule(void (T::*fn)(float), float interval = 0.0f) {
    T* self = static_cast<T*>(this);
    scheduleKeyed(
        makeTimerKey(this, fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, true,
        interval);
  }
  template <class T>
  void scheduleOnce(void (T::*fn)(float), float delay) {
    T* self = static_cast<T*>(this);
    scheduleKeyed(
        makeTimerKey(this, fn), [self, fn](float dt) { (self->*fn)(dt); }, 0.0f, false, delay);
  }
  template <class T>
  void unschedule(void (T::*fn)(float)) {
    unscheduleKeyed(makeTimerKey(this, fn));
  }
  template <class T>
  bool isScheduled(void (T::*fn)(float)) const {
    return isScheduledKeyed(makeTimerKey(this, fn));
  }
  // Per-frame update hook (interval 0), keyed like any other timer.
  void scheduleUpdate();
  virtual void update(float /*dt*/) {}

  // --- lifecycle hooks run by the engine ---
  virtual void onEnter();
  // The "on leaving" hook: stops the node's timers, actions and listeners for good.
  virtual void onExit();

  // Drawing: visits the subtree (children with z < 0, self, then z >= 0).
  void visit(Renderer& r, const Affine& parentToWorld, bool parentVisible = true);
  virtual void draw(Renderer& r, const Affine& nodeToWorld);

 protected:
  // Called after the node is attached or detached; used by widgets that cache ancestors.
  virtual void onParentChanged() {}

 private:
  friend class Director;
  friend class Scene;
  void setRunningRecursive(bool running);
  void sortChildren() const;

  Node* parent_ = nullptr;
  mutable std::vector<std::unique_ptr<Node>> children_;
  mutable bool childrenDirty_ = false;
  std::uint64_t arrival_ = 0;
  int z_ = 0;
  int tag_ = -1;
  std::string name_;
  bool visible_ = true;
  int opacity_ = 255;
  Vec2 position_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  Vec2 anchor_;
  Size contentSize_;
  bool flipX_ = false;
  bool running_ = false;
};

// T(translate) * R(rotation, clockwise) * S(sx, sy) * T(-pivot): the map every node uses.
Affine makeNodeTransform(Vec2 translate, Vec2 pivot, float sx, float sy, float rotationDeg);

// Puts a freshly built object into the director's pool; it is freed at the end of the frame
// unless it has been attached by then.
Node* autoreleaseNode(std::unique_ptr<Node> node);
template <class T>
T* autorelease(T* raw) {
  return static_cast<T*>(autoreleaseNode(std::unique_ptr<Node>(raw)));
}

// Factory helper for engine node types with a bool init(args...) step.
template <class T, class... Args>
T* createNode(Args&&... args) {
  T* n = new T();
  if (!n->init(std::forward<Args>(args)...)) {
    delete n;
    return nullptr;
  }
  return autorelease(n);
}

}  // namespace eng
