// The node tree. A parent owns its children; a scene owns its tree; the runtime owns the
// running and the outgoing scene. Objects made by a factory sit in the runtime's pool until
// they are attached, and are freed at the end of the frame if they never are.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "eng/geometry.h"
#include "eng/node_ref.h"

namespace eng {

class Action;
class ActionRunner;
class Scene;
class Renderer;

// Identity of a keyed timer: (node, member function) as raw bytes, or (node, name) for a
// lambda timer, so that scheduling the same key again replaces the entry.
struct TimerKey {
  const void* owner = nullptr;
  unsigned char bytes[2 * sizeof(void*)] = {};
  std::size_t len = 0;
  std::string name;
  bool operator==(const TimerKey& o) const {
    return owner == o.owner && len == o.len && std::memcmp(bytes, o.bytes, len) == 0 &&
           name == o.name;
  }
};

// Names one started action by an id that is never reused, so a handle kept past the action's end
// can never stop another action that happens to live at the same address.
class ActionHandle {
 public:
  ActionHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const ActionHandle&) const = default;

 private:
  friend class ActionRunner;
  explicit ActionHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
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

inline TimerKey makeTimerKey(const void* owner, std::string_view name) {
  TimerKey k;
  k.owner = owner;
  k.name = name;
  return k;
}

class Node {
 public:
  static Node* make();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Kind name for traces and dumps ("Node", "Sprite", "Pane", ...); the game's layers report
  // their own class name through className().
  virtual const char* kind() const { return "Node"; }
  virtual std::string className() const { return kind(); }

  // --- tree ---
  // Takes the child out of the runtime's pool (or fails with a log line if it already has
  // a parent). z and tag, when given, are set on the child.
  void attach(Node* child);
  void attach(Node* child, int depth);
  void attach(Node* child, int depth, int tag);
  // Detaches this node; its timers, actions and listeners (and its subtree's) stop at once and
  // the memory goes at the end of the frame.
  void detach();
  void detach(bool cleanup) {
    (void)cleanup;
    detach();
  }
  Node* parent() const { return parent_; }
  // Children in draw order: (z, arrival), later arrivals on top.
  std::vector<Node*> children() const;
  std::size_t childCount() const { return children_.size(); }
  // Child i in draw order, without copying the list (for walks that change no child list).
  Node* childAt(std::size_t i) const;
  // Whether this node is drawn before `other`, a node of the same tree: children with z < 0
  // come before their parent, the others after it, siblings by (z, arrival).
  bool drawsBefore(const Node* other) const;
  Node* childWithTag(int tag) const;
  Scene* scene() const;
  // True while the node is in a scene that has entered (running, or either side of a
  // transition).
  bool isLive() const { return running_; }

