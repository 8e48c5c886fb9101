// What the two settings panels share: five one-item menus stacked at one spot that the
// settings button fans out in a line and folds back.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "eng/engine.h"

class SettingPanel : public eng::Layer {
 public:
  // Only the settings button's fan move uses this; the touch hook only converts the point.
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

  int panel_item_count = 0;
  bool panel_open = false;
  eng::MenuItemImage* panel_items[100] = {};
  eng::Menu* panel_menus[100] = {};
  // The settings item (tag 1); other screens pass it to panel_clicked to open the panel.
  eng::MenuItemImage* setting_button = nullptr;

 protected:
  // Fan direction read at every press: 1 down, 2 up, 3 right, 4 left, else none.
  virtual int fanDirection() const = 0;
  // Index of a tag in panel_items and panel_menus.
  virtual int itemIndex(int tag) const = 0;

  // Makes the item and its menu at design point (100, 100), z 100.
  eng::MenuItemImage* addButton(int tag, const std::string& picture,
                                eng::MenuItemImage::Callback cb);
  void setMenusEnabled(bool on);
  // Flips panel_open and moves the menus out or back.
  void fanOut();
  void pulse(int tag, std::initializer_list<std::pair<float, float>> steps);
  // The music button's toggle, the same in both panels.
  void toggleMusic(eng::MenuItemImage* item);
  static bool effectsOn();
  static float baseScale();
};
