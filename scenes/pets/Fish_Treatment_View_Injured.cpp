// The injured family's steps (fish 1 and 4): scissors, ointment tube and bandage tool.
#include "scenes/home/DropTargets.h"
#include "scenes/pets/Fish_Treatment_View.h"

using eng::Point;

namespace {

const std::vector<std::string> kCutting = {
    "Tidora_FishCare_kenchi_2.png", "Tidora_FishCare_kenchi_3.png", "Tidora_FishCare_kenchi_4.png",
    "Tidora_FishCare_kenchi_5.png", "Tidora_FishCare_kenchi_1.png"};

}  // namespace

void Fish_Treatment_View::Cut(int k, eng::Sprite* scissors) {
  // The scissors stay in the finger and may cut the next piece in the same stroke.
  for (eng::Sprite* piece : Net_Pieces) {
    if (piece->tag() != 1 || !Drop_Meets(scissors, piece)) continue;
    Hint_Off(Target_Hint);
    piece->setTag(2);
    // It falls away while turning.
    piece->animate(eng::together(eng::turnTo(0.5f, -45.0f), eng::fadeDown(0.5f),
                                 eng::glideBy(0.5f, Point(0, -150))));
    ++Done_Count[k];
    scissors->animate(eng::loopForever(eng::flipThrough(eng::Flipbook::make(kCutting, 0.1f))));
    // Each cut starts the snipping loop afresh.
    Work_Sound_Stop();
    Work_Sound_Start("Scissor.mp3");
  }
}

void Fish_Treatment_View::Ointment(int k, eng::Sprite* tube) {
  // A streak is still at scale 0 when tested: it reacts when its left end lies in the tube's box.
  for (int i = 0; i < treatment::Injured_Targets; ++i) {
    eng::Sprite* streak = Streaks[i];
    if (streak->tag() != 1 || !Drop_Meets(tube, streak)) continue;
    Hint_Off(Target_Hint);
    streak->setTag(2);
    Drag_Mode = Idle;
    tube->place(shell::Design(fish_->squeeze[i]));
    const float m = shell::Mean_Scale();
    Run_Chain({
        {0.2f,
         [tube] {
           shell::Play_Effect("tube.mp3");
           tube->setPicture("Tidora_FishCare_tuab_3.png");
           tube->animate(eng::glideBy(0.5f, Point(66.0f * shell::Fx(), 0)));
         }},
        {0.7f,
         [streak, m] {
           streak->animate(
               eng::inOrder(eng::growTo(0.5f, m), eng::pauseFor(0.5f), eng::fadeDown(1.0f)));
         }},
        {0.0f,
         [this, k, i, tube] {
           Give_Back(k);
           Wounds[i]->setAlpha(150);
           tube->setPicture("Tidora_FishCare_tuab_2.png");
           Hint_First_Ready(Streaks);
         }},
    });
    streak->animate(eng::growTo(0.5f, m));
    ++Done_Count[k];
  }
}

void Fish_Treatment_View::Bandage(int k, eng::Sprite* tool) {
  // The patches are hidden until placed, but their boxes take the tool.
  for (int i = 0; i < treatment::Injured_Targets; ++i) {
    eng::Sprite* patch = Patches[i];
    if (patch->tag() != 1 || !Drop_Meets(tool, patch)) continue;
    Hint_Off(Target_Hint);
    patch->setTag(2);
    Drag_Mode = Idle;
    shell::Play_Effect("band_aid_add.mp3");
    // Three rotations started together: the last one, back to upright, wins. The patch is
    // counted in the place step, so the step completes on the next move.
    Run_Chain({
        {0.0f, [tool] { tool->animate(eng::turnTo(0.5f, -45.0f)); }},
        {0.0f, [tool] { tool->animate(eng::turnTo(0.5f, 45.0f)); }},
        {0.0f,
         [this, k, i, tool, patch] {
           tool->animate(eng::turnTo(0.5f, 0.0f));
           Give_Back(k);
           patch->setShown(true);
           Wounds[i]->setAlpha(150);
           for (eng::Sprite* s : {patch, Wounds[i]}) {
             s->animate(eng::inOrder(eng::pauseFor(1.5f), eng::fadeDown(1.0f)));
           }
           ++Done_Count[k];
           Hint_First_Ready(Patches);
         }},
    });
  }
}
