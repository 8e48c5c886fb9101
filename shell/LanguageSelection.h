// The language picker over the title screen: eleven language buttons and a close button.
// Choosing a language stores it and rebuilds the title screen at once.
#pragma once

#include "eng/engine.h"

class LanguageSelection : public eng::Pane {
 public:
  static LanguageSelection* create();
  std::string className() const override { return "LanguageSelection"; }

  bool setUp() override;
  bool onDown(eng::Finger* touch, eng::InputEvent* event) override;
  void Button_TouchMethod(eng::Node* sender);

  static constexpr int kCloseTag = 420;
  static constexpr int kBackdropTag = 1000;

  eng::Extent Window_Size;
  float X_Factor = 1.0f;
  float Y_Factor = 1.0f;
  eng::TapItem* Backdrop_Item = nullptr;
  eng::TapMenu* Backdrop_Menu = nullptr;
  eng::TapItem* Close_Item = nullptr;
  eng::TapMenu* Close_Menu = nullptr;
  eng::TapItem* Language_Items[20] = {};
  eng::TapMenu* Language_Menus[20] = {};
  bool IS_Leaving = false;
};
