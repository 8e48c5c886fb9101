// Touch and key input: listeners bound to nodes, ordered by the scene graph.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "eng/geometry.h"

namespace eng {

class Node;

// One finger. Locations are in scene coordinates (origin lower left); view coordinates have
// y pointing down. With the exact-fit 1024 x 768 view the two differ only by the flip of y.
class Touch {
 public:
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getLocationInView() const;
  Vec2 getPreviousLocationInView() const;

  // Engine side.
  void set(int id, Vec2 location, Vec2 previous, Vec2 start) {
    id_ = id, location_ = location, previous_ = previous, start_ = start;
  }

 private:
  int id_ = 0;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

// Opaque event handed to handlers; the game never looks inside.
class Event {
 public:
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

enum class KeyCode : int {
  KEY_NONE = 0,
  KEY_BACK = 6,
  KEY_ESCAPE = 6,  // the device back key and the desktop's Escape both arrive as 6
};

class EventListener {
 public:
  virtual ~EventListener() = default;
  Node* getNode() const { return node_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }

 private:
  friend class EventDispatcher;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;     // removed during a dispatch; freed once it ends
  std::uint64_t order_ = 0;  // registration order, for stable sorting
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static std::unique_ptr<EventListenerTouchOneByOne> create() {
    return std::make_unique<EventListenerTouchOneByOne>();
  }
  void setSwallowTouches(bool s) { swallow = s; }
  bool isSwallowTouches() const { return swallow; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  bool swallow = false;

 private:
  friend class EventDispatcher;
  std::vector<int> claimed_;  // ids of touches this listener took
};

// Never claims or blocks a touch; kept so panels can register their empty handlers.
class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static std::unique_ptr<EventListenerTouchAllAtOnce> create() {
    return std::make_unique<EventListenerTouchAllAtOnce>();
  }
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
 public:
  static std::unique_ptr<EventListenerKeyboard> create() {
    return std::make_unique<EventListenerKeyboard>();
  }
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Delivers input to listeners. A listener is active only while its node is in an entered
// scene and visible with all its ancestors. Touch listeners are tried top-most first.
class EventDispatcher {
 public:
  // Registers a listener bound to a node (scene-graph priority); returns a weak handle.
  EventListener* addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListener> listener,
                                                        Node* node);
  // Removes the listeners bound to this node only (not its children's). Safe during dispatch.
  void removeEventListenersForTarget(Node* node);
  void removeEventListener(EventListener* listener);
  // The global on/off switch: while off, events are dropped.
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

  // Engine side: one phase of one finger, in scene coordinates.
  enum class TouchPhase { Began, Moved, Ended, Cancelled };
  void dispatchTouch(TouchPhase phase, int id, Vec2 location);
  void dispatchKey(KeyCode code, bool pressed);
  // Cancels every claimed touch (transition start, scene switch, pause).
  void cancelAllTouches();
  bool hasActiveTouch() const;
  std::size_t listenerCount() const { return listeners_.size(); }
  // Is this listener still registered (and not removed)?
  bool hasListener(const EventListener* listener) const;
  // Drops every listener (used when the engine is torn down).
  void clear();

 private:
  struct ActiveTouch {
    int id = 0;
    Touch touch;
  };
  std::vector<EventListener*> orderedTouchListeners();
  // Active: in an entered scene and visible with every ancestor.
  bool isActive(const EventListener* l) const;
  // Alive: registered, enabled and in an entered scene (visibility aside).
  bool isAlive(const EventListener* l) const;
  ActiveTouch* findTouch(int id);
  void finishTouch(int id, bool cancelled);
  void purgeRemoved();

  std::vector<std::unique_ptr<EventListener>> listeners_;
  std::vector<ActiveTouch> touches_;
  std::uint64_t nextOrder_ = 1;
  bool enabled_ = true;
  int dispatching_ = 0;
  bool removedDuringDispatch_ = false;
};

}  // namespace eng
