// The overlay on a play scene that leads back to the level map: the one way out of a level.
// The caller hides the banner and adds it at z 100000 (to the scene, or to the play layer).
#pragma once

#include "shell/Loading_Overlay.h"

class PlayArea_Exit_Loading : public Loading_Overlay {
 public:
  static PlayArea_Exit_Loading* create();
  std::string className() const override { return "PlayArea_Exit_Loading"; }
  void PlayArea_Exit_Loading_bg(eng::Node* sender) {}

 protected:
  void Bar_End() override;
  void Background_Clicked(eng::Node* sender) override { PlayArea_Exit_Loading_bg(sender); }
};
