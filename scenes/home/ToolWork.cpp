#include "scenes/home/ToolWork.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

void Rubbing::Rub(PlayScene& scene, const eng::Node* rubber, const std::vector<eng::Sprite*>& spots,
                  const std::function<void(int)>& on_clean) const {
  const eng::Box box = rubber->bounds();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    eng::Sprite* spot = spots[i];
    if (spot->tag() != 1 || !box.overlaps(spot->bounds())) continue;
    if (spot->alpha() > floor) {
      spot->setAlpha(spot->alpha() - step);
      if (hide_hint) scene.Hint_Hide();
      scene.Work_Sound_Start(work_sound);
      continue;
    }
    scene.Work_Sound_Stop();
    spot->setAlpha(0);
    spot->setTag(clean_tag);
    if (on_clean) on_clean(static_cast<int>(i));
  }
}

int OneTouch::Touch(PlayScene& scene, Point p, const std::vector<eng::Sprite*>& spots,
                    std::function<void(int)> on_done) const {
  eng::Sprite* finger = scene.Finger_Sprite;
  finger->place(p);
  const eng::Box box = finger->bounds();
  int hit = -1;
  for (std::size_t i = 0; i < spots.size() && hit < 0; ++i) {
    if (spots[i]->tag() == 1 && box.overlaps(spots[i]->bounds())) {
      hit = static_cast<int>(i);
    }
  }
  if (hit < 0) return -1;

  eng::Sprite* spot = spots[hit];
  scene.Drag_Mode = 100;
  spot->setTag(100);
  finger->place(spot->position() + offset);
  finger->animate(eng::loopForever(eng::flipThrough(eng::Flipbook::make(frames, frame_time))));
  if (tick_sound != nullptr && ticks > 0) {
    // Ticks run on the layer, so giving the tool back does not cut them.
    const char* tick = tick_sound;
    scene.animate(eng::repeatTimes(eng::inOrder(eng::pauseFor(tick_every), eng::callBack([tick] {
                                                  shell::Play_Effect(tick);
                                                })),
                                   static_cast<unsigned>(ticks)));
  }
  if (work_sound != nullptr) scene.Work_Sound_Start(work_sound);
  spot->animate(eng::fadeDown(duration));
  scene.Hint_Hide();
  scene.Run_Later(duration, [on_done = std::move(on_done), hit] {
    if (on_done) on_done(hit);
  });
  return hit;
}

void OneTouch::Give_Back(PlayScene& scene, int mode) const {
  scene.Drag_Mode = mode;
  eng::Sprite* finger = scene.Finger_Sprite;
  finger->stopActions();
  if (!frames.empty()) finger->setPicture(frames.front());
}
