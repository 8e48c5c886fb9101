// Scenes, layers and colour layers.
#pragma once

#include "eng/input.h"
#include "eng/node.h"

namespace eng {

// Root of a screen: holds one layer plus overlays added to it.
class Scene : public Node {
 public:
  static Scene* make();
  const char* kind() const override { return "Scene"; }
  // The class name of the first layer child (what traces call the scene's name).
  std::string className() const override;
  // True once the runtime has accepted a change away from this scene, or while it is the
  // outgoing side of a transition.
  bool isLeaving() const { return leaving_; }

 private:
  friend class Runtime;
  bool leaving_ = false;
};

// Full-window node whose position is its lower-left corner; scale and rotation pivot on the
// anchor (default centre). Subclasses override init() as their set-up and the input hooks.
class Pane : public Node {
 public:
  static Pane* make();
  Pane();
  ~Pane() override;
  const char* kind() const override { return "Pane"; }

  // Set-up; the base sets the content size to the window size. May fail.
  virtual bool setUp();

  // Input hooks (the game binds them to its own listeners).
  virtual bool onDown(Finger* touch, InputEvent* event);
  virtual void onMove(Finger* touch, InputEvent* event);
  virtual void onUp(Finger* touch, InputEvent* event);
  virtual void onCancel(Finger* touch, InputEvent* event);
  virtual void onKeyDown(Key code, InputEvent* event);
  virtual void onKeyUp(Key code, InputEvent* event);

  // Key switches: while either is on, key events reach onKeyDown/onKeyUp.
  void listenForBackKey(bool on);
  void listenForKeys(bool on);
  bool listensForBackKey() const { return keypad_; }
  bool listensForKeys() const { return keyboard_; }

  Affine toParentTransform() const override;

 private:
  void updateKeyListener();
  bool keypad_ = false;
  bool keyboard_ = false;
  std::uint64_t keyListener_ = 0;  // serial: the game may remove the layer's listeners itself
};

// A layer filled with one colour at its own alpha. Takes no touches of its own.
class ColourPane : public Pane {
 public:
  static ColourPane* make(const Rgba& color);
  static ColourPane* make(const Rgba& color, float width, float height);
  const char* kind() const override { return "ColourPane"; }
  bool setUpColour(const Rgba& color, float width, float height);
  const Rgba& colour() const { return color_; }
  void paint(Renderer& r, const Affine& nodeToWorld) override;

 private:
  Rgba color_;
};

}  // namespace eng
