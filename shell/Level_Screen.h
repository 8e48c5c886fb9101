// The level map: the house in a vertical scroll view with an invisible button over each of the
// fourteen rooms, locks over rooms 12 to 14, a home button and a more-games button.
#pragma once

#include "eng/engine.h"

class Level_Screen : public eng::Layer {
 public:
  static eng::Scene* createScene();
  std::string className() const override { return "Level_Screen"; }

  bool init() override;
  void onExit() override;
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override {}
  void onTouchEnded(eng::Touch* touch, eng::Event* event) override {}
  void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

  void SideItemUse(eng::Node* sender, eng::Button::TouchEventType type);
  void lockopen(float dt);
  void partice();
  void home_clicked(eng::Node* sender);
  void MoreGame_clicked(eng::Node* sender);

  // Design positions of the room buttons in the scroll container, by level.
  static eng::Vec2 Room_Position(int level);

  eng::Size Window_Size;
  eng::ScrollView* Scroll_View = nullptr;
  eng::Button* Room_Buttons[15] = {};  // by level, 1 to 14
  eng::Sprite* Room_Locks[3] = {};     // levels 12, 13, 14
  eng::Vec2 Burst_Point;               // in the layer's space
  eng::MenuItemImage* Home_Button = nullptr;
  eng::Menu* Home_Menu = nullptr;
  eng::MenuItemImage* More_Button = nullptr;
  eng::Menu* More_Menu = nullptr;
  eng::ParticleSystemQuad* Particle = nullptr;
  // Set once the map has asked to leave or added the entering overlay.
  bool IS_Leaving = false;
};
