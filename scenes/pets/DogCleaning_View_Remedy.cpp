// The dog's home remedy (steps 5 to 8: four timed taps in a cup) and its wound (steps 10 to 12:
// three tools rubbed on), each in a pop-in close-up.
#include <algorithm>

#include "scenes/pets/DogCleaning_View.h"

using eng::Point;

namespace {

using Dog = DogCleaning_View;

// The wound's tools 1 to 3: the stage that takes each, what the finger then holds, and the sound
// of its work.
struct Wound_Step {
  Dog::Stages stage;
  Dog::Drag_Modes hold;
  const char* work_sound;
};
const Wound_Step kWoundSteps[3] = {
    {Dog::Clean_Wound, Dog::Hold_Wound_Tool_1, "trimmer sound.mp3"},
    {Dog::Cream_Wound, Dog::Hold_Wound_Tool_2, "Rubbing.mp3"},
    {Dog::Heal_Wound, Dog::Hold_Wound_Tool_3, "spray.mp3"},
};

// The pop-up hands are not turned: they bob above their target. A builder's hand stands there
// already shown; later hints glide the hidden hand over and show it on the way back down.
constexpr HintMotion kBuiltHint{.start = {0, 100},
                                .first = {0, 100},
                                .second = {0, 50},
                                .stop_first = false,
                                .reveal = HintMotion::Reveal::Never};
constexpr HintMotion kGlideHint{.first = {0, 100},
                                .second = {0, 50},
                                .stop_first = false,
                                .place_first = false,
                                .reveal = HintMotion::Reveal::Between_Moves};

// Set at once, as an action: a fill still growing from an earlier step started before it, so
// this one wins the frame.
void Fill_Cup(eng::Sprite* fill) {
  fill->animate(eng::growTo(0.0f, 1.0f));
}

}  // namespace

// --- the home remedy ---

void DogCleaning_View::Create_DogMedicine(float) {
  if (!Remedy.Build(*this, 500, "Tidora_dog_DogMedicine_Pupup.png")) return;
  Honey_Bottle = Remedy.Add("Tidora_dog_DogMedicine_Pupup_HoneyBottle.png", {186, 428});
  Aloe = Remedy.Add("Tidora_dog_DogMedicine_Pupup_Alovira.png", {336, 313});
  Lemon = Remedy.Add("Tidora_dog_DogMedicine_Numbu.png", {462, 277});  // never used
  Cup = Remedy.Add("Tidora_dog_DogMedicine_Pupup_Cup.png", {632, 329});
  Spoon = Remedy.Add("Tidora_dog_DogMedicine_Pupup_Spoon.png", {689, 224});
  Cut_Aloe = Remedy.Add("Tidora_dog_DogMedicine_Pupup_Alovira_Cut.png", {270, 268});
  Cut_Aloe->setTag(-1);
  Cup_Fill = Remedy.Add("Tidora_dog_DogMedicine_Cup_Fill.png", {628, 344});
  Cup_Fill->setScale(0.0f);
  Honey_Stick = Remedy.Add("Tidora_dog_DogMedicine_Pupup_HoneyStick.png", {727, 636});
  Honey_Stick->setShown(false);
  Honey_Drip = Remedy.Add("Tidora_dog_DogMedicine_Pupup_HoneyStick_Liquid.png", {638, 617});
  Honey_Drip->setPivot({0.5f, 1.0f});  // grows down from the stick
  Honey_Drip->setScale(0.0f);
  // Over the cup, its fill and whatever falls in.
  Cup_Rim = Remedy.Add("Tidora_dog_DogMedicine_Pupup_Cup_Upper.png", {630, 325}, 2);
  Cotton_Stick = Remedy.Add("Tidora_dog_DogMedicine_Pupup_CottonStick.png", {816, 211});
  Remedy.Add_Hint({336, 413}, 500);
  Remedy.Hint_At(Aloe->position(), kBuiltHint);
}

