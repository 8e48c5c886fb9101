// What the two loading overlays share: a layer over the current screen with the banner, the
// language title and a bar that fills in about ten seconds, then changes the scene once. Its
// full-window background takes every touch; keys still reach the screen below.
#pragma once

#include "eng/engine.h"
#include "shell/Language_Title.h"

class Loading_Overlay : public eng::Layer {
 public:
  bool init() override;
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override {}
  void onTouchEnded(eng::Touch* touch, eng::Event* event) override {}
  void onKeyReleased(eng::KeyCode code, eng::Event* event) override {}

  // The bar step, every 0.1 s.
  void LoaindBar_Percentage(float dt);

  eng::Layer* Overlay_Container = nullptr;
  eng::MenuItemImage* Blocking_Background = nullptr;
  eng::Menu* Background_Menu = nullptr;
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
