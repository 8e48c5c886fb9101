// The language picker over the title screen: eleven language buttons and a close button.
// Choosing a language stores it and rebuilds the title screen at once.
#pragma once

#include "eng/engine.h"

class LanguageSelection : public eng::Layer {
 public:
  static LanguageSelection* create();
  std::string className() const override { return "LanguageSelection"; }

  bool init() override;
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void Button_TouchMethod(eng::Node* sender);

  static constexpr int kCloseTag = 420;
  static constexpr int kBackdropTag = 1000;

  eng::Size Window_Size;
  float X_Factor = 1.0f;
  float Y_Factor = 1.0f;
  eng::MenuItemImage* Backdrop_Item = nullptr;
  eng::Menu* Backdrop_Menu = nullptr;
  eng::MenuItemImage* Close_Item = nullptr;
  eng::Menu* Close_Menu = nullptr;
  eng::MenuItemImage* Language_Items[20] = {};
  eng::Menu* Language_Menus[20] = {};
  bool IS_Leaving = false;
};
