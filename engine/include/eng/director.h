// The director: the frame loop, scene changes and transitions, and the engine's managers.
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
#include <deque>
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

struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8,
      multisamplingCount = 0;
};

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL };

class GLView {
 public:
  static std::unique_ptr<GLView> create(const std::string& name);
  explicit GLView(std::string name) : name_(std::move(name)) {}
  const std::string& getName() const { return name_; }
  void setFrameSize(float w, float h) { frame_ = {w, h}; }
  Size getFrameSize() const { return frame_; }
  void setDesignResolutionSize(float w, float h, ResolutionPolicy p) {
    design_ = {w, h};
    policy_ = p;
  }
  Size getDesignResolutionSize() const { return design_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // Device pixels to design units (separate x and y factors with exact fit).
  Vec2 frameToDesign(Vec2 framePoint) const;

 private:
  std::string name_;
  Size frame_{1024, 768};
  Size design_{1024, 768};
  ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
};

struct Transition {
  enum class Kind { None, Fade, RadialCW, SplitCols } kind = Kind::None;
  float duration = 0.0f;
  static Transition none() { return {}; }
  static Transition fade(float d) { return {Kind::Fade, d}; }
  static Transition radialCW(float d) { return {Kind::RadialCW, d}; }
  static Transition splitCols(float d) { return {Kind::SplitCols, d}; }
};

class Application {
 public:
  // An application object becomes the current one when made and stops being it when freed.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // The current application, whose hooks the platform glue calls (null while there is none).
  static Application* getInstance();

  virtual void initGLContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  static void setGLContextAttrs(const GLContextAttrs& a);
  static GLContextAttrs getGLContextAttrs();
};

class Director {
 public:
  static Director* getInstance();
  ~Director();
  // Tears down every scene and manager and starts from frame 0 (tests and the runner).
  static void resetForTests();
  // The director while it is alive and not being torn down (nodes being freed ask it to drop
  // their timers, actions and listeners); null otherwise.
  static Director* liveInstance();

  // --- view ---
  GLView* getOpenGLView() const { return view_.get(); }
  void setOpenGLView(std::unique_ptr<GLView> v) { view_ = std::move(v); }
  void setDisplayStats(bool on) { stats_ = on; }
  bool isDisplayStats() const { return stats_; }
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  Size getWinSize() const;
  Size getVisibleSize() const { return getWinSize(); }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  // View coordinates (y down) to scene coordinates (y up).
  Vec2 convertToGL(const Vec2& viewPoint) const;
  Vec2 convertToUI(const Vec2& scenePoint) const;

  // --- scenes ---
  void runWithScene(Scene* scene);
  // Applied at the end of the frame. The first request in a frame wins; a request from a
  // leaving scene is dropped; one made while a transition runs waits for its end.
  void replaceScene(Scene* scene, Transition t = Transition::none());
  // During a transition this is already the incoming scene (the one input goes to next); the
  // outgoing one is getOutgoingScene().
  Scene* getRunningScene() const { return running_.get(); }
  bool isInTransition() const { return static_cast<bool>(outgoing_); }
  Transition currentTransition() const { return transition_; }
  // Progress of the running transition in [0,1].
  float transitionProgress() const;
  Scene* getOutgoingScene() const { return outgoing_.get(); }
  // Is the scene of this node on its way out?
  bool isLeaving(const Node* node) const;

  // --- loop ---
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }
  // One fixed step of 1/60 s (does nothing while stopped).
  void step();
  std::uint64_t getFrameCount() const { return frame_; }
  double getTime() const { return static_cast<double>(frame_) / 60.0; }

  // Input from the platform (any thread); delivered at the start of the next step. Points are
  // in view coordinates (y down, design units).
  void queueTouch(EventDispatcher::TouchPhase phase, int id, Vec2 viewPoint);
  void queueKey(KeyCode code, bool pressed);

  EventDispatcher* getEventDispatcher() { return &dispatcher_; }
  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actions_; }

  // Drawing: the back-end draws the running scene (and the outgoing one during a transition).
  void setRenderer(Renderer* r) { renderer_ = r; }
  Renderer* getRenderer() const { return renderer_; }
  void drawScene(Renderer& r);

  // Pool of factory-made objects not yet attached.
  Node* autorelease(std::unique_ptr<Node> node);
  std::unique_ptr<Node> takeFromPool(Node* node);
  // Nodes removed from the tree; freed at the end of the frame.
  void retire(std::unique_ptr<Node> node);
  // Stops every timer, action and listener of this node and its subtree.
  void cleanupTree(Node* root);
  // Stops this node's own timers, actions and listeners (the node is being freed).
  void forgetNode(Node* node);

 private:
  Director();
  void applySceneChange();
  void enterScene(Scene* s);
  void leaveScene(std::unique_ptr<Scene> s);
  void drainPools();
  void startChange(std::unique_ptr<Scene> next, Transition t);
  void endTransition();
  void teardown();

  std::unique_ptr<GLView> view_;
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

  EventDispatcher dispatcher_;
  Scheduler scheduler_;
  ActionManager actions_;
  Renderer* renderer_ = nullptr;

  struct QueuedInput {
    bool isKey = false;
    EventDispatcher::TouchPhase phase = EventDispatcher::TouchPhase::Began;
    int id = 0;
    Vec2 point;
    KeyCode key = KeyCode::KEY_NONE;
    bool pressed = false;
  };
  std::mutex inputMutex_;
  std::deque<QueuedInput> input_;

  std::vector<std::unique_ptr<Node>> pool_;
  std::vector<std::unique_ptr<Node>> retired_;
};

}  // namespace eng
