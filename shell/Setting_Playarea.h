// The in-play settings panel: settings, home, music, more games and share. Every play scene
// sets setting_panel_open_mode, creates one, places it and adds it to its layer at z 10000.
#pragma once

#include "shell/SettingPanel.h"

class Setting_Playarea : public SettingPanel {
 public:
  static Setting_Playarea* create();
  std::string className() const override { return "Setting_Playarea"; }

  bool setUp() override;
  // 1 s after home: the leaving overlay over the play scene's layer.
  void goto_levelScreen(float dt);

  // Home has been pressed; the level is on its way out.
  bool IS_Home_Pressed = false;

 protected:
  int Fan_Direction() const override;
  int Item_Index(int tag) const override { return tag - 1; }
  void Act_On(int tag, eng::TapItem* item) override;
};
