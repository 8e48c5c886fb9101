/*
 * Moves one full picture over the scene and away again, in one run or as separate cover and
 * uncover steps, each doing nothing until Build has made the picture.
 */
#include "scenes/home/CurtainWipe.h"

#include "scenes/home/PlayScene.h"

void CurtainWipe::Build(PlayScene& scene) {
  scene_ = &scene;
  picture_ = scene.Add_Sprite(&scene, "Tidora_MainScreen_Bg.jpg", Above, 5000, 1);
}

void CurtainWipe::Run(Design_Point exit) {
  if (picture_ == nullptr) return;
  // Lasts 2 x Move_Time + Stay_Time in all.
  picture_->animate(eng::inOrder(eng::glideTo(Move_Time, shell::Design(Centre)),
                                 eng::pauseFor(Stay_Time),
                                 eng::glideTo(Move_Time, shell::Design(exit))));
}

void CurtainWipe::Cover() {
  if (picture_ == nullptr) return;
  picture_->animate(eng::glideTo(Move_Time, shell::Design(Centre)));
}

void CurtainWipe::Uncover(Design_Point exit) {
  if (picture_ == nullptr) return;
  picture_->animate(eng::glideTo(Move_Time, shell::Design(exit)));
}