void DogCleaning_View::Tap_Remedy_Item(eng::Sprite* item, void (DogCleaning_View::*run)(),
                                       Point p) {
  if (!Remedy_Open || item == nullptr || item->tag() != 1 || !PopCloseUp::Hit(item, p)) return;
  Take(item);
  item->setTag(2);
  Remedy.Hint_Hide();
  (this->*run)();
}

void DogCleaning_View::Cut_Aloe_Vera() {
  Aloe->place(shell::Design(703, 530));
  Cut_Aloe->place(shell::Design(637, 485));
  Spoon->place(shell::Design(786, 480));
  // The spoon cuts; the cut piece drops into the cup; both go back.
  Move(Spoon, eng::inOrder(eng::glideBy(1.0f, Point(-50, 0)), eng::pauseFor(0.5f),
                           eng::glideTo(0.5f, shell::Design(689, 224))));
  Move(Cut_Aloe, eng::inOrder(eng::pauseFor(1.0f), eng::glideTo(0.5f, shell::Design(636, 306))));
  Move(Aloe, eng::inOrder(eng::pauseFor(1.5f), eng::glideTo(0.5f, shell::Design(336, 313))));
  Run_Later(2.0f, [this] {
    Stage = Tap_Honey;
    Remedy.Hint_At(Honey_Bottle->position(), kGlideHint);
  });
}

void DogCleaning_View::Pour_Honey() {
  Honey_Stick->setShown(true);
  const Point up(0, 15);
  const Point down(0, -15);
  Move(Honey_Stick, eng::inOrder(eng::glideBy(0.2f, up), eng::glideBy(0.2f, down),
                                 eng::glideBy(0.2f, up), eng::glideBy(0.2f, down)));
  Honey_Drip->animate(eng::inOrder(eng::pauseFor(1.0f), eng::growTo(1.0f, 1.0f)));
  Run_Chain({
      {2.0f,
       [this] {
         Honey_Stick->animate(eng::fadeDown(0.5f));
         // The drip sinks into the cup from its lower end, and the cup fills.
         Honey_Drip->setPivot({0.5f, 0.0f});
         Honey_Drip->place(shell::Design(638, 295));
         Honey_Drip->animate(eng::growTo(1.0f, 0.0f));
         Cup_Fill->animate(eng::inOrder(eng::pauseFor(1.2f), eng::growTo(0.5f, 1.0f)));
       }},
      {1.0f,
       [this] {
         Stage = Tap_Spoon;
         Remedy.Hint_At(Spoon->position(), kGlideHint);
       }},
  });
}

void DogCleaning_View::Stir() {
  Fill_Cup(Cup_Fill);
  Spoon->setAngle(-45.0f);
  Spoon->place(shell::Design(742, 452));
  auto to = [](float x, float y) { return eng::glideTo(0.5f, shell::Design(x, y)); };
  Move(Spoon,
       eng::repeatTimes(eng::inOrder(to(704, 359), to(603, 395), to(660, 397), to(722, 397)), 3));
  Run_Later(6.0f, [this] {
    Stage = Tap_Cotton;
    Spoon->setAngle(0.0f);
    // A move of its own, so the stir's last step cannot put it back in the cup.
    Move(Spoon, eng::glideTo(0.0f, shell::Design(689, 224)));
    Remedy.Hint_At(Cotton_Stick->position(), kGlideHint);
  });
}

void DogCleaning_View::Dip_Cotton() {
  Fill_Cup(Cup_Fill);
  Cotton_Stick->setPicture("Tidora_dog_DogMedicine_Pupup_CottonStick_Use.png");
  Cotton_Stick->place(shell::Design(688, 372));
  Run_Chain({
      {1.5f,
       [this] {
         Step_Burst();
         Stage = Tap_Dog;
         Remedy.Close(0.0f, 0.3f);
       }},
      {0.5f, [this] { Hint_At(Body, Short_Side_Hint); }},
  });
}

