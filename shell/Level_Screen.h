// The level map: the house in a vertical scroll view with an invisible button over each of the
// fourteen rooms, locks over rooms 12 to 14, a home button and a more-games button.
#pragma once

#include "eng/engine.h"

class Level_Screen : public eng::Pane {
 public:
  static eng::Scene* createScene();
  std::string className() const override { return "Level_Screen"; }

  bool setUp() override;
  bool onDown(eng::Finger* touch, eng::InputEvent* event) override;
  void onMove(eng::Finger* touch, eng::InputEvent* event) override {}
  void onUp(eng::Finger* touch, eng::InputEvent* event) override {}
  void onKeyUp(eng::Key code, eng::InputEvent* event) override;

  void SideItemUse(eng::Node* sender, eng::PushButton::PressPhase type);
  void lockopen(float dt);
  void partice();
  void home_clicked(eng::Node* sender);
  void MoreGame_clicked(eng::Node* sender);

  // Design positions of the room buttons in the scroll container, by level.
  static eng::Point Room_Position(int level);

  eng::Extent Window_Size;
  eng::ScrollPane* Scroll_View = nullptr;
  eng::PushButton* Room_Buttons[15] = {};  // by level, 1 to 14
  eng::Sprite* Room_Locks[3] = {};         // levels 12, 13, 14
  eng::Point Burst_Point;                  // in the layer's space
  eng::TapItem* Home_Button = nullptr;
  eng::TapMenu* Home_Menu = nullptr;
  eng::TapItem* More_Button = nullptr;
  eng::TapMenu* More_Menu = nullptr;
  // The last burst; it removes itself once done, so it is only ever held weakly.
  eng::NodeRef<eng::Emitter> Particle;
  // Set once the map has asked to leave or added the entering overlay.
  bool IS_Leaving = false;
};
