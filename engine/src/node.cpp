/*
 * Keeps the scene tree: nodes own their children, place themselves relative to their parent, and
 * are drawn by depth. A new node rests in the runtime's pool until attach moves it into a parent's
 * child list; detach hands it back to the runtime. Child lists are sorted lazily, by depth and
 * then arrival number, when something reads them in order. World transforms are built by walking
 * up the parents, while drawing passes them down. Actions and timers live in the runtime and are
 * keyed by node, so leaving the tree and destruction both tell the runtime to forget the node.
 */
#include "eng/node.h"

#include <algorithm>
#include <cmath>

#include "eng/actions.h"
#include "eng/renderer.h"
#include "eng/runtime.h"
#include "eng/scene.h"
#include "eng/services.h"

namespace eng {

namespace {

// One counter for the whole process: only the relative order of arrivals matters.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// Exact values at the quarter turns keep boxes of nodes at ±90° free of rounding dust.
void sinCosDegrees(float deg, float& s, float& c) {
  // fmod keeps the sign, so negative angles are lifted into 0 to 360: -90 becomes 270 and gives s
  // = -1, c = 0; 450 becomes 90.
  double r = std::fmod(static_cast<double>(deg), 360.0);
  if (r < 0) r += 360.0;
  if (r == 0.0) {
    s = 0, c = 1;
  } else if (r == 90.0) {
    s = 1, c = 0;
  } else if (r == 180.0) {
    s = 0, c = -1;
  } else if (r == 270.0) {
    s = -1, c = 0;
  } else {
    double rad = r * M_PI / 180.0;
    s = static_cast<float>(std::sin(rad));
    c = static_cast<float>(std::cos(rad));
  }
}

}  // namespace

Affine makeNodeTransform(Point translate, Point pivot, float sx, float sy, float rotationDeg) {
  float s = 0, c = 1;
  sinCosDegrees(rotationDeg, s, c);
  return makeTurnedTransform(translate, pivot, sx, sy, s, c);
}

// Takes the sine and cosine ready made, so that toParentTransform can pass the node's cached pair.
Affine makeTurnedTransform(Point translate, Point pivot, float sx, float sy, float s, float c) {
  // Clockwise rotation in a y-up space.
  Affine m;
  // With scale 1 and a 90 degree turn, a = 0, b = -1, c = 1, d = 0, so the point (1, 0) goes to
  // (0, -1).
  m.a = sx * c;
  m.b = -sx * s;
  m.c = sy * s;
  m.d = sy * c;
  // The offset makes the pivot land exactly on translate: unturned at scale 1, pivot (50, 20) and
  // translate (100, 100) give tx = 50, ty = 80.
  m.tx = translate.x - (m.a * pivot.x + m.c * pivot.y);
  m.ty = translate.y - (m.b * pivot.x + m.d * pivot.y);
  return m;
}

Node* Node::make() {
  return intoPool(new Node());
}

Node::Node() : handleSlot_(detail::takeHandleSlot(this)) {}

Node::~Node() {
  // The runtime may already be gone at exit, hence liveInstance and the null test.
  if (Runtime* d = Runtime::liveInstance()) d->forgetNode(this);
  detail::freeHandleSlot(handleSlot_);
  // Children are destroyed with this node; their parent pointer is cleared first so that their
  // destructors cannot reach a half-destroyed parent.
  for (auto& c : children_) c->parent_ = nullptr;
  children_.clear();
}

// --- tree ---

void Node::attach(Node* child) {
  attach(child, child ? child->z_ : 0);
}

void Node::attach(Node* child, int depth) {
  attach(child, depth, child ? child->tag_ : -1);
}

void Node::attach(Node* child, int depth, int tag) {
  if (child == nullptr) {
    log("attach: no child given");
    return;
  }
  if (child == this || child->parent_ != nullptr) {
    log("attach: the child already has a parent");
    return;
  }
  for (const Node* p = this; p != nullptr; p = p->parent_) {
    if (p == child) {
      log("attach: a node cannot become its own descendant");
      return;
    }
  }
  // A node that is not in the pool is adopted from the raw pointer, so the caller must not hold it
  // in an owning pointer of its own.
  std::unique_ptr<Node> owned = Runtime::instance()->takeFromPool(child);
  if (!owned) owned.reset(child);
  child->parent_ = this;
  child->z_ = depth;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  children_.push_back(std::move(owned));
  childrenDirty_ = true;
  child->onParentChanged();
  // Runs last, when the child is already linked and findable from its parent. In a tree that is
  // not running, the arrival waits until the parent itself arrives.
  if (running_) child->onArrive();
}

void Node::detach() {
  Node* parent = parent_;
  if (parent == nullptr) return;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  // Ownership is taken out before the erase, which would otherwise destroy this node in the middle
  // of its own method.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  // onLeave runs while parent_ is still set, so it can still look up the tree; onParentChanged
  // runs after the link is cut.
  if (running_) onLeave();
  parent_ = nullptr;
  Runtime* d = Runtime::instance();
  d->quietTree(this);
  onParentChanged();
  d->retire(std::move(self));
}

// Callable from const readers because it changes only the order. Arrival numbers are unique, so
// equal depths still have a definite order although std::sort is not stable.
void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::sort(children_.begin(), children_.end(),
            [](const std::unique_ptr<Node>& x, const std::unique_ptr<Node>& y) {
              if (x->z_ != y->z_) return x->z_ < y->z_;
              return x->arrival_ < y->arrival_;
            });
  childrenDirty_ = false;
}

