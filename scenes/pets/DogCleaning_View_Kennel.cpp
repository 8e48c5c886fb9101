// The kennel repair in its pop-in close-up: the pry tool levers off three old planks, new ones
// slide in, and the hammer drives six nails (steps 14 and 15).
#include <memory>
#include <string>
#include <vector>

#include "scenes/pets/DogCleaning_View.h"

using eng::Point;

namespace {

using Dog = DogCleaning_View;

const Design_Point kOldPlanksAt[3] = {{549, 304}, {481, 463}, {460, 598}};
const char* const kNewPlanks[3] = {"Tidora_dog_HomeCreate_NEW_Patiyu_Bottom.png",
                                   "Tidora_dog_HomeCreate_NEW_Patiyu_Middle.png",
                                   "Tidora_dog_HomeCreate_NEW_Patiyu_Top.png"};
const Design_Point kPrySpots[3] = {{933, 330}, {901, 472}, {877, 590}};
const Design_Point kNailsAt[Dog::Nail_Count] = {{408, 349}, {793, 320}, {328, 520},
                                                {741, 469}, {293, 688}, {711, 586}};
const Design_Point kHammerSpots[Dog::Nail_Count] = {{553, 385}, {933, 360}, {473, 562},
                                                    {883, 514}, {437, 733}, {852, 628}};
constexpr Design_Point kToolsParked{866, -500};
constexpr Design_Point kToolRest{900, 400};
// The pry tool stands right of and below the finger; the probe that finds a plank is the
// finger sprite 200 below the finger, so the player holds the finger above the plank.
constexpr Point kPryFromFinger{100, -80};
constexpr Point kProbeFromFinger{0, -200};

const char* const kPryFrame = "Tidora_dog_HomeCreate_Khipo_animeshon_%d.png";
const char* const kHammerFrame = "Tidora_dog_HomeCreate_Hatodi_animeshon_%d.png";

// Levering: the first two frames rock four times, then the plank comes off; it ends as it began.
std::shared_ptr<eng::Flipbook> Pry_Frames() {
  std::vector<std::string> frames;
  for (int k : {1, 2, 1, 2, 1, 2, 3, 4, 5, 1}) frames.push_back(Dog::Picture(kPryFrame, k));
  return eng::Flipbook::make(std::move(frames), 0.3f);
}

// The kennel's builder hand stands below the top plank and bobs above it; later hints show at
// once and do the same at the next plank.
constexpr HintMotion kBuiltHint{.start = {0, -100},
                                .first = {0, 100},
                                .second = {0, 50},
                                .stop_first = false,
                                .reveal = HintMotion::Reveal::Never};
constexpr HintMotion kPlankHint{.start = {0, -100}, .first = {0, 100}, .second = {0, 50}};

}  // namespace

void DogCleaning_View::Create_HomeCreate(float) {
  Stage = Pry_Planks;
  // It settles at the mean design scale, so its own points differ from the scene's in a window
  // that is not 1024 x 768: the pry's moves convert the touch into it.
  if (!Repair.Build(*this, 510, "Tidora_dog_Tidora_dog_HomeCreate_PopUp.png",
                    shell::Mean_Scale())) {
    return;
  }
  Old_Planks.push_back(Repair.Add("Tidora_dog_HomeCreate_OLD_Patiyu_Bottom.png", kOldPlanksAt[0]));
  Old_Planks.push_back(Repair.Add("Tidora_dog_HomeCreate_OLD_Patiyu_Middle.png", kOldPlanksAt[1]));
  Old_Planks.push_back(Repair.Add("Tidora_dog_HomeCreate_OLD_Patiyu_Top.png", kOldPlanksAt[2]));
  for (const Design_Point& at : kNailsAt) {
    eng::Sprite* nail = Repair.Add("Tidora_dog_Tidora_dog_HomeCreate_Khilo_1.png", at);
    nail->setAlpha(0);
    Nails.push_back(nail);
  }
  Hammer = Repair.Add(Picture(kHammerFrame, 1), kToolsParked);
  Hammer->setPivot({0.6f, 0.2f});  // held by the handle, the head up and left
  Pry_Tool = Repair.Add(Picture(kPryFrame, 1), kToolsParked);
  Move(Pry_Tool, eng::inOrder(eng::pauseFor(1.0f),
                              eng::backInOut(eng::glideTo(0.5f, shell::Design(kToolRest)))));
  Repair.Add_Hint({460, 498});
  Repair.Hint_At(Old_Planks[2]->position(), kBuiltHint);
}

// --- step 14: prying the old planks off ---

void DogCleaning_View::Pick_Pry(Point p) {
  if (Repair.Built()) Pick_Up(Pry_Tool, p, Hold_Pry_Tool, p + kPryFromFinger);
}

