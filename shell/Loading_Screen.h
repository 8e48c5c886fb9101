// The first screen: background, language title and a bar that fills in about ten seconds,
// then the title screen (earlier when the host reports a loaded banner). Takes no input.
#pragma once

#include "eng/engine.h"
#include "shell/Language_Title.h"

class Loading_Screen : public eng::Pane {
 public:
  static eng::Scene* createScene();
  static Loading_Screen* create();
  std::string className() const override { return "Loading_Screen"; }

  bool setUp() override;
  bool onDown(eng::Finger* touch, eng::InputEvent* event) override;
  void onMove(eng::Finger* touch, eng::InputEvent* event) override {}
  void onUp(eng::Finger* touch, eng::InputEvent* event) override {}
  void onKeyUp(eng::Key code, eng::InputEvent* event) override {}

  void LoaindBar_Percentage(float dt);
  void delay_5_second(float dt);
  void getscale_method(float dt);
  void view_scale(float dt);
  void Replace_scene(float dt);

  eng::Extent Window_Size;
  eng::Sprite* Background = nullptr;
  eng::Sprite* Language_Title = nullptr;
  Loading_Bar_Parts Bar;
  // Set once a route has asked for the title screen; the other routes then do nothing.
  bool IS_Leaving = false;
};
