#include "scenes/home/CurtainWipe.h"

#include "scenes/home/PlayScene.h"

void CurtainWipe::Build(PlayScene& scene) {
  scene_ = &scene;
  picture_ = scene.Add_Sprite(&scene, "Tidora_MainScreen_Bg.jpg", Above, 5000, 1);
}

void CurtainWipe::Run(eng::Vec2 exit) {
  if (picture_ == nullptr) return;
  picture_->runAction(eng::Seq(eng::MoveTo(Move_Time, scene_->Design(Centre)),
                               eng::DelayTime(Stay_Time),
                               eng::MoveTo(Move_Time, scene_->Design(exit))));
}

void CurtainWipe::Cover() {
  if (picture_ == nullptr) return;
  picture_->runAction(eng::MoveTo(Move_Time, scene_->Design(Centre)));
}

void CurtainWipe::Uncover(eng::Vec2 exit) {
  if (picture_ == nullptr) return;
  picture_->runAction(eng::MoveTo(Move_Time, scene_->Design(exit)));
}