  // --- state ---
  void setDepth(int z);
  int depth() const { return z_; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& name() const { return name_; }
  void setShown(bool v) { visible_ = v; }
  bool isShown() const { return visible_; }
  // The node's own opacity; it does not cascade to children.
  void setAlpha(int o) { opacity_ = o < 0 ? 0 : (o > 255 ? 255 : o); }
  int alpha() const { return opacity_; }

  virtual void place(const Point& p) { position_ = p; }
  void place(float x, float y) { place(Point(x, y)); }
  const Point& position() const { return position_; }
  float x() const { return position_.x; }
  float y() const { return position_.y; }
  void setX(float x) { place(Point(x, position_.y)); }
  void setY(float y) { place(Point(position_.x, y)); }

  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float scale() const { return scaleX_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Degrees, clockwise positive.
  void setAngle(float deg) { rotation_ = deg; }
  float angle() const { return rotation_; }
  void setPivot(const Point& a) { anchor_ = a; }
  const Point& pivot() const { return anchor_; }
  virtual void setExtent(const Extent& s) { contentSize_ = s; }
  const Extent& extent() const { return contentSize_; }
  void setMirrored(bool f) { flipX_ = f; }
  bool isMirrored() const { return flipX_; }

  // --- geometry ---
  // Local space to parent space.
  virtual Affine toParentTransform() const;
  // The sine and cosine of the node's rotation, worked out once per angle (a turned node's
  // transform is wanted on every visit of every frame).
  float turnSin() const {
    if (rotation_ != turnFor_) cacheTurn();
    return turnSin_;
  }
  float turnCos() const {
    if (rotation_ != turnFor_) cacheTurn();
    return turnCos_;
  }
  Affine toWorldTransform() const;
  Affine fromWorldTransform() const { return toWorldTransform().inverse(); }
  // Hull of the content rectangle in the parent's space (ancestors not included).
  Box bounds() const;
  Point worldToLocal(const Point& worldPoint) const;
  Point localToWorld(const Point& nodePoint) const;

  // --- actions (owned by the engine; they end with the node) ---
  // The handle names this one run of the action; once it has ended, cancelling it does nothing.
  ActionHandle animate(std::unique_ptr<Action> action);
  void stopActions();
  // Stops the node's actions run with this tag (Action::setTag on the action handed to animate).
  void stopActionsTagged(int tag);
  void cancelAction(ActionHandle action);
  bool isAnimating(ActionHandle action) const;
  std::size_t actionCount() const;

  // --- keyed timers; a key has at most one entry, and scheduling again replaces it ---
  using TimerFn = std::function<void(float)>;
  // Low level: timers made with one key replace each other. Game code keys its lambda timers by
  // name (below) and its member timers by the member.
  void addTimer(const TimerKey& key, TimerFn fn, float interval, bool repeat, float delay);
  void removeTimer(const TimerKey& key);
  bool hasTimer(const TimerKey& key) const;
  void removeTimers();

  template <class T>
  void tickEvery(void (T::*fn)(float), float interval = 0.0f) {
    T* self = static_cast<T*>(this);
    addTimer(
        makeTimerKey(this, fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, true,
        interval);
  }
  template <class T>
  void tickOnce(void (T::*fn)(float), float delay) {
    T* self = static_cast<T*>(this);
    addTimer(
        makeTimerKey(this, fn), [self, fn](float dt) { (self->*fn)(dt); }, 0.0f, false, delay);
  }
  template <class T>
  void stopTicking(void (T::*fn)(float)) {
    removeTimer(makeTimerKey(this, fn));
  }
  template <class T>
  bool isTicking(void (T::*fn)(float)) const {
    return hasTimer(makeTimerKey(this, fn));
  }
  // Lambda timers, each under a name of its own on this node: scheduling a name again replaces
  // that one timer (counted from then), while timers of other names run side by side.
  void tickOnce(std::string_view name, float delay, std::function<void()> fn);
  void tickEvery(std::string_view name, float interval, std::function<void()> fn);
  void stopTicking(std::string_view name);
  bool isTicking(std::string_view name) const;
  // Per-frame update hook (interval 0), keyed like any other timer.
  void tickEveryFrame();
  virtual void tick(float /*dt*/) {}

  // --- lifecycle hooks run by the engine ---
  virtual void onArrive();
  // The "on leaving" hook: stops the node's timers, actions and listeners for good.
  virtual void onLeave();

  // Drawing: visits the subtree (children with z < 0, self, then z >= 0).
  void drawTree(Renderer& r, const Affine& parentToWorld, bool parentVisible = true);
  virtual void paint(Renderer& r, const Affine& nodeToWorld);

 protected:
  // Called after the node is attached or detached; used by widgets that cache ancestors.
  virtual void onParentChanged() {}

 private:
  friend class Runtime;
  friend class Scene;
  friend class NodeHandle;
  void setRunningRecursive(bool running);
  void sortChildren() const;
  void cacheTurn() const;

  std::uint32_t handleSlot_ = 0;
  Node* parent_ = nullptr;
  mutable std::vector<std::unique_ptr<Node>> children_;
  mutable bool childrenDirty_ = false;
  std::uint64_t arrival_ = 0;
  int z_ = 0;
  int tag_ = -1;
  std::string name_;
  bool visible_ = true;
  int opacity_ = 255;
  Point position_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  // The rotation the sine and cosine below belong to.
  mutable float turnFor_ = 0.0f;
  mutable float turnSin_ = 0.0f;
  mutable float turnCos_ = 1.0f;
  Point anchor_;
  Extent contentSize_;
  bool flipX_ = false;
  bool running_ = false;
};

// `p` in `from`'s space carried into `to`'s space; a null node stands for the world (the
// scene's space). Empty when `to` or an ancestor of it is squeezed flat (scale 0: no world point
// maps into it) or when the result is not a finite point, so callers never compute with NaN or
// infinity.
std::optional<Point> convertPoint(Point p, const Node* from, const Node* to);

// T(translate) * R(rotation, clockwise) * S(sx, sy) * T(-pivot): the map every node uses.
Affine makeNodeTransform(Point translate, Point pivot, float sx, float sy, float rotationDeg);
// The same with the rotation's sine and cosine given.
Affine makeTurnedTransform(Point translate, Point pivot, float sx, float sy, float sine,
                           float cosine);

// Puts a freshly built object into the runtime's pool; it is freed at the end of the frame
// unless it has been attached by then.
Node* nodeIntoPool(std::unique_ptr<Node> node);
template <class T>
T* intoPool(T* raw) {
  return static_cast<T*>(nodeIntoPool(std::unique_ptr<Node>(raw)));
}

// Factory helper for engine node types with a bool setUp(args...) step.
template <class T, class... Args>
T* makeNode(Args&&... args) {
  T* n = new T();
  if (!n->setUp(std::forward<Args>(args)...)) {
    delete n;
    return nullptr;
  }
  return intoPool(n);
}

}  // namespace eng
