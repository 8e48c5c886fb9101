// The runtime: the frame loop, scene changes and transitions, and the engine's managers.
//
// One frame, in this fixed order:
//   1. deliver queued input (dropped while dispatch is off or a transition runs);
//   2. run due timers;
//   3. step actions (also those started in phases 1-3);
//   4. apply the scene change asked for in this frame, or advance/end the running transition;
//   5. draw; then free what the frame left unattached.
// Game time is frame count / 60; it never reads a clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "eng/actions.h"
#include "eng/input.h"
#include "eng/renderer.h"
#include "eng/scene.h"
#include "eng/scheduler.h"

namespace eng {

struct SurfaceFormat {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
};

enum class Fit { Stretch, Crop, Letterbox };

class Surface {
 public:
  static std::unique_ptr<Surface> make(const std::string& name);
  explicit Surface(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void setPixelSize(float w, float h) { frame_ = {w, h}; }
  Extent pixelSize() const { return frame_; }
  void setDesignSize(float w, float h, Fit p) {
    design_ = {w, h};
    policy_ = p;
  }
  Extent designSize() const { return design_; }
  Fit fitMode() const { return policy_; }
  // Device pixels to design units (separate x and y factors with exact fit).
  Point pixelToDesign(Point framePoint) const;

 private:
  std::string name_;
  Extent frame_{1024, 768};
  Extent design_{1024, 768};
  Fit policy_ = Fit::Stretch;
};

struct Transition {
  enum class Kind { None, Fade, ClockSweep, ColumnSplit } kind = Kind::None;
  float duration = 0.0f;
  static Transition none() { return {}; }
  static Transition fade(float d) { return {Kind::Fade, d}; }
  static Transition clockSweep(float d) { return {Kind::ClockSweep, d}; }
  static Transition columnSplit(float d) { return {Kind::ColumnSplit, d}; }
};

class App {
 public:
  // An application object becomes the current one when made and stops being it when freed.
  App();
  virtual ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  // The current application, whose hooks the platform glue calls (null while there is none).
  static App* instance();

  virtual void chooseSurfaceFormat() {}
  virtual bool onLaunch() = 0;
  virtual void onBackground() = 0;
  virtual void onForeground() = 0;
  static void setSurfaceFormat(const SurfaceFormat& a);
  static SurfaceFormat surfaceFormat();
};

class Runtime {
 public:
  static Runtime* instance();
  ~Runtime();
  // Tears down every scene and manager and starts from frame 0 (tests and the runner).
  static void resetForTests();
  // The runtime while it is alive and not being torn down (nodes being freed ask it to drop
  // their timers, actions and listeners); null otherwise.
  static Runtime* liveInstance();

  // --- view ---
  Surface* surface() const { return view_.get(); }
  void setSurface(std::unique_ptr<Surface> v) { view_ = std::move(v); }
  void setStatsShown(bool on) { stats_ = on; }
  bool statsShown() const { return stats_; }
  void setFrameInterval(double seconds) { interval_ = seconds; }
  double frameInterval() const { return interval_; }
  Extent windowSize() const;
  Extent visibleSize() const { return windowSize(); }
  Point visibleOrigin() const { return {0, 0}; }
  // View coordinates (y down) to scene coordinates (y up).
  Point viewToScene(const Point& viewPoint) const;
  Point sceneToView(const Point& scenePoint) const;

  // --- scenes ---
  void startWith(Scene* scene);
  // Applied at the end of the frame. The first request in a frame wins; a request from a
  // leaving scene is dropped; one made while a transition runs waits for its end.
  void switchTo(Scene* scene, Transition t = Transition::none());
  // During a transition this is already the incoming scene (the one input goes to next); the
  // outgoing one is outgoingScene().
  Scene* currentScene() const { return running_.get(); }
  bool inTransition() const { return static_cast<bool>(outgoing_); }
  Transition currentTransition() const { return transition_; }
  // Progress of the running transition in [0,1].
  float transitionProgress() const;
  Scene* outgoingScene() const { return outgoing_.get(); }
  // Is the scene of this node on its way out?
  bool isLeaving(const Node* node) const;