// --- the wound ---

void DogCleaning_View::Create_DogInjury(float) {
  Stage = Clean_Wound;
  if (!Wound.Build(*this, 510, "Tidora_dog_DogInjury_Popup.png")) return;
  Injury = Wound.Add("Tidora_dog_DogInjury_Injury.png", {511, 430});
  Wound_Dirt = Wound.Add("Tidora_dog_DogInjury_Dust.png", {507, 426});
  Cream = Wound.Add("Tidora_dog_DogInjury_item_Medicine.png", {517, 437});
  Cream->setAlpha(0);
  New_Skin = Wound.Add("Tidora_dog_DogInjury_DoneSkin.png", {511, 430});
  New_Skin->setAlpha(0);
  for (int k = 1; k <= 3; ++k) {
    Wound_Tools.push_back(Wound.Add(Picture("Tidora_dog_DogInjury_Tool_%d.png", k), {900, -500}));
  }
  Move(Wound_Tools[0], eng::inOrder(eng::pauseFor(1.5f),
                                    eng::backOut(eng::glideTo(0.5f, shell::Design(891, 257)))));
  // Over the panel until the first tool is taken.
  Wound.Add_Hint({512, 530});
  Wound.Hint_At(Wound.Panel_Picture()->position(), kBuiltHint);
}

void DogCleaning_View::Pick_Wound_Tool(int k, Point p) {
  if (!Wound.Built()) return;
  eng::Sprite* tool = Wound_Tools[k - 1];
  if (!Pick_Up(tool, p, kWoundSteps[k - 1].hold, p)) return;
  Wound.Hint_Hide();
  if (k >= 2) tool->setPicture(Picture("Tidora_dog_DogInjury_Tool_%d_USE.png", k));
  if (k == 3) tool->setAngle(-45.0f);
}

void DogCleaning_View::Wound_Move(int k, Point p) {
  // The finger, five times its size, is the tool's working end.
  Finger_Sprite->setScale(5.0f);
  Wound_Tools[k - 1]->place(p);
  eng::Sprite* target = k == 1 ? Wound_Dirt : k == 2 ? Cream : New_Skin;
  if (target->tag() != 1 || !Finger_Sprite->bounds().overlaps(target->bounds())) return;
  const bool cleaning = k == 1;
  if (cleaning ? target->alpha() <= Faded_Out : target->alpha() >= Faded_In) {
    Work_Sound_Stop();
    target->setAlpha(cleaning ? 0 : 255);
    target->setTag(2);
    if (k == 3) {
      Injury->setAlpha(0);
      Cream->setAlpha(0);
    }
    Wound_Step_End(k);
    return;
  }
  Shift_Alpha(target, cleaning ? -Opacity_Step : Opacity_Step);
  if (k == 3) {
    // The wound and its cream fade under the new skin, the cream just ahead of the wound.
    Shift_Alpha(Injury, -Opacity_Step);
    Cream->setAlpha(std::clamp(Injury->alpha() - 2, 0, 255));
  }
  Work_Sound_Start(kWoundSteps[k - 1].work_sound);
}

void DogCleaning_View::Wound_Step_End(int k) {
  Step_Burst();
  // It leaves at its own height after 1 s, and the next step is armed 2.5 s after this end.
  Leave(Wound_Tools[k - 1], 1.0f);
  Run_Later(2.5f, [this, k] {
    if (k < 3) {
      Stage = kWoundSteps[k].stage;
      Move(Wound_Tools[k], eng::inOrder(eng::pauseFor(0.0f), eng::backInOut(eng::glideTo(
                                                                 0.5f, shell::Design(897, 241)))));
      return;
    }
    Stage = Tap_Kennel;
    Wound.Close(0.0f, 0.5f);
    Hint_Later(1.0f, Planks[0], Short_Side_Hint);
  });
}
