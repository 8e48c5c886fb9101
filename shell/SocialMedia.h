// The social-links popup over the title screen: four link buttons on a frame that wobble in
// turn, and a close button.
#pragma once

#include "eng/engine.h"

class SocialMedia : public eng::Pane {
 public:
  static SocialMedia* create();
  std::string className() const override { return "SocialMedia"; }

  bool setUp() override;
  bool onDown(eng::Finger* touch, eng::InputEvent* event) override { return true; }
  void onMove(eng::Finger* touch, eng::InputEvent* event) override {}
  void onUp(eng::Finger* touch, eng::InputEvent* event) override {}
  void onKeyUp(eng::Key code, eng::InputEvent* event) override {}

  void CAll_Layer_Social_Media();
  void Social_Media_Button_clicked(eng::Node* sender);
  void Social_Media_Close_clicked(eng::Node* sender);
  void Social_Media_BG_clicked(eng::Node* sender) {}
  void Social_Media_anim(float dt);

  // The page of a link button, by tag 1 to 4; null for any other tag.
  static const char* Link_For(int tag);

  eng::ColourPane* Container = nullptr;
  eng::TapItem* Backdrop_Item = nullptr;
  eng::TapMenu* Backdrop_Menu = nullptr;
  eng::TapItem* Frame_Item = nullptr;
  eng::TapMenu* Frame_Menu = nullptr;
  eng::TapItem* Link_Items[5] = {};  // by tag 1 to 4
  eng::TapMenu* Link_Menus[5] = {};
  eng::TapItem* Close_Item = nullptr;
  eng::TapMenu* Close_Menu = nullptr;
  eng::Extent Window_Size;
};
