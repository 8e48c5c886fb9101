#include "eng/node.h"

#include <algorithm>
#include <cmath>

#include "eng/actions.h"
#include "eng/director.h"
#include "eng/renderer.h"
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

Affine makeNodeTransform(Vec2 translate, Vec2 pivot, float sx, float sy, float rotationDeg) {
  float s = 0, c = 1;
  sinCosDegrees(rotationDeg, s, c);
  // Clockwise rotation in a y-up space.
  Affine m;
  m.a = sx * c;
  m.b = -sx * s;
  m.c = sy * s;
  m.d = sy * c;
  m.tx = translate.x - (m.a * pivot.x + m.c * pivot.y);
  m.ty = translate.y - (m.b * pivot.x + m.d * pivot.y);
  return m;
}

Node* Node::create() {
  return autorelease(new Node());
}

Node::Node() = default;

Node::~Node() {
  if (Director* d = Director::liveInstance()) d->forgetNode(this);
  for (auto& c : children_) c->parent_ = nullptr;
  children_.clear();
}

// --- tree ---

void Node::addChild(Node* child) {
  addChild(child, child ? child->z_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
  addChild(child, localZOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (child == nullptr) {
    log("addChild: no child given");
    return;
  }
  if (child == this || child->parent_ != nullptr) {
    log("addChild: the child already has a parent");
    return;
  }
  for (const Node* p = this; p != nullptr; p = p->parent_) {
    if (p == child) {
      log("addChild: a node cannot become its own descendant");
      return;
    }
  }
  std::unique_ptr<Node> owned = Director::getInstance()->takeFromPool(child);
  if (!owned) owned.reset(child);
  child->parent_ = this;
  child->z_ = localZOrder;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  children_.push_back(std::move(owned));
  childrenDirty_ = true;
  child->onParentChanged();
  if (running_) child->onEnter();
}

void Node::removeFromParent() {
  Node* parent = parent_;
  if (parent == nullptr) return;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  if (running_) onExit();
  parent_ = nullptr;
  Director* d = Director::getInstance();
  d->cleanupTree(this);
  onParentChanged();
  d->retire(std::move(self));
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::sort(children_.begin(), children_.end(),
            [](const std::unique_ptr<Node>& x, const std::unique_ptr<Node>& y) {
              if (x->z_ != y->z_) return x->z_ < y->z_;
              return x->arrival_ < y->arrival_;
            });
  childrenDirty_ = false;
}

std::vector<Node*> Node::getChildren() const {
  sortChildren();
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

Node* Node::getChildByTag(int tag) const {
  sortChildren();
  for (const auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
  if (z == z_) return;
  z_ = z;
  // A new z is a new arrival among the nodes of that z: it is drawn above them.
  arrival_ = nextArrival();
  if (parent_ != nullptr) parent_->childrenDirty_ = true;
}

// --- geometry ---

Affine Node::nodeToParentTransform() const {
  Vec2 pivot(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
  return makeNodeTransform(position_, pivot, scaleX_, scaleY_, rotation_);
}

Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

// --- actions ---

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  Director* d = Director::getInstance();
  return d->getActionManager()->add(std::move(action), this, d->getTime());
}

void Node::stopAllActions() {
  Director::getInstance()->getActionManager()->removeAllFromTarget(this);
}

void Node::stopAction(Action* action) {
  if (action != nullptr) Director::getInstance()->getActionManager()->remove(action);
}

std::size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager()->countForTarget(this);
}

// --- timers ---

void Node::scheduleKeyed(const TimerKey& key, TimerFn fn, float interval, bool repeat,
                         float delay) {
  Director* d = Director::getInstance();
  d->getScheduler()->schedule(key, this, std::move(fn), toSeconds(std::max(0.0f, interval)), repeat,
                              toSeconds(std::max(0.0f, delay)), d->getTime(), d->getFrameCount());
}

void Node::unscheduleKeyed(const TimerKey& key) {
  Director::getInstance()->getScheduler()->unschedule(key);
}

bool Node::isScheduledKeyed(const TimerKey& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(key);
}

void Node::unscheduleAll() {
  Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
  scheduleKeyed(
      makeTimerKey(this, &Node::update), [this](float dt) { update(dt); }, 0.0f, true, 0.0f);
}

// --- lifecycle ---

void Node::setRunningRecursive(bool running) {
  running_ = running;
  for (auto& c : children_) c->setRunningRecursive(running);
}

void Node::onEnter() {
  running_ = true;
  for (Node* c : getChildren()) c->onEnter();
}

void Node::onExit() {
  running_ = false;
  for (Node* c : getChildren()) c->onExit();
  if (Director* d = Director::liveInstance()) d->forgetNode(this);
}

// --- drawing ---

void Node::visit(Renderer& r, const Affine& parentToWorld, bool parentVisible) {
  if (!parentVisible || !visible_) return;
  Affine world = parentToWorld * nodeToParentTransform();
  sortChildren();
  std::size_t i = 0;
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world, true);
  draw(r, world);
  for (; i < children_.size(); ++i) children_[i]->visit(r, world, true);
}

void Node::draw(Renderer&, const Affine&) {}

Node* autoreleaseNode(std::unique_ptr<Node> node) {
  return Director::getInstance()->autorelease(std::move(node));
}

}  // namespace eng
