/*
 * Runs the game frame by frame and owns the scene trees. Platform code puts touches and keys in a
 * locked queue; step() takes the batch, routes it, ticks timers and actions, applies a pending
 * scene change, paints, and frees what nobody owns. A scene moves from the pool to a waiting slot
 * (requested or held), then to running, and out through outgoing or directly to the retired list,
 * so a node can ask for a change from its own call-back without being freed under it. The view
 * size and the process-wide runtime and application pointers are served from here too.
 */
#include "eng/runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "eng/services.h"
#include "internal.h"

namespace eng {

namespace {

std::unique_ptr<Runtime>& directorSlot() {
  static std::unique_ptr<Runtime> d;
  return d;
}
// The object held in directorSlot(), readable without creating one; null before the first
// instance() call.
Runtime* g_live = nullptr;
SurfaceFormat g_contextAttrs;
// Set from the thread that makes the application, read by the platform's frame thread.
std::atomic<App*> g_application{nullptr};

// A transition's time is up within this margin (the one timers and actions use).
constexpr double kTimeMargin = 1e-6;

}  // namespace

// Returned by reference so that callers can set it. switchTo() reads it to learn which scene is
// asking.
const Node*& detail::contextNode() {
  static const Node* node = nullptr;
  return node;
}

// --- view and application ---

std::unique_ptr<Surface> Surface::make(const std::string& name) {
  return std::make_unique<Surface>(name);
}

// Scales each axis by itself: with a frame 2048 wide and a design 1024 wide, x = 500 becomes 250.
// An axis with no frame size keeps its value. The y axis is not flipped here; viewToScene() does
// that.
Point Surface::pixelToDesign(Point p) const {
  float fx = frame_.width > 0 ? design_.width / frame_.width : 1.0f;
  float fy = frame_.height > 0 ? design_.height / frame_.height : 1.0f;
  return {p.x * fx, p.y * fy};
}

App::App() {
  g_application.store(this);
}

App::~App() {
  App* self = this;
  // Clears the pointer if it still names this object; an App made later has replaced it and must
  // stay registered.
  g_application.compare_exchange_strong(self, nullptr);
}

App* App::instance() {
  return g_application.load();
}

void App::setSurfaceFormat(const SurfaceFormat& a) {
  g_contextAttrs = a;
}
SurfaceFormat App::surfaceFormat() {
  return g_contextAttrs;
}

// --- instance ---

Runtime::Runtime() = default;

Runtime::~Runtime() {
  // The trees are freed while g_live is still set, so a node destructor that asks liveInstance()
  // still gets this runtime.
  teardown();
  if (g_live == this) g_live = nullptr;
}

Runtime* Runtime::instance() {
  auto& slot = directorSlot();
  if (!slot) {
    slot.reset(new Runtime());
    g_live = slot.get();
  }
  return slot.get();
}

Runtime* Runtime::liveInstance() {
  return g_live;
}

void Runtime::resetForTests() {
  auto& slot = directorSlot();
  if (slot) {
    // Torn down while the slot still holds it, so that instance() called from a node destructor
    // finds the old runtime instead of creating one. The second teardown, in the destructor, then
    // has empty slots.
    slot->teardown();
    g_live = nullptr;
    slot.reset();
  }
  detail::contextNode() = nullptr;
  slot.reset(new Runtime());
  g_live = slot.get();
}

void Runtime::teardown() {
  {
    std::lock_guard<std::mutex> lock(inputMutex_);
    input_.clear();
  }
  // Stop everything first, so that no call-back reaches a node while the trees are freed.
  std::vector<std::unique_ptr<Node>> doomed;
  // The slots are emptied before any node dies, and all trees are quieted before the first is
  // freed, because nodes in one tree may be known to call-backs of another.
  if (running_) doomed.push_back(std::move(running_));
  if (outgoing_) doomed.push_back(std::move(outgoing_));
  if (requested_) doomed.push_back(std::move(requested_));
  if (held_) doomed.push_back(std::move(held_));
  for (auto& n : doomed) quietTree(n.get());
  doomed.clear();
  // Comes before the services are cleared, so that anything a dying node registers is swept away
  // as well.
  drainPools();
  scheduler_.clear();
  actions_.clear();
  dispatcher_.clear();
  transition_ = Transition::none();
  frame_ = 0;
}

// --- view ---

Extent Runtime::windowSize() const {
  return view_ ? view_->designSize() : Extent(1024, 768);
}

// View y runs down and scene y runs up: in a 768-high window, y = 100 becomes 668. The flip is its
// own inverse, so sceneToView() has the same body.
Point Runtime::viewToScene(const Point& p) const {
  return {p.x, windowSize().height - p.y};
}
Point Runtime::sceneToView(const Point& p) const {
  return {p.x, windowSize().height - p.y};
}

// --- scenes ---

namespace {
// The cast is unchecked: the node must really be a Scene. The callers here pass one they received
// as a Scene pointer.
std::unique_ptr<Scene> asScene(std::unique_ptr<Node> n) {
  return std::unique_ptr<Scene>(static_cast<Scene*>(n.release()));
}
}  // namespace

void Runtime::startWith(Scene* scene) {
  if (scene == nullptr) {
    log("startWith: no scene given");
    return;
  }
  if (running_) {
    switchTo(scene);
    return;
  }
  // A scene found in neither list and without a parent is adopted from the raw pointer; one with a
  // parent already belongs to that tree.
  std::unique_ptr<Node> owned = takeFromPool(scene);
  if (!owned) {
    if (scene->parent() != nullptr) {
      log("startWith: the scene is attached elsewhere");
      return;
    }
    owned.reset(scene);
  }
  running_ = asScene(std::move(owned));
  running_->leaving_ = false;
  running_->onArrive();
  std::string name = running_->className();
  forEachObserver([&](Observer& o) { o.onSceneRunning(name); });
}

// Records the change and leaves the swap to applySceneChange() later in a step. Ownership is taken
// once every check has passed, so a refused scene that sits in the pool stays there and is freed
// at the next drain.
void Runtime::switchTo(Scene* scene, Transition t) {
  if (scene == nullptr) {
    log("switchTo: no scene given");
    return;
  }
  if (!running_) {
    startWith(scene);
    return;
  }
  // Taking a scene that one of these slots or a parent owns would give it two owners.
  if (scene == running_.get() || scene == outgoing_.get() || scene == requested_.get() ||
      scene == held_.get() || scene->parent() != nullptr) {
    log("switchTo dropped: that scene is already in use");
    return;
  }
  // With no node in context, or one outside any scene, the request counts as the running scene's.
  const Node* asker = detail::contextNode();
  Scene* from = asker != nullptr ? asker->scene() : nullptr;
  if (from == nullptr) from = running_.get();

  if (from->leaving_) {
    log(requested_ ? "switchTo dropped: a scene change was already asked in this frame"
                   : "switchTo dropped: the asking scene is leaving");
    return;
  }
  if (from != running_.get()) {
    log("switchTo dropped: the asking scene is not running");
    return;
  }
  std::unique_ptr<Node> owned = takeFromPool(scene);
  if (!owned) owned.reset(scene);
  if (outgoing_) {
    // The incoming scene asked while its transition runs: it waits for the end.
    held_ = asScene(std::move(owned));
    heldTransition_ = t;
  } else {
    requested_ = asScene(std::move(owned));
    requestedTransition_ = t;
  }
  // Makes further requests from this scene fail the check above, so the first one wins.
  running_->leaving_ = true;
}

float Runtime::transitionProgress() const {
  if (!outgoing_) return 0.0f;
  // A zero length counts as finished, which also avoids dividing by zero below. Otherwise time is
  // counted in frames at 60 a second: 15 frames are 0.25 s, half of a 0.5 s transition.
  if (transition_.duration <= 0.0f) return 1.0f;
  double elapsed = static_cast<double>(frame_ - transitionStart_) / 60.0;
  return static_cast<float>(std::clamp(elapsed / toSeconds(transition_.duration), 0.0, 1.0));
}

bool Runtime::isLeaving(const Node* node) const {
  if (node == nullptr) return false;
  const Scene* s = node->scene();
  return s != nullptr && s->leaving_;
}

void Runtime::applySceneChange() {
  if (outgoing_) {
    double elapsed = static_cast<double>(frame_ - transitionStart_) / 60.0;
    // The margin absorbs rounding: a length a hair above 6/60 s still ends on the sixth frame, not
    // the seventh.
    if (elapsed >= toSeconds(transition_.duration) - kTimeMargin) endTransition();
    return;
  }
  if (requested_) startChange(std::move(requested_), requestedTransition_);
}

// The new scene arrives before the old one leaves. With a timed transition both stay alive and
// observers hear nothing until endTransition(); a plain cut does it all at once.
void Runtime::startChange(std::unique_ptr<Scene> next, Transition t) {
  dispatcher_.cancelFingers();
  std::unique_ptr<Scene> out = std::move(running_);
  running_ = std::move(next);
  // A scene claimed back from the retired list still carries the flag that leaveScene() set.
  running_->leaving_ = false;
  enterScene(running_.get());
  if (out && t.kind != Transition::Kind::None && t.duration > 0.0f) {
    out->leaving_ = true;
    outgoing_ = std::move(out);
    transition_ = t;
    transitionStart_ = frame_;
    return;
  }
  transition_ = Transition::none();
  if (out) leaveScene(std::move(out));
  std::string name = running_->className();
  forEachObserver([&](Observer& o) { o.onSceneRunning(name); });
}

void Runtime::endTransition() {
  std::unique_ptr<Scene> out = std::move(outgoing_);
  transition_ = Transition::none();
  leaveScene(std::move(out));
  std::string name = running_->className();
  forEachObserver([&](Observer& o) { o.onSceneRunning(name); });
  // Must follow the emptying of outgoing_, since this change may start a transition and fill that
  // slot again. Observers have by then been told of the scene in between.
  if (held_) startChange(std::move(held_), heldTransition_);
}

void Runtime::enterScene(Scene* s) {
  s->onArrive();
}

void Runtime::leaveScene(std::unique_ptr<Scene> s) {
  s->leaving_ = true;
  s->onLeave();
  // Done after onLeave(), so that timers, actions or listeners added there go too. The tree itself
  // lives until the pools drain.
  quietTree(s.get());
  retire(std::move(s));
}

// --- loop ---

void Runtime::pauseFrames() {
  // The queue is emptied below, so a finger's pending release would never arrive; its touch is
  // cancelled instead.
  dispatcher_.cancelFingers();
  animating_ = false;
  // A stopped app takes nothing: what the platform sends meanwhile would only pile up.
  std::lock_guard<std::mutex> lock(inputMutex_);
  input_.clear();
  takingInput_ = false;
}

void Runtime::resumeFrames() {
  {
    std::lock_guard<std::mutex> lock(inputMutex_);
    input_.clear();
    takingInput_ = true;
  }
  animating_ = true;
}

void Runtime::step() {
  if (!animating_) return;
  ++frame_;
  const double now = gameTime();

  std::size_t dropped = 0;
  {
    std::lock_guard<std::mutex> lock(inputMutex_);
    // Just a swap under the lock: handlers then run unlocked and may queue input themselves
    // without a deadlock. batch_ was cleared last time, so the queue starts empty.
    batch_.swap(input_);
    dropped = std::exchange(droppedInput_, 0);
  }
  if (dropped > 0) logf("Input: %zu events dropped (the queue was full)", dropped);
  for (const QueuedInput& in : batch_) {
    if (outgoing_) continue;  // no input reaches either scene during a transition
    if (in.isKey)
      dispatcher_.routeKey(in.key, in.pressed);
    else
      dispatcher_.routeFinger(in.phase, in.id, viewToScene(in.point));
  }
  batch_.clear();

  scheduler_.tick(now, frame_);
  actions_.tick(now);
  // Placed after all call-backs of the frame and before painting, so a new scene is shown in the
  // step in which it arrives.
  applySceneChange();
  if (renderer_ != nullptr) paintFrame(*renderer_);
  drainPools();
}

bool Runtime::isUsablePoint(Point p) {
  // NaN fails both comparisons.
  return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate;
}

void Runtime::queueTouch(InputRouter::FingerPhase phase, int id, Point viewPoint) {
  if (!isUsablePoint(viewPoint)) return;
  QueuedInput in;
  in.phase = phase;
  in.id = id;
  // Kept in view coordinates; step() converts it when it routes the event.
  in.point = viewPoint;
  enqueue(in);
}

void Runtime::queueKey(Key code, bool pressed) {
  QueuedInput in;
  in.isKey = true;
  in.key = code;
  in.pressed = pressed;
  enqueue(in);
}

void Runtime::enqueue(const QueuedInput& in) {
  std::lock_guard<std::mutex> lock(inputMutex_);
  if (!takingInput_) return;
  // In a long queue, a move overwrites the last entry if that is a move of the same finger: (10,
  // 10) then (14, 12) leaves one entry at (14, 12). Looking no further back keeps the order of
  // events. kCoalesceFrom must stay above 0, since back() needs an entry.
  if (input_.size() >= kCoalesceFrom && !in.isKey && in.phase == InputRouter::FingerPhase::Moved) {
    QueuedInput& last = input_.back();
    if (!last.isKey && last.phase == InputRouter::FingerPhase::Moved && last.id == in.id) {
      last.point = in.point;
      return;
    }
  }
  // When full, the newest event is lost, whatever its kind; step() logs the count.
  if (input_.size() >= kMaxQueued) {
    ++droppedInput_;
    return;
  }
  input_.push_back(in);
}

std::size_t Runtime::queuedInputCount() {
  std::lock_guard<std::mutex> lock(inputMutex_);
  return input_.size();
}

void Runtime::paintFrame(Renderer& r) {
  const Affine identity;
  if (!outgoing_) {
    if (running_) running_->drawTree(r, identity);
    return;
  }
  // The looks of a transition are free: the old scene gives way to the new one halfway.
  float p = transitionProgress();
  (p < 0.5f ? outgoing_.get() : running_.get())->drawTree(r, identity);
  if (transition_.kind == Transition::Kind::Fade) {
    // Rises from 0 to 1 at the midpoint and falls again, hiding the swap of scenes: p = 0.25 gives
    // 0.5, an alpha of 127.
    float dark = 1.0f - std::abs(2.0f * p - 1.0f);
    r.drawRect(windowSize(), identity, {0, 0, 0, static_cast<std::uint8_t>(dark * 255.0f)});
  }
}

// --- ownership ---

Node* Runtime::intoPool(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  if (raw != nullptr) pool_.push_back(std::move(node));
  return raw;
}

// Hands ownership to the caller, or null if neither list holds the node. Searching the retired
// list lets a scene that has just left be used again before the drain.
std::unique_ptr<Node> Runtime::takeFromPool(Node* node) {
  for (auto* list : {&pool_, &retired_}) {
    auto it = std::find_if(list->begin(), list->end(),
                           [node](const std::unique_ptr<Node>& n) { return n.get() == node; });
    if (it != list->end()) {
      std::unique_ptr<Node> out = std::move(*it);
      list->erase(it);
      return out;
    }
  }
  return nullptr;
}

void Runtime::retire(std::unique_ptr<Node> node) {
  if (node) retired_.push_back(std::move(node));
}

// Cuts the whole tree off from handles, timers, actions and input, but frees nothing.
void Runtime::quietTree(Node* root) {
  if (root == nullptr) return;
  forgetNode(root);
  for (auto& c : root->children_) quietTree(c.get());
}

void Runtime::forgetNode(Node* node) {
  detail::expireHandles(node->handleSlot_);
  scheduler_.removeAllOf(node);
  actions_.dropAllOf(node);
  dispatcher_.dropListenersOf(node);
}

void Runtime::drainPools() {
  // Freeing may hand back more (a destructor that builds or removes nodes): loop until empty.
  while (!pool_.empty() || !retired_.empty()) {
    // Moved to locals first, so that a destructor adding nodes does not touch a list being
    // destroyed; the next pass picks those up.
    auto pool = std::move(pool_);
    auto retired = std::move(retired_);
    pool_.clear();
    retired_.clear();
    pool.clear();
    retired.clear();
  }
}

}  // namespace eng
