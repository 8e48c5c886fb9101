#include "scenes/home/SlideCloseUp.h"

#include "scenes/home/PlayScene.h"

using eng::Vec2;

void SlideCloseUp::Build(PlayScene& scene, Vec2 parked_at, int z) {
  scene_ = &scene;
  parked_at_ = parked_at;
  open_ = false;
  layer_ = scene.Add_Sheet(&scene, parked_at, z);
}

eng::Sprite* SlideCloseUp::Add(const std::string& picture, Vec2 at, int z, int tag) {
  return scene_->Add_Sprite(layer_, picture, at, z, tag);
}

bool SlideCloseUp::Open(float delay, float duration) {
  if (open_) return false;
  open_ = true;
  Slide(Vec2(0, 0), delay, duration);
  return true;
}

void SlideCloseUp::Close(Vec2 to, float delay, float duration) {
  Slide(to, delay, duration);
}

void SlideCloseUp::Slide(Vec2 to, float delay, float duration) {
  // The layer's own actions are only its slides; two moves left running together would fight
  // until the longer one ended.
  layer_->stopAllActions();
  layer_->runAction(eng::Seq(eng::DelayTime(delay), eng::MoveTo(duration, to)));
}

bool SlideCloseUp::Is_Moving() const {
  return layer_ != nullptr && layer_->getNumberOfRunningActions() > 0;
}

bool SlideCloseUp::Hit(const eng::Node* child, Vec2 p) {
  return child != nullptr && child->getBoundingBox().containsPoint(p);
}

Vec2 SlideCloseUp::To_Local(Vec2 layer_point) const {
  return layer_->convertToNodeSpace(scene_->convertToWorldSpace(layer_point));
}
