// The frozen and dirty families' steps (fish 2, 3, 5 and 6): a tool that works each target with
// one touch (the dryer melts ice, the spray washes dust), then one that rubs targets away (the
// laser on stones, the scrubber on mud).
#include "scenes/home/DropTargets.h"
#include "scenes/home/ToolWork.h"
#include "scenes/pets/Fish_Treatment_View.h"

void Fish_Treatment_View::Touch(int k, eng::Sprite* tool) {
  const treatment::Family& family = *fish_->family;
  for (eng::Sprite* spot : Touch_Spots) {
    if (spot->tag() != 1 || !Drop_Meets(tool, spot)) continue;
    Drag_Mode = Idle;
    Hint_Off(Target_Hint);
    spot->setTag(2);
    tool->place(spot->position() + family.beside);
    ++Done_Count[k];
    tool->animate(eng::flipThrough(eng::Flipbook::make(family.touch_frames, 0.1f)));
    if (family.sprays) {
      Work_Sound_Stop();
      // Five sprays at once, from the layer, so a burst in this same move does not cut them.
      animate(eng::repeatTimes(
          eng::inOrder(eng::pauseFor(0.0f), eng::callBack([] { shell::Play_Effect("spray.mp3"); })),
          5));
    } else {
      shell::Play_Effect("hairDryer.mp3");
    }
    spot->animate(eng::inOrder(eng::pauseFor(1.1f), eng::fadeDown(1.0f)));
    Run_Later(1.2f, [this, k] {
      Give_Back(k);
      Hint_First_Ready(Touch_Spots);
    });
  }
}

void Fish_Treatment_View::Rub(int k, eng::Sprite* tool) {
  const treatment::Family& family = *fish_->family;
  if (family.rub_picture != nullptr) tool->setPicture(family.rub_picture);
  const Rubbing rubbing{.work_sound = family.rub_sound};
  rubbing.Rub(*this, tool, Rub_Spots, [this, k](int) {
    Hint_Off(Target_Hint);
    ++Done_Count[k];
    if (Done_Count[k] < Step_Of(k).count) Hint_First_Ready(Rub_Spots);
  });
}
