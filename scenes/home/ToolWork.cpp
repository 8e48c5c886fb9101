/*
 * Works a tool on dirt spots, where tag 1 marks a spot as ready. Rub fades the touched spots a
 * little on each call, while Touch claims a single spot and leaves the rest to timed actions.
 * After Touch the drag mode stays Idle and the finger keeps its motion or frames until Give_Back
 * ends the step.
 */
#include "scenes/home/ToolWork.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

void Rubbing::Rub(PlayScene& scene, const eng::Node* rubber, const std::vector<eng::Sprite*>& spots,
                  const std::function<void(int)>& on_clean) const {
  const eng::Box box = rubber->bounds();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    eng::Sprite* spot = spots[i];
    if (spot->tag() != 1 || !box.overlaps(spot->bounds())) continue;
    if (!Rub_Once(scene, spot)) continue;
    // Retagged before the callback, so on_clean already finds the spot with its final tag.
    spot->setTag(clean_tag);
    if (on_clean) on_clean(static_cast<int>(i));
  }
}

int First_Ready_Meeting(const std::vector<eng::Sprite*>& row, const eng::Box& box) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i]->tag() == 1 && box.overlaps(row[i]->bounds())) return static_cast<int>(i);
  }
  return -1;
}

void Tick_Sounds(PlayScene& scene, const char* file, int times, float every) {
  if (file == nullptr || times <= 0) return;
  // Each round waits first: three ticks every 0.5 s sound at 0.5, 1.0 and 1.5 s.
  scene.animate(eng::repeatTimes(
      eng::inOrder(eng::pauseFor(every), eng::callBack([file] { shell::Play_Effect(file); })),
      static_cast<unsigned>(times)));
}

bool Rubbing::Rub_Once(PlayScene& scene, eng::Sprite* spot) const {
  // From opacity 255 with step 2 and floor 10, 123 calls bring it to 9 and the next one clears it.
  if (spot->alpha() > floor) {
    spot->setAlpha(spot->alpha() - step);
    if (hide_hint) scene.Hint_Hide();
    scene.Work_Sound_Start(work_sound);
    return false;
  }
  scene.Work_Sound_Stop();
  spot->setAlpha(0);
  return true;
}

int OneTouch::Touch(PlayScene& scene, Point p, const std::vector<eng::Sprite*>& spots,
                    std::function<void(int)> on_done) const {
  eng::Sprite* finger = scene.Finger_Sprite;
  finger->place(p);
  const int hit = First_Ready_Meeting(spots, finger->bounds());
  if (hit < 0) return -1;

  eng::Sprite* spot = spots[hit];
  scene.Drag_Mode = PlayScene::Idle;
  spot->setTag(100);
  finger->place(spot->position() + offset);
  if (motion) {
    PlayScene::Move(finger, motion());
  } else {
    finger->animate(eng::loopForever(eng::flipThrough(eng::Flipbook::make(frames, frame_time))));
  }
  Tick_Sounds(scene, tick_sound, ticks, tick_every);
  if (work_sound != nullptr) scene.Work_Sound_Start(work_sound);
  spot->animate(spot_exit ? spot_exit() : eng::fadeDown(duration));
  scene.Hint_Hide();
  // Only duration times on_done; a spot_exit of another length does not shift it.
  scene.Run_Later(duration, [on_done = std::move(on_done), hit] {
    if (on_done) on_done(hit);
  });
  return hit;
}

void OneTouch::Give_Back(PlayScene& scene, int mode) const {
  scene.Drag_Mode = mode;
  eng::Sprite* finger = scene.Finger_Sprite;
  finger->stopActions();
  // A tool without frames keeps its current picture, as front() needs a non-empty list.
  if (!frames.empty()) finger->setPicture(frames.front());
}
