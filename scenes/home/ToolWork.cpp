#include "scenes/home/ToolWork.h"

#include "scenes/home/PlayScene.h"

using eng::Vec2;

void Rubbing::Rub(PlayScene& scene, const eng::Node* rubber, const std::vector<eng::Sprite*>& spots,
                  const std::function<void(int)>& on_clean) const {
  const eng::Rect box = rubber->getBoundingBox();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    eng::Sprite* spot = spots[i];
    if (spot->getTag() != 1 || !box.intersectsRect(spot->getBoundingBox())) continue;
    if (spot->getOpacity() > floor) {
      spot->setOpacity(spot->getOpacity() - step);
      scene.Work_Sound_Start(work_sound);
      continue;
    }
    scene.Work_Sound_Stop();
    spot->setOpacity(0);
    spot->setTag(100);
    if (on_clean) on_clean(static_cast<int>(i));
  }
}

int OneTouch::Touch(PlayScene& scene, Vec2 p, const std::vector<eng::Sprite*>& spots,
                    std::function<void(int)> on_done) const {
  eng::Sprite* finger = scene.Finger_Sprite;
  finger->setPosition(p);
  const eng::Rect box = finger->getBoundingBox();
  int hit = -1;
  for (std::size_t i = 0; i < spots.size() && hit < 0; ++i) {
    if (spots[i]->getTag() == 1 && box.intersectsRect(spots[i]->getBoundingBox())) {
      hit = static_cast<int>(i);
    }
  }
  if (hit < 0) return -1;

  eng::Sprite* spot = spots[hit];
  scene.Drag_Mode = 100;
  spot->setTag(100);
  finger->setPosition(spot->getPosition() + offset);
  finger->runAction(eng::RepeatForever(eng::Animate(eng::Animation::create(frames, frame_time))));
  if (tick_sound != nullptr && ticks > 0) {
    // Ticks run on the layer, so giving the tool back does not cut them.
    const char* tick = tick_sound;
    scene.runAction(eng::Repeat(eng::Seq(eng::DelayTime(tick_every),
                                         eng::CallFunc([tick] { PlayScene::Play_Sound(tick); })),
                                static_cast<unsigned>(ticks)));
  }
  if (work_sound != nullptr) scene.Work_Sound_Start(work_sound);
  spot->runAction(eng::FadeOut(duration));
  scene.Hint_Hide();
  scene.Run_Later(duration, [on_done = std::move(on_done), hit] {
    if (on_done) on_done(hit);
  });
  return hit;
}

void OneTouch::Give_Back(PlayScene& scene, int mode) const {
  scene.Drag_Mode = mode;
  eng::Sprite* finger = scene.Finger_Sprite;
  finger->stopAllActions();
  if (!frames.empty()) finger->setTexture(frames.front());
}
