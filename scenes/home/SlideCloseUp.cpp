/*
 * Parks, opens and closes a sliding layer: both directions share one delayed glide, and only
 * opening is guarded by the open flag.
 */
#include "scenes/home/SlideCloseUp.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

void SlideCloseUp::Build(PlayScene& scene, Point parked_at, int z) {
  parked_at_ = parked_at;
  open_ = false;
  Make_Layer(scene, parked_at, z);
}

eng::Sprite* SlideCloseUp::Add(const std::string& picture, Design_Point at, int z, int tag) {
  return Add_Child(picture, at, z, tag);
}

bool SlideCloseUp::Open(float delay, float duration) {
  if (open_) return false;
  // Set before the delay runs, so Is_Open() is already true while the layer still waits off
  // screen.
  open_ = true;
  Slide(Point(0, 0), delay, duration);
  return true;
}

void SlideCloseUp::Close(Point to, float delay, float duration) {
  Slide(to, delay, duration);
}

void SlideCloseUp::Slide(Point to, float delay, float duration) {
  PlayScene::Move(layer_, eng::inOrder(eng::pauseFor(delay), eng::glideTo(duration, to)));
}
