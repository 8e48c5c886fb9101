#include "scenes/home/PopCloseUp.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

bool PopCloseUp::Build(PlayScene& scene, int z, const std::string& panel, float settle) {
  if (!Build_Closed(scene, z)) return false;
  Open(settle);
  backdrop_ = Add("Tidora_Black_BG.jpg", {512, 384});
  panel_ = Add(panel, {512, 430});
  return true;
}

bool PopCloseUp::Build_Closed(PlayScene& scene, int z) {
  if (Built() || !Make_Layer(scene, Point(0, 0), z)) return false;
  opened_ = false;
  closing_ = false;
  layer_->setScale(0.0f);
  return true;
}

bool PopCloseUp::Open(float settle) {
  if (!Built() || opened_ || closing_) return false;
  opened_ = true;
  // A pane pivots on its centre, so the window grows out of the middle of the screen.
  layer_->animate(eng::inOrder(eng::growTo(0.5f, Overshoot * settle), eng::growTo(0.3f, settle)));
  return true;
}

eng::Sprite* PopCloseUp::Add(const std::string& picture, Design_Point at, int z) {
  return Add_Child(picture, at, z, 1);
}

eng::Sprite* PopCloseUp::Add_Hint(Design_Point at, int z) {
  hint_ = Add("Hand_Hint.png", at, z);
  return hint_;
}

void PopCloseUp::Hint_At(Point target, const HintMotion& m) {
  scene_->Hint_Motion(hint_, target.x, target.y, m);
}

void PopCloseUp::Hint_Hide() {
  if (hint_ == nullptr) return;
  hint_->stopActions();
  hint_->setShown(false);
}

void PopCloseUp::Close(float delay, float grow) {
  if (!Built() || closing_) return;
  closing_ = true;
  // The layer's only actions are its own scalings; an opening left running would fight the
  // closing until it ended.
  layer_->stopActions();
  layer_->animate(
      eng::inOrder(eng::pauseFor(delay), eng::growTo(grow, Overshoot), eng::growTo(0.3f, 0.0f)));
}