void DogCleaning_View::Pry_Move(Point p) {
  const Point q = Repair.To_Local(p);
  Pry_Tool->place(q + kPryFromFinger);
  Finger_Sprite->place(q + kProbeFromFinger);
  const eng::Box probe = Finger_Sprite->bounds();
  for (int k = 0; k < 3; ++k) {
    if (Old_Planks[k]->tag() == 1 && probe.overlaps(Old_Planks[k]->bounds())) {
      Pry_Plank(k);
      return;
    }
  }
}

void DogCleaning_View::Pry_Plank(int k) {
  eng::Sprite* plank = Old_Planks[k];
  const int pried = ++Pried_Count;
  Last_Pried_Plank = k + 1;
  Repair.Hint_Hide();
  Drag_Mode = Hold_Nothing;
  Pry_Tool->place(shell::Design(kPrySpots[k]));
  Pry_Tool->animate(eng::flipThrough(Pry_Frames()));
  plank->animate(eng::inOrder(eng::pauseFor(2.0f), eng::turnTo(0.3f, -20.0f),
                              eng::glideBy(0.5f, Point(0, 30)), eng::fadeDown(0.3f)));
  plank->setTag(2);
  Run_Chain({
      {2.0f, [] { shell::Play_Effect("axe.mp3"); }},
      {1.5f,
       [this, pried] {
         // After the first plank the tool waits at its pry spot; after the others it steps back.
         if (pried >= 2) Pry_Tool->place(shell::Design(950, 400));
         const int next = First_Ready(Old_Planks);
         if (next < 0) return;
         Drag_Mode = Hold_Pry_Tool;
         Repair.Hint_At(Old_Planks[next]->position(), kPlankHint);
       }},
  });
  if (pried == 3) Planks_Pried();
}

void DogCleaning_View::Planks_Pried() {
  Repair.Hint_Hide();
  Step_Burst();
  Leave(Pry_Tool, 4.0f);
  Run_Chain({
      {4.5f,
       [this] {
         // New planks come in where the old ones faded, one a second, and settle in place.
         for (int k = 0; k < 3; ++k) {
           Old_Planks[k]->setPicture(kNewPlanks[k]);
           Old_Planks[k]->animate(eng::inOrder(eng::pauseFor(static_cast<float>(k)),
                                               eng::turnTo(0.0f, 0.0f), eng::fadeUp(0.5f),
                                               eng::glideTo(0.5f, shell::Design(kOldPlanksAt[k]))));
         }
       }},
      {2.0f,
       [this] {
         Stage = Hammer_Nails;
         Move(Hammer, eng::inOrder(eng::pauseFor(1.0f),
                                   eng::backInOut(eng::glideTo(0.5f, shell::Design(kToolRest)))));
       }},
      {2.0f,
       [this] {
         // Each nail shows on its own after 0.5 to 2 s; they take the hammer before they show.
         for (eng::Sprite* nail : Nails) {
           const float wait = 0.5f + 1.5f * static_cast<float>(eng::random32() / 4294967295.0);
           nail->animate(eng::inOrder(eng::pauseFor(wait), eng::fadeUp(0.5f)));
         }
       }},
  });
}

// --- step 15: hammering the nails in ---

void DogCleaning_View::Pick_Hammer(Point p) {
  if (Repair.Built()) Pick_Up(Hammer, p, Hold_Hammer, p);
}

void DogCleaning_View::Hammer_Move(Point p) {
  Hammer->place(p);
  const eng::Box head = Hammer->bounds();
  int n = 0;
  while (n < Nail_Count && !(Nails[n]->tag() == 1 && head.overlaps(Nails[n]->bounds()))) ++n;
  if (n == Nail_Count) return;

  eng::Sprite* nail = Nails[n];
  Last_Hit_Nail = n + 1;
  nail->setTag(2);
  Drag_Mode = Hold_Nothing;
  Hammer->place(shell::Design(kHammerSpots[n]));
  std::vector<std::string> swing;
  for (int k = 1; k <= 5; ++k) swing.push_back(Picture(kHammerFrame, k));
  Hammer->animate(eng::repeatTimes(
      eng::inOrder(eng::pauseFor(0.5f), eng::flipThrough(eng::Flipbook::make(swing, 0.2f))), 2));
  Run_Chain({
      {1.5f,
       [this, nail] {
         shell::Play_Effect("hammer_1.mp3");
         nail->setPicture("Tidora_dog_Tidora_dog_HomeCreate_Khilo_2.png");
         Hammer->place(Hammer->position() + Point(0, -20));
       }},
      {1.5f,
       [this, nail] {
         shell::Play_Effect("hammer_1.mp3");
         nail->setPicture("Tidora_dog_Tidora_dog_HomeCreate_Khilo_3.png");
         nail->place(nail->position() + Point(-20, -40));
         Drag_Mode = Hold_Hammer;
         if (++Nailed_Count == Nail_Count) Nails_Driven();
       }},
  });
}

void DogCleaning_View::Nails_Driven() {
  Step_Burst();
  Repair.Close(1.5f, 0.3f);
  Planks[3]->setPicture("Tidora_dog_Home_Patiyu_4_Repair.png");
  Run_Later(2.0f, [this] { Paint_Arrival(); });
}