  // --- loop ---
  void pauseFrames();
  void resumeFrames();
  bool framesRunning() const { return animating_; }
  // One fixed step of 1/60 s (does nothing while stopped).
  void step();
  std::uint64_t frameCount() const { return frame_; }
  double gameTime() const { return static_cast<double>(frame_) / 60.0; }

  // Input from the platform (any thread); delivered at the start of the next step. Points are
  // in view coordinates (y down, design units); one that is not usable (not finite, or beyond
  // kMaxCoordinate, where sums of points would overflow) is dropped. A flood is
  // bounded: once kCoalesceFrom events wait, a move of the finger whose move was queued last
  // takes that move's place, and past kMaxQueued events what comes is dropped. While frames are
  // stopped nothing is queued.
  void queueTouch(InputRouter::FingerPhase phase, int id, Point viewPoint);
  void queueKey(Key code, bool pressed);
  static constexpr std::size_t kCoalesceFrom = 16;
  static constexpr std::size_t kMaxQueued = 256;
  static constexpr float kMaxCoordinate = 1e6f;
  static bool isUsablePoint(Point viewPoint);
  std::size_t queuedInputCount();

  InputRouter* input() { return &dispatcher_; }
  TimerQueue* timers() { return &scheduler_; }
  ActionRunner* actions() { return &actions_; }

  // Drawing: the back-end draws the running scene (and the outgoing one during a transition).
  void setRenderer(Renderer* r) { renderer_ = r; }
  Renderer* renderer() const { return renderer_; }
  void paintFrame(Renderer& r);

  // Pool of factory-made objects not yet attached.
  Node* intoPool(std::unique_ptr<Node> node);
  std::unique_ptr<Node> takeFromPool(Node* node);
  // Nodes removed from the tree; freed at the end of the frame.
  void retire(std::unique_ptr<Node> node);
  // Stops every timer, action and listener of this node and its subtree.
  void quietTree(Node* root);
  // Stops this node's own timers, actions and listeners (the node is being freed).
  void forgetNode(Node* node);

 private:
  Runtime();
  void applySceneChange();
  void enterScene(Scene* s);
  void leaveScene(std::unique_ptr<Scene> s);
  void drainPools();
  void startChange(std::unique_ptr<Scene> next, Transition t);
  void endTransition();
  void teardown();

  std::unique_ptr<Surface> view_;
  bool stats_ = true;
  double interval_ = 1.0 / 60.0;
  std::uint64_t frame_ = 0;
  bool animating_ = true;

  std::unique_ptr<Scene> running_;
  std::unique_ptr<Scene> outgoing_;
  std::unique_ptr<Scene> requested_;
  Transition requestedTransition_;
  std::unique_ptr<Scene> held_;  // asked for by the incoming scene during a transition
  Transition heldTransition_;
  Transition transition_;
  std::uint64_t transitionStart_ = 0;

  InputRouter dispatcher_;
  TimerQueue scheduler_;
  ActionRunner actions_;
  Renderer* renderer_ = nullptr;

  struct QueuedInput {
    bool isKey = false;
    InputRouter::FingerPhase phase = InputRouter::FingerPhase::Began;
    int id = 0;
    Point point;
    Key key = Key::None;
    bool pressed = false;
  };
  void enqueue(const QueuedInput& in);
  std::mutex inputMutex_;
  std::vector<QueuedInput> input_;
  std::vector<QueuedInput> batch_;  // the frame's input, taken from input_ (kept for its room)
  bool takingInput_ = true;         // false while frames are stopped
  std::size_t droppedInput_ = 0;    // since the last frame, said once in it

  std::vector<std::unique_ptr<Node>> pool_;
  std::vector<std::unique_ptr<Node>> retired_;
};

}  // namespace eng
