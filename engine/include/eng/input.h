// Touch and key input: listeners bound to nodes, ordered by the scene graph.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "eng/geometry.h"

namespace eng {

class Node;

// One finger. Locations are in scene coordinates (origin lower left); view coordinates have
// y pointing down. With the exact-fit 1024 x 768 view the two differ only by the flip of y.
class Finger {
 public:
  int id() const { return id_; }
  Point point() const { return location_; }
  Point previousPoint() const { return previous_; }
  Point startPoint() const { return start_; }
  Point viewPoint() const;
  Point previousViewPoint() const;

  // Engine side.
  void set(int id, Point location, Point previous, Point start) {
    id_ = id, location_ = location, previous_ = previous, start_ = start;
  }

 private:
  int id_ = 0;
  Point location_;
  Point previous_;
  Point start_;
};

// Opaque event handed to handlers; the game never looks inside.
class InputEvent {
 public:
  void stopHere() { stopped_ = true; }
  bool stoppedHere() const { return stopped_; }

 private:
  bool stopped_ = false;
};

enum class Key : int {
  None = 0,
  Back = 6,
  Escape = 6,  // the device back key and the desktop's Escape both arrive as 6
};

class Listener {
 public:
  virtual ~Listener() = default;
  Node* node() const { return node_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  // Never reused, unlike the address: code that keeps a listener to remove it later keeps this.
  std::uint64_t serial() const { return order_; }

 private:
  friend class InputRouter;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;     // removed during a dispatch; freed once it ends
  std::uint64_t order_ = 0;  // registration order, for stable sorting
};

class FingerListener : public Listener {
 public:
  static std::unique_ptr<FingerListener> make() { return std::make_unique<FingerListener>(); }
  void setConsuming(bool s) { swallow = s; }
  bool isConsuming() const { return swallow; }

  std::function<bool(Finger*, InputEvent*)> onDown;
  std::function<void(Finger*, InputEvent*)> onMove;
  std::function<void(Finger*, InputEvent*)> onUp;
  std::function<void(Finger*, InputEvent*)> onCancel;
  bool swallow = false;

 private:
  friend class InputRouter;
  std::vector<int> claimed_;  // ids of touches this listener took
};

// Never claims or blocks a touch; kept so panels can register their empty handlers.
class AllFingersListener : public Listener {
 public:
  static std::unique_ptr<AllFingersListener> make() {
    return std::make_unique<AllFingersListener>();
  }
  std::function<void(const std::vector<Finger*>&, InputEvent*)> onAllDown;
  std::function<void(const std::vector<Finger*>&, InputEvent*)> onAllMove;
  std::function<void(const std::vector<Finger*>&, InputEvent*)> onAllUp;
  std::function<void(const std::vector<Finger*>&, InputEvent*)> onAllCancel;
};

class KeyListener : public Listener {
 public:
  static std::unique_ptr<KeyListener> make() { return std::make_unique<KeyListener>(); }
  std::function<void(Key, InputEvent*)> onKeyDown;
  std::function<void(Key, InputEvent*)> onKeyUp;
};

// Delivers input to listeners. A listener is active only while its node is in an entered
// scene and visible with all its ancestors. Touch listeners are tried top-most first.
class InputRouter {
 public:
  // Registers a listener bound to a node (scene-graph priority); returns a weak handle.
  Listener* listen(std::unique_ptr<Listener> listener, Node* node);
  // Removes the listeners bound to this node only (not its children's). Safe during dispatch.
  void dropListenersOf(Node* node);
  void dropListener(Listener* listener);
  // The global on/off switch: while off, events are dropped.
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

  // Engine side: one phase of one finger, in scene coordinates.
  enum class FingerPhase { Began, Moved, Ended, Cancelled };
  void routeFinger(FingerPhase phase, int id, Point location);
  void routeKey(Key code, bool pressed);
  // Cancels every claimed touch (transition start, scene switch, pause).
  void cancelFingers();
  bool hasFingerDown() const;
  std::size_t listenerCount() const { return listeners_.size(); }
  // Is this listener still registered (and not removed)?
  bool hasListener(const Listener* listener) const;
  // The registered listener with this serial; null once it has been removed.
  Listener* findListener(std::uint64_t serial) const;
  // Drops every listener (used when the engine is torn down).
  void clear();

 private:
  struct ActiveTouch {
    int id = 0;
    Finger touch;
  };
  // The running scene's touch listeners, top-most first, in a list kept for this depth of
  // dispatch (handlers may dispatch again), so that no event allocates.
  const std::vector<Listener*>& orderedTouchListeners();
  // One finger as the all-fingers handlers take it, kept for this depth of dispatch.
  const std::vector<Finger*>& onlyFinger(Finger* touch);
  // Active: in an entered scene and visible with every ancestor.
  bool isActive(const Listener* l) const;
  // Alive: registered, enabled and in an entered scene (visibility aside).
  bool isAlive(const Listener* l) const;
  ActiveTouch* findTouch(int id);
  void finishTouch(int id, bool cancelled);
  void purgeRemoved();

  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<ActiveTouch> touches_;
  struct Scratch {
    std::vector<Listener*> order;
    std::vector<Finger*> fingers;
  };
  std::deque<Scratch> scratch_;  // one per depth of dispatch; a deque keeps them in place
  std::uint64_t nextOrder_ = 1;
  bool enabled_ = true;
  int dispatching_ = 0;
  bool removedDuringDispatch_ = false;
};

}  // namespace eng
