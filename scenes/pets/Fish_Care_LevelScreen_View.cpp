#include "scenes/pets/Fish_Care_LevelScreen_View.h"

#include "scenes/pets/FishChain.h"
#include "scenes/pets/Fish_Aquariam_View.h"
#include "scenes/pets/Fish_Treatment_LevelScreen_View.h"

using eng::Point;

namespace {

constexpr Design_Point kEntriesAt[] = {{278, 552}, {770, 552}, {512, 246}};
// The entries stand a little higher than their design points, in window units.
constexpr float kEntryLift = 20.0f;
constexpr Design_Point kBackAt{100, 266};
// The back button's pulse plays before the leaving overlay comes.
constexpr float kOverlayAfter = 0.5f;

}  // namespace

Fish_Care_LevelScreen_View::Fish_Care_LevelScreen_View()
    : PlayScene(fish::Menu_Look(), "Fish_Care_LevelScreen_View") {}

void Fish_Care_LevelScreen_View::Build() {
  for (int k = 1; k <= Entry_Count; ++k) {
    eng::Sprite* entry =
        Add_Sprite(this, Picture("Tidora_FishCare_Level_%d.png", k), kEntriesAt[k - 1]);
    entry->setY(entry->y() + kEntryLift);
    Entries.push_back(entry);
  }
  Back_Button = Add_Sprite(this, "Tidora_Setting_Previous-Button.png", kBackAt);
}

void Fish_Care_LevelScreen_View::Touch_Began(Point p, eng::Finger*) {
  if (Is_Leaving()) return;
  if (Back_Button->bounds().contains(p)) {
    shell::Play_Effect("Tap.mp3");
    const float m = shell::Mean_Scale();
    Back_Button->animate(eng::inOrder(eng::growTo(0.2f, 0.9f * m), eng::growTo(0.2f, m)));
    Leave_Level(kOverlayAfter);
    return;
  }
  for (int k = 1; k <= Entry_Count; ++k) {
    if (Entries[k - 1]->bounds().contains(p)) {
      Open_Entry(k);
      return;
    }
  }
}

void Fish_Care_LevelScreen_View::Open_Entry(int entry) {
  shell::Play_Effect("Tap.mp3");
  switch (entry) {
    case 1:
      fish::Chain_To(*this, &Fish_Aquariam_View::createScene);
      break;
    case 2:
      shell::Play_Effect("Tap.mp3");  // the fish menu's entry is greeted twice
      fish::Chain_To(*this, &Fish_Treatment_LevelScreen_View::createScene);
      break;
    case 3:
      // Bowl mode from now on, for the rest of the run.
      IS_Fish_Aquariam_Compete = true;
      fish::Chain_To(*this, &Fish_Aquariam_View::createScene);
      break;
    default:
      break;
  }
}
