// Scenes, layers and colour layers.
#pragma once

#include "eng/input.h"
#include "eng/node.h"

namespace eng {

// Root of a screen: holds one layer plus overlays added to it.
class Scene : public Node {
 public:
  static Scene* create();
  const char* kind() const override { return "Scene"; }
  // The class name of the first layer child (what traces call the scene's name).
  std::string className() const override;
  // True once the director has accepted a change away from this scene, or while it is the
  // outgoing side of a transition.
  bool isLeaving() const { return leaving_; }

 private:
  friend class Director;
  bool leaving_ = false;
};

// Full-window node whose position is its lower-left corner; scale and rotation pivot on the
// anchor (default centre). Subclasses override init() as their set-up and the input hooks.
class Layer : public Node {
 public:
  static Layer* create();
  Layer();
  ~Layer() override;
  const char* kind() const override { return "Layer"; }

  // Set-up; the base sets the content size to the window size. May fail.
  virtual bool init();

  // Input hooks (the game binds them to its own listeners).
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  virtual void onKeyPressed(KeyCode code, Event* event);
  virtual void onKeyReleased(KeyCode code, Event* event);

  // Key switches: while either is on, key events reach onKeyPressed/onKeyReleased.
  void setKeypadEnabled(bool on);
  void setKeyboardEnabled(bool on);
  bool isKeypadEnabled() const { return keypad_; }
  bool isKeyboardEnabled() const { return keyboard_; }

  Affine nodeToParentTransform() const override;

 private:
  void updateKeyListener();
  bool keypad_ = false;
  bool keyboard_ = false;
  EventListener* keyListener_ = nullptr;
};

// A layer filled with one colour at its own alpha. Takes no touches of its own.
class LayerColor : public Layer {
 public:
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  const char* kind() const override { return "LayerColor"; }
  bool initWithColor(const Color4B& color, float width, float height);
  const Color4B& getColor() const { return color_; }
  void draw(Renderer& r, const Affine& nodeToWorld) override;

 private:
  Color4B color_;
};

}  // namespace eng
