#include "scenes/vehicles/SchoolBus_Chain.h"

#include "app/Globals.h"
#include "scenes/home/PlayScene.h"
#include "shell/Shell_Common.h"

namespace {

constexpr float kFadeSeconds = 1.0f;

}  // namespace

bool Hand_Over(const PlayScene& from, eng::Scene* (*next)()) {
  // The back key and the home button clear the flag as they act: the scene is leaving.
  if (!IS_KeyBack_Enabled) return false;
  bool leaving = false;
  return shell::Leave_Once(&from, leaving, next, eng::Transition::fade(kFadeSeconds));
}

void Leave_Right(eng::Sprite* tool, float delay, float duration, float x) {
  if (tool == nullptr) return;
  PlayScene::Move(tool, eng::inOrder(eng::pauseFor(delay),
                                     eng::backInOut(eng::glideTo(duration, {x, tool->y()}))));
}
