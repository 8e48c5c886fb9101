// What the two loading overlays share: a layer over the current screen with the banner, the
// language title and a bar that fills in about ten seconds, then changes the scene once.
#pragma once

#include "eng/engine.h"

class Loading_Overlay : public eng::Layer {
 public:
  bool init() override;
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
  void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

  // The bar step, every 0.1 s.
  void LoaindBar_Percentage(float dt);

  eng::Layer* overlay_container = nullptr;
  eng::MenuItemImage* blocking_background = nullptr;
  eng::Menu* background_menu = nullptr;
  eng::Sprite* language_title = nullptr;
  eng::Sprite* bar_back = nullptr;
  eng::LoadingBar* loading_bar = nullptr;
  eng::Label* percent_label = nullptr;
  // Set once the overlay has asked for its scene change.
  bool IS_Leaving = false;

 protected:
  // The end of the bar. Returns false when there is nothing to go to (the bar then stays).
  virtual bool barEnd() = 0;
  // The blocking background's callback; it does nothing.
  virtual void backgroundClicked(eng::Node* sender) = 0;
};
