// The in-play settings panel: settings, home, music, more games and share, stacked in one
// corner. Every play scene creates one, places it and adds it to its layer at z 10000.
#pragma once

#include "shell/SettingPanel.h"

class Setting_Playarea : public SettingPanel {
 public:
  static Setting_Playarea* create();
  std::string className() const override { return "Setting_Playarea"; }

  bool init() override;
  // The callback of all five buttons; pass setting_button to open or fold the panel.
  void panel_clicked(eng::Node* sender);
  void panel_enable(float dt);
  // 1 s after home: the leaving overlay over the play scene's layer.
  void goto_levelScreen(float dt);

 protected:
  int fanDirection() const override;
  int itemIndex(int tag) const override { return tag - 1; }
};
