// What the two settings panels share: five one-item menus stacked at one spot that the
// settings button (tag 1) fans out in a line and folds back. Every press locks the whole panel
// for 1 s.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "eng/engine.h"

class SettingPanel : public eng::Pane {
 public:
  // The callback of all five buttons, acting on the sender's tag; pass setting_button to open
  // or fold the panel.
  void panel_clicked(eng::Node* sender);
  // 1 s after every press: the menus answer again.
  void panel_enable(float dt);
  // Only converts the point; the panel takes no touch for itself.
  bool onDown(eng::Finger* touch, eng::InputEvent* event) override;

  int panel_item_count = 0;
  bool panel_open = false;
  eng::TapItem* panel_items[100] = {};
  eng::TapMenu* panel_menus[100] = {};
  // The settings item (tag 1).
  eng::TapItem* setting_button = nullptr;

 protected:
  // Fan direction read at every press: 1 down, 2 up, 3 right, 4 left, else none.
  virtual int Fan_Direction() const = 0;
  // Index of a tag in panel_items and panel_menus.
  virtual int Item_Index(int tag) const = 0;
  // What a press of tags 2 to 5 does after the shared lock and tap.
  virtual void Act_On(int tag, eng::TapItem* item) = 0;

  // Shared set-up: the layer, the item count and the all-at-once touch mode.
  bool Init_Panel();
  // Makes the item (scale: the mean design scale) and its menu at design point (100, 100),
  // z 100.
  eng::TapItem* Add_Button(int tag, const std::string& picture);
  // Builds the music button from the stored choice and sets the music volume to match; the
  // title panel logs the choice, the in-play panel makes sure the music runs.
  void Add_Music_Button(bool title_panel);
  void Set_Menus_Enabled(bool on);
  // Flips panel_open and moves the menus out or back.
  void Fan_Out();
  // Scale-to steps of (factor of the base scale, seconds), one after another.
  void Pulse(eng::TapItem* item, std::initializer_list<std::pair<float, float>> steps);
  // The music button's toggle, the same in both panels.
  void Toggle_Music(eng::TapItem* item);
  static void Set_Pictures(eng::TapItem* item, const char* picture);
};
