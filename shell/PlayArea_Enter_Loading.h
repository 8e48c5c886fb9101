// The overlay on the level map that leads into the chosen level (Level_no).
#pragma once

#include "shell/Loading_Overlay.h"

class PlayArea_Enter_Loading : public Loading_Overlay {
 public:
  static PlayArea_Enter_Loading* create();
  std::string className() const override { return "PlayArea_Enter_Loading"; }
  void PlayArea_Enter_Loading_bg(eng::Node* sender) {}

 protected:
  void Bar_End() override;
  void Background_Clicked(eng::Node* sender) override { PlayArea_Enter_Loading_bg(sender); }
};
