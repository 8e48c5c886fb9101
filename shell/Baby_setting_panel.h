// The title screen's settings panel: settings, sound effects, music, more games and share.
// It always fans downward.
#pragma once

#include "shell/SettingPanel.h"

class Baby_setting_panel : public SettingPanel {
 public:
  static Baby_setting_panel* create();
  std::string className() const override { return "Baby_setting_panel"; }

  bool setUp() override;

  int panel_open_mode = 0;

 protected:
  int Fan_Direction() const override { return panel_open_mode; }
  int Item_Index(int tag) const override { return tag; }
  void Act_On(int tag, eng::TapItem* item) override;
};
