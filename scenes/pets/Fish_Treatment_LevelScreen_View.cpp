/*
 * Offers the six fish as buttons, hands the number of the tapped one to the treatment scene
 * through Fish_No_In_Treatment, and returns to the level-2 menu from its back button.
 */
#include "scenes/pets/Fish_Treatment_LevelScreen_View.h"

#include "scenes/pets/FishChain.h"
#include "scenes/pets/Fish_Care_LevelScreen_View.h"
#include "scenes/pets/Fish_Treatment_View.h"

using eng::Point;

namespace {

constexpr Design_Point kButtonsAt[fish::Fish_Count] = {{510, 637}, {740, 532}, {774, 263},
                                                       {511, 200}, {251, 289}, {254, 546}};
constexpr Design_Point kBackAt{78, 686};

}  // namespace

Fish_Treatment_LevelScreen_View::Fish_Treatment_LevelScreen_View()
    : PlayScene(fish::Menu_Look(), "Fish_Treatment_LevelScreen_View") {}

void Fish_Treatment_LevelScreen_View::Build() {
  for (int k = 1; k <= fish::Fish_Count; ++k) {
    // The picture is chosen once, while building, so a change in Treated shows the next time this
    // scene is built.
    const char* pattern =
        fish::Treated(k) ? "Tidora_LevelScren_Btn_Shadow_%d.png" : "Tidora_LevelScren_Btn_%d.png";
    Fish_Buttons.push_back(Add_Sprite(this, Picture(pattern, k), kButtonsAt[k - 1]));
  }
  Back_Button = Add_Sprite(this, "Tidora_Setting_Previous-Button.png", kBackAt);
}

void Fish_Treatment_LevelScreen_View::Touch_Began(Point p, eng::Finger*) {
  if (Is_Leaving()) return;
  for (int k = 1; k <= fish::Fish_Count; ++k) {
    if (fish::Treated(k) || !Fish_Buttons[k - 1]->bounds().contains(p)) continue;
    // Set before the chain starts, because the treatment scene looks its fish up by this number
    // while it is initialised.
    Fish_No_In_Treatment = k;
    shell::Play_Effect("Tap.mp3");
    fish::Chain_To(*this, &Fish_Treatment_View::createScene);
    return;
  }
  if (Back_Button->bounds().contains(p)) {
    shell::Play_Effect("Tap.mp3");
    fish::Chain_To(*this, &Fish_Care_LevelScreen_View::createScene);
  }
}
