// What the two loading overlays share: a layer over the current screen with the banner, the
// language title and a bar that fills in about ten seconds, then changes the scene once. Its
// full-window background takes every touch; keys still reach the screen below.
#pragma once

#include "eng/engine.h"
#include "shell/Language_Title.h"

class Loading_Overlay : public eng::Pane {
 public:
  bool setUp() override;
  bool onDown(eng::Finger* touch, eng::InputEvent* event) override;
  void onMove(eng::Finger* touch, eng::InputEvent* event) override {}
  void onUp(eng::Finger* touch, eng::InputEvent* event) override {}
  void onKeyUp(eng::Key code, eng::InputEvent* event) override {}

  // The bar step, every 0.1 s.
  void LoaindBar_Percentage(float dt);

  eng::Pane* Overlay_Container = nullptr;
  eng::TapItem* Blocking_Background = nullptr;
  eng::TapMenu* Background_Menu = nullptr;
  eng::Sprite* Language_Title = nullptr;
  Loading_Bar_Parts Bar;
  // Set once the overlay has asked for its scene change.
  bool IS_Leaving = false;

 protected:
  // The end of the bar, once: hide the banner and change the scene.
  virtual void Bar_End() = 0;
  // The blocking background's callback; it does nothing.
  virtual void Background_Clicked(eng::Node* sender) = 0;
};
