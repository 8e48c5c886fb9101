// The social-links popup over the title screen: four link buttons on a frame that wobble in
// turn, and a close button.
#pragma once

#include "eng/engine.h"

class SocialMedia : public eng::Layer {
 public:
  static SocialMedia* create();
  std::string className() const override { return "SocialMedia"; }

  bool init() override;
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override { return true; }
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override {}
  void onTouchEnded(eng::Touch* touch, eng::Event* event) override {}
  void onKeyReleased(eng::KeyCode code, eng::Event* event) override {}

  void CAll_Layer_Social_Media();
  void Social_Media_Button_clicked(eng::Node* sender);
  void Social_Media_Close_clicked(eng::Node* sender);
  void Social_Media_BG_clicked(eng::Node* sender) {}
  void Social_Media_anim(float dt);

  // The page of a link button, by tag 1 to 4; null for any other tag.
  static const char* Link_For(int tag);

  eng::LayerColor* Container = nullptr;
  eng::MenuItemImage* Backdrop_Item = nullptr;
  eng::Menu* Backdrop_Menu = nullptr;
  eng::MenuItemImage* Frame_Item = nullptr;
  eng::Menu* Frame_Menu = nullptr;
  eng::MenuItemImage* Link_Items[5] = {};  // by tag 1 to 4
  eng::Menu* Link_Menus[5] = {};
  eng::MenuItemImage* Close_Item = nullptr;
  eng::Menu* Close_Menu = nullptr;
  eng::Size Window_Size;
};