// A snapshot: onArrive and onLeave loop over it, so a callback that attaches or detaches a node
// does not disturb the loop's iterators.
std::vector<Node*> Node::children() const {
  sortChildren();
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

Node* Node::childAt(std::size_t i) const {
  sortChildren();
  return i < children_.size() ? children_[i].get() : nullptr;
}

// Finds where the two root paths part and compares the children there. Returns false too when the
// order is unknown, so false does not mean that other draws first.
bool Node::drawsBefore(const Node* other) const {
  if (other == nullptr || other == this) return false;
  // The two paths from the root, on the stack for any tree of sensible depth.
  constexpr std::size_t kDeep = 128;
  // Paths are stored from the node upwards, so the root is the last entry and index len - 1.
  const Node* up[2][kDeep];
  std::size_t len[2] = {0, 0};
  const Node* const from[2] = {this, other};
  for (int k = 0; k < 2; ++k) {
    for (const Node* n = from[k]; n != nullptr; n = n->parent_) {
      if (len[k] == kDeep) return false;  // deeper than any scene: order unknown
      up[k][len[k]++] = n;
    }
  }
  // Walk down from the root while the paths agree.
  std::size_t a = len[0], b = len[1];
  if (up[0][a - 1] != up[1][b - 1]) return false;  // not one tree
  while (a > 1 && b > 1 && up[0][a - 2] == up[1][b - 2]) --a, --b;
  const Node* ca = a > 1 ? up[0][a - 2] : nullptr;  // this side's child of the meeting point
  const Node* cb = b > 1 ? up[1][b - 2] : nullptr;
  // An ancestor is painted after its children of negative depth and before the rest: a branch at z
  // = -1 draws before it, one at z = 0 after it.
  if (ca == nullptr) return cb->z_ >= 0;  // this is an ancestor of other
  if (cb == nullptr) return ca->z_ < 0;   // other is an ancestor of this
  if (ca->z_ != cb->z_) return ca->z_ < cb->z_;
  return ca->arrival_ < cb->arrival_;
}

// Looks at direct children only; when several share the tag, the first in drawing order wins.
Node* Node::childWithTag(int tag) const {
  sortChildren();
  for (const auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  // Null when the root of the tree is not a Scene, as for a node that is not attached yet.
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setDepth(int z) {
  // Setting the same depth again does not count as a new arrival, so the node keeps its place
  // among its equals.
  if (z == z_) return;
  z_ = z;
  // A new z is a new arrival among the nodes of that z: it is drawn above them.
  arrival_ = nextArrival();
  if (parent_ != nullptr) parent_->childrenDirty_ = true;
}

// --- geometry ---

Affine Node::toParentTransform() const {
  // The anchor is a fraction of the content size: (0.5, 0.5) on 200 by 100 gives the pivot (100,
  // 50).
  Point pivot(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
  return makeTurnedTransform(position_, pivot, scaleX_, scaleY_, turnSin(), turnCos());
}

void Node::cacheTurn() const {
  sinCosDegrees(rotation_, turnSin_, turnCos_);
  // Records which rotation the cached pair belongs to, so a later change of rotation_ can be
  // noticed.
  turnFor_ = rotation_;
}

Affine Node::toWorldTransform() const {
  Affine m = toParentTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) m = p->toParentTransform() * m;
  return m;
}

Box Node::bounds() const {
  return toParentTransform().applyToRect(Box(0, 0, contentSize_.width, contentSize_.height));
}

Point Node::worldToLocal(const Point& worldPoint) const {
  return fromWorldTransform().apply(worldPoint);
}

Point Node::localToWorld(const Point& nodePoint) const {
  return toWorldTransform().apply(nodePoint);
}

// A null from or to stands for world space. Gives nullopt when the target cannot be inverted or
// the result is not finite.
std::optional<Point> convertPoint(Point p, const Node* from, const Node* to) {
  const Point world = from != nullptr ? from->localToWorld(p) : p;
  if (to == nullptr) {
    if (!std::isfinite(world.x) || !std::isfinite(world.y)) return std::nullopt;
    return world;
  }
  // Inverted in double, so that a node squeezed nearly flat still gives its (far) point.
  const Affine m = to->toWorldTransform();
  const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
  if (det == 0.0 || !std::isfinite(det)) return std::nullopt;
  const double dx = static_cast<double>(world.x) - m.tx, dy = static_cast<double>(world.y) - m.ty;
  // Inverse of the 2x2 part: with scale 2, no turn and tx = 10, world x = 30 gives dx = 20, det =
  // 4 and local x = 2 * 20 / 4 = 10.
  const Point local(static_cast<float>((m.d * dx - m.c * dy) / det),
                    static_cast<float>((m.a * dy - m.b * dx) / det));
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
  return local;
}

// --- actions ---

ActionHandle Node::animate(std::unique_ptr<Action> action) {
  if (!action) return {};
  Runtime* d = Runtime::instance();
  return d->actions()->add(std::move(action), this, d->gameTime());
}

void Node::stopActions() {
  Runtime::instance()->actions()->dropAllOf(this);
}

void Node::stopActionsTagged(int tag) {
  Runtime::instance()->actions()->dropTaggedOf(this, tag);
}

void Node::cancelAction(ActionHandle action) {
  Runtime::instance()->actions()->remove(action);
}

bool Node::isAnimating(ActionHandle action) const {
  return Runtime::instance()->actions()->isRunning(action);
}

std::size_t Node::actionCount() const {
  return Runtime::instance()->actions()->countOf(this);
}

// --- timers ---

void Node::addTimer(const TimerKey& key, TimerFn fn, float interval, bool repeat, float delay) {
  Runtime* d = Runtime::instance();
  // Negative intervals and delays are raised to 0 before they reach the timers.
  d->timers()->tickEvery(key, this, std::move(fn), toSeconds(std::max(0.0f, interval)), repeat,
                         toSeconds(std::max(0.0f, delay)), d->gameTime(), d->frameCount());
}

void Node::removeTimer(const TimerKey& key) {
  Runtime::instance()->timers()->stopTicking(key);
}

bool Node::hasTimer(const TimerKey& key) const {
  return Runtime::instance()->timers()->isTicking(key);
}

void Node::removeTimers() {
  Runtime::instance()->timers()->removeAllOf(this);
}

void Node::tickOnce(std::string_view name, float delay, std::function<void()> fn) {
  addTimer(
      makeTimerKey(this, name), [fn = std::move(fn)](float) { fn(); }, 0.0f, false, delay);
}

void Node::tickEvery(std::string_view name, float interval, std::function<void()> fn) {
  // The interval is also the first delay, so the first call comes one interval from now and not at
  // once.
  addTimer(
      makeTimerKey(this, name), [fn = std::move(fn)](float) { fn(); }, interval, true, interval);
}

void Node::stopTicking(std::string_view name) {
  removeTimer(makeTimerKey(this, name));
}

bool Node::isTicking(std::string_view name) const {
  return hasTimer(makeTimerKey(this, name));
}

void Node::tickEveryFrame() {
  // The key is made from &Node::tick, so it is the same for a node whichever class it has. The
  // callback holds a bare this, so the timer must not outlive the node.
  addTimer(
      makeTimerKey(this, &Node::tick), [this](float dt) { tick(dt); }, 0.0f, true, 0.0f);
}

// --- lifecycle ---

void Node::setRunningRecursive(bool running) {
  // Changes the flag alone for the whole subtree, without calling onArrive or onLeave.
  running_ = running;
  for (auto& c : children_) c->setRunningRecursive(running);
}

// The node arrives before its children. An override must call this one, or the children never
// arrive.
void Node::onArrive() {
  running_ = true;
  for (Node* c : children()) c->onArrive();
}

void Node::onLeave() {
  running_ = false;
  for (Node* c : children()) c->onLeave();
  if (Runtime* d = Runtime::liveInstance()) d->forgetNode(this);
}

// --- drawing ---

void Node::drawTree(Renderer& r, const Affine& parentToWorld, bool parentVisible) {
  if (!parentVisible || !visible_) return;
  Affine world = parentToWorld * toParentTransform();
  sortChildren();
  std::size_t i = 0;
  // The list is sorted, so this loop stops at the first child with z >= 0. Depths -1, 0 and 3 draw
  // as -1, this node, 0, 3.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->drawTree(r, world, true);
  paint(r, world);
  for (; i < children_.size(); ++i) children_[i]->drawTree(r, world, true);
}

void Node::paint(Renderer&, const Affine&) {}

Node* nodeIntoPool(std::unique_ptr<Node> node) {
  return Runtime::instance()->intoPool(std::move(node));
}

}  // namespace eng
