/*
 * Runs a chain of touch steps that wash a dog and repair its kennel, steered by two values: Stage
 * picks what a new touch may take, Drag_Mode what a moving finger does. The move handlers here
 * change the alpha of the sprites they touch a little per move and count the finished ones. The
 * last one ends the step: dragging stops, a burst plays, the tool leaves and, for the washing
 * tools, a delayed callback sets the next Stage. Sprite tags record progress, so finished pieces
 * are passed over.
 */
#include "scenes/pets/DogCleaning_View.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "app/Globals.h"

using eng::Point;

Setting_Playarea* Setting_DogCleaning_View = nullptr;

namespace {

using Dog = DogCleaning_View;

// Twelve fires. The step ends when Fires_Out equals Fire_Count, which is not set from this list as
// Bubble_Count is from its own, so a changed list needs a matching count.
const std::vector<Design_Point> kFiresAt = {{457, 608}, {224, 551}, {178, 413}, {38, 497},
                                            {301, 316}, {867, 572}, {754, 570}, {825, 512},
                                            {656, 616}, {573, 444}, {889, 466}, {764, 468}};
const std::vector<Design_Point> kBubblesAt = {
    {524, 672}, {511, 580}, {516, 450}, {463, 376}, {395, 330}, {331, 316}, {385, 250}, {138, 270},
    {206, 293}, {257, 322}, {107, 347}, {118, 421}, {61, 456},  {23, 520},  {176, 365}, {157, 472},
    {222, 409}, {228, 461}, {289, 395}, {247, 593}, {285, 521}, {316, 581}, {397, 584}, {457, 606},
    {297, 445}, {345, 395}, {350, 436}, {445, 554}, {572, 526}, {316, 542}};
// Plank k is entry k - 1. Create_House reads Plank_Count entries unchecked, so the list must be at
// least that long.
const std::vector<Design_Point> kPlanksAt = {
    {769, 425}, {698, 580}, {770, 455}, {826, 595}, {640, 502}};

constexpr Design_Point kToolRest{737, 370};  // where the hose tools and the towel come to
constexpr Design_Point kSoapRest{668, 307};
constexpr Point kToolsParked{804, -1500};  // raw: below the window
constexpr Point kPipeWaterAt{512, 512};    // raw
// Where the hose and its water stand from the finger (raw).
constexpr Point kHoseFromFinger{100, 30};
constexpr Point kWaterFromFinger{-170, -60};
constexpr float kOffRightX = 2500;  // design x a leaving tool goes to

// The paint pieces wait below the window under their place (900, 200).
Point Paint_Parked() {
  // Only the place is scaled; the drop of 800 is raw. With both factors at 1 the pieces wait at
  // (900, -600).
  return {900 * shell::Fx(), 200 * shell::Fy() - 800};
}

}  // namespace

DogCleaning_View::DogCleaning_View()
    : PlayScene(Look{.background = "Tidora_dog_bg.jpg",
                     .panel_global = &Setting_DogCleaning_View,
                     .hint_rotation = -90.0f},
                "DogCleaning_View") {}

void DogCleaning_View::Init_Values() {
  // Hold_Nothing_Yet has no row in the Touch_Moved table, so no tool follows the finger before the
  // first pick.
  Stage = Hose_Fires;
  Drag_Mode = Hold_Nothing_Yet;
}

void DogCleaning_View::Build() {
  Create_DOG(0);
  Create_House(0);
  Create_Tool_Panel(0);
  // The hose tool has arrived by then: it pauses 1.5 s and glides for 0.5 s, so it rests from 2.0
  // s on.
  Run_Later(2.5f, [this] {
    // Changed on a copy, so the later hints still get Side_Hint as it is.
    HintMotion first = Side_Hint;
    first.stop_first = false;
    Hint_At(Water_Tool, first);
  });
}

// --- building ---

void DogCleaning_View::Create_DOG(float) {
  // Drawn shrunk about the window's middle and shifted left; its children keep their layout.
  Dog_Layer = Add_Sheet(this, {-70, 0}, 100);
  eng::Node* dog = Layer_Or_Scene(Dog_Layer);
  auto part = [this, dog](const char* picture, Design_Point at) {
    return Add_Sprite(dog, picture, at);
  };
  part("Tidora_dog_Puch.png", {75, 515});
  Body = part("Tidora_dog_Body.png", {268, 347});
  part("Tidora_dog_Face.png", {360, 564});
  part("Tidora_dog_Lips.png", {425, 445});
  part("Tidora_dog_Jibh.png", {439, 412});
  part("Tidora_dog_Eyes.png", {421, 545});
  part("Tidora_dog_Nose.png", {433, 484});
  Dust = part("Tidora_dog_Dust.png", {261, 445});
  // Starts invisible. Fires_Out_End fades it in, and the towel later takes it away together with
  // Dust.
  Body_Water = Add_Sprite(dog, "Tidora_dog_BodyWater.png", {269, 440}, 0, 1);
  Body_Water->setAlpha(0);
  // Taken from the list, because Soaped_End waits for exactly this many soaped bubbles.
  Bubble_Count = static_cast<int>(kBubblesAt.size());
  for (const Design_Point& at : kBubblesAt) {
    // The tag tells how far a bubble is: 1 waits for soap, 2 is soaped, 3 is rinsed off.
    eng::Sprite* bubble = Add_Sprite(dog, "Tidora_WaterBubble.png", at, 150, 1);
    bubble->setScale(0.7f * shell::Fx(), 0.7f * shell::Fy());
    bubble->setAlpha(0);
    // The pulse runs from the start, even while the bubble is at alpha 0, so soaping only has to
    // raise the alpha.
    bubble->animate(
        eng::loopForever(eng::inOrder(eng::growTo(0.5f, 0.8f), eng::growTo(0.5f, 1.0f))));
    Bubbles.push_back(bubble);
  }
}

void DogCleaning_View::Create_House(float) {
  Kennel_Layer = Add_Sheet(this, {50, 0}, 100);
  eng::Node* kennel = Layer_Or_Scene(Kennel_Layer);
  for (int k = 1; k <= Plank_Count; ++k) {
    const Design_Point at = kPlanksAt[k - 1];
    Planks.push_back(Add_Sprite(kennel, Picture("Tidora_dog_Home_Patiyu_%d.png", k), at, 0, 1));
    // Planks 2 to 4 get painted: each has its overlay drawn right over it.
    if (k >= 2 && k <= 4) {
      // Overlays go in from plank 2 on, so plank k has its overlay at index k - 2: plank 2 at 0,
      // plank 4 at 2. Paint_Move counts on this.
      eng::Sprite* paint =
          Add_Sprite(kennel, Picture("Tidora_dog_Home_Patiyu_Color_%d.png", k), at);
      paint->setAlpha(0);
      Paint_Overlays.push_back(paint);
    }
  }
  // Depth 10 keeps the water over the planks, which are at depth 0.
  Kennel_Water = Add_Sprite(kennel, "Tidora_dog_Home_BodyWater.png", {718, 434}, 10);
  Kennel_Water->setAlpha(0);
}

void DogCleaning_View::Create_Tool_Panel(float) {
  auto parked_tool = [this](int k) {
    eng::Sprite* tool = Add_Sprite(this, Picture("Tidora_dog_Tool_%d.png", k), {0, 0}, 150);
    // Placed in a second step because the parking spot is raw, while Add_Sprite is given design
    // points.
    tool->place(kToolsParked);
    return tool;
  };
  Water_Tool = parked_tool(1);
  Soap_Tool = parked_tool(2);
  Rinse_Tool = parked_tool(3);
  Towel = parked_tool(4);
  // Unlike the parked tools, these pieces get tag 1; Pick_Up refuses the brush without it.
  auto paint_piece = [this](const char* picture, int z) {
    eng::Sprite* piece = Add_Sprite(this, picture, {0, 0}, z, 1);
    piece->place(Paint_Parked());
    return piece;
  };
  Paint_Can_Back = paint_piece("Tidora_dog_home_Color_Tool_Back.png", 130);
  Paint_Can = paint_piece("Tidora_dog_home_Color_Tool.png", 150);
  Paint_Brush = paint_piece("Tidora_dog_home_Color_Tool_USE.png", 150);
  for (const Design_Point& at : kFiresAt) {
    // Tag 1 is a burning fire, tag 2 one that is out. Depth 120 keeps the fires under the hose and
    // its water at 150.
    eng::Sprite* fire = Add_Sprite(this, "Tidora_dog_Fire.png", at, 120, 1);
    fire->setScale(0.7f * shell::Fx(), 0.7f * shell::Fy());
    fire->setPivot({0.5f, 0.0f});  // flickers up from its base
    fire->animate(eng::loopForever(eng::inOrder(eng::growTo(0.2f, 0.5f), eng::growTo(0.2f, 0.7f))));
    Fires.push_back(fire);
  }
  // One water sprite serves both hoses. It leaves with the first, and Pick_Hose brings it back for
  // the second.
  Pipe_Water = Add_Sprite(this, "Tidora_dog_PipeWater.png", {0, 0}, 150);
  Pipe_Water->setScale(0.7f * shell::Fx(), 0.7f * shell::Fy());
  Pipe_Water->place(kPipeWaterAt);

  // With the pivot on the top edge, the tool hangs down from the point where it is placed.
  Water_Tool->setPivot({0.5f, 1.0f});
  Move(Water_Tool, eng::inOrder(eng::pauseFor(1.5f),
                                eng::backOut(eng::glideTo(0.5f, shell::Design(kToolRest)))));
}

// --- touches ---

void DogCleaning_View::Touch_Began(Point p, eng::Finger*) {
  // The table is static and outlives a single scene, so its rows capture nothing and reach the
  // current scene through s.
  static const Touch_Row<Dog> kRows[] = {
      {Hose_Fires,
       [](Dog& s, Point p) { s.Pick_Hose(s.Water_Tool, Hose_Fires, Hold_Water_Tool, p); }},
      {Soap_Dog, [](Dog& s, Point p) { s.Pick_Soap(p); }},
      {Rinse_Dog,
       [](Dog& s, Point p) { s.Pick_Hose(s.Rinse_Tool, Rinse_Dog, Hold_Rinse_Tool, p); }},
      {Dry_Off, [](Dog& s, Point p) { s.Pick_Towel(p); }},
      {Tap_Aloe, [](Dog& s, Point p) { s.Tap_Remedy_Item(s.Aloe, &Dog::Cut_Aloe_Vera, p); }},
      {Tap_Honey, [](Dog& s, Point p) { s.Tap_Remedy_Item(s.Honey_Bottle, &Dog::Pour_Honey, p); }},
      {Tap_Spoon, [](Dog& s, Point p) { s.Tap_Remedy_Item(s.Spoon, &Dog::Stir, p); }},
      {Tap_Cotton, [](Dog& s, Point p) { s.Tap_Remedy_Item(s.Cotton_Stick, &Dog::Dip_Cotton, p); }},
      {Tap_Dog, [](Dog& s, Point p) { s.Tap_Body(p); }},
      {Clean_Wound, [](Dog& s, Point p) { s.Pick_Wound_Tool(1, p); }},
      {Cream_Wound, [](Dog& s, Point p) { s.Pick_Wound_Tool(2, p); }},
      {Heal_Wound, [](Dog& s, Point p) { s.Pick_Wound_Tool(3, p); }},
      {Tap_Kennel, [](Dog& s, Point p) { s.Tap_House(p); }},
      {Pry_Planks, [](Dog& s, Point p) { s.Pick_Pry(p); }},
      {Hammer_Nails, [](Dog& s, Point p) { s.Pick_Hammer(p); }},
      {Paint_Planks, [](Dog& s, Point p) { s.Pick_Brush(p); }},
  };
  Dispatch(kRows, Stage, *this, p);
}

void DogCleaning_View::Touch_Moved(Point p, eng::Finger*) {
  static const Touch_Row<Dog> kRows[] = {
      {Hold_Water_Tool, [](Dog& s, Point p) { s.Hose_Fires_Move(p); }},
      {Hold_Soap_Tool, [](Dog& s, Point p) { s.Soap_Move(p); }},
      {Hold_Rinse_Tool, [](Dog& s, Point p) { s.Rinse_Move(p); }},
      {Hold_Towel, [](Dog& s, Point p) { s.Towel_Move(p); }},
      {Hold_Wound_Tool_1, [](Dog& s, Point p) { s.Wound_Move(1, p); }},
      {Hold_Wound_Tool_2, [](Dog& s, Point p) { s.Wound_Move(2, p); }},
      {Hold_Wound_Tool_3, [](Dog& s, Point p) { s.Wound_Move(3, p); }},
      {Hold_Pry_Tool, [](Dog& s, Point p) { s.Pry_Move(p); }},
      {Hold_Hammer, [](Dog& s, Point p) { s.Hammer_Move(p); }},
      {Hold_Brush, [](Dog& s, Point p) { s.Paint_Move(p); }},
  };
  // This must come before the dispatch: the soap and the towel test the finger sprite's bounds,
  // not those of the tool.
  Finger_Sprite->place(p);
  Dispatch(kRows, Drag_Mode, *this, p);
}

// Gives the parent for a group of parts. A real layer is also shrunk to 0.8 here; without one the
// parts go straight on the scene at full size.
eng::Node* DogCleaning_View::Layer_Or_Scene(eng::ColourPane* layer) {
  if (layer == nullptr) return this;
  layer->setScale(0.8f);
  return layer;
}

void DogCleaning_View::Hint_Away() {
  Hint_Hand->stopActions();
  Hint_Hand->setShown(false);
}

// The clamp keeps alpha in 0 to 255 whatever the step: 250 raised by 10 gives 255, and 4 lowered
// by 10 gives 0.
void DogCleaning_View::Shift_Alpha(eng::Node* node, int by) {
  node->setAlpha(std::clamp(node->alpha() + by, 0, 255));
}

// Stopping the actions matters when a tool is caught while still sliding in; otherwise the glide
// would pull it away from the finger.
void DogCleaning_View::Take(eng::Sprite* thing) {
  shell::Play_Effect("Tap.mp3");
  thing->stopActions();
}

// Also ends the drag: Hold_Nothing matches no move row, so the finger cannot hold back a tool that
// is about to leave. The loop in Paint_Move watches for this change too.
void DogCleaning_View::Step_Burst() {
  Drag_Mode = Hold_Nothing;
  Burst_Point = Point(Window_Size.width / 2, Window_Size.height / 2);
  partice();
}

// Ends a step once and returns false on a repeat. Stage keeps its old value until arm runs, so
// during that wait it is Step_Ended that stops Take_Step_Tool from handing out the tool again.
bool DogCleaning_View::End_Tool_Step(int step, eng::Sprite* tool, float arm_after,
                                     std::function<void()> arm) {
  if (Step_Ended[step]) return false;
  Step_Ended[step] = true;
  Work_Sound_Stop();
  Step_Burst();
  Leave(tool, 1.0f);
  // The water has to follow its hose off the screen with the same delay.
  if (tool == Water_Tool || tool == Rinse_Tool) Leave(Pipe_Water, 1.0f);
  Run_Later(arm_after, std::move(arm));
  return true;
}

// Takes a tool once: it must exist and carry tag 1, and it gets tag 2 here. The touch is tested at
// p, but the tool is put at the separate point, so a caller can hold it off the finger.
bool DogCleaning_View::Pick_Up(eng::Sprite* tool, Point p, int hold, Point at) {
  if (tool == nullptr || tool->tag() != 1 || !tool->bounds().contains(p)) return false;
  Take(tool);
  tool->setTag(2);
  Drag_Mode = hold;
  tool->place(at);
  return true;
}

// The height is read at the call, before the pause. The whole exit lasts the delay plus 0.5 s.
void DogCleaning_View::Leave(eng::Sprite* sprite, float delay) {
  const Point off_right(kOffRightX * shell::Fx(), sprite->y());
  Move(sprite, eng::inOrder(eng::pauseFor(delay), eng::backInOut(eng::glideTo(0.5f, off_right))));
}

// --- steps 1 and 3: the hose on the fires, then on the soap ---

bool DogCleaning_View::Take_Step_Tool(eng::Sprite* tool, int step, int hold, Point p) {
  // No tag is checked or changed, so a step tool can be taken again and again until its step ends.
  // An open remedy blocks it altogether.
  if (Remedy_Open || Step_Ended[step] || !tool->bounds().contains(p)) return false;
  Take(tool);
  Drag_Mode = hold;
  Hint_Later(0.5f, Body, Side_Hint);
  return true;
}

void DogCleaning_View::Pick_Hose(eng::Sprite* tool, int step, int hold, Point p) {
  if (!Take_Step_Tool(tool, step, hold, p)) return;
  // A glide left over from Leave would drag the water away from the place it gets next.
  Pipe_Water->stopActions();
  Place_Hose(tool, p);
  // In the fire step the hint stays until the water first meets a burning fire.
  if (step == Rinse_Dog) Hint_Hide();
}

// Keeps tool and water at fixed distances from the finger: a finger at (600, 300) puts the tool at
// (700, 330) and the water at (430, 240).
void DogCleaning_View::Place_Hose(eng::Sprite* tool, Point p) {
  tool->place(p + kHoseFromFinger);
  Pipe_Water->place(p + kWaterFromFinger);
}

// Works only while the finger moves: each move takes one Opacity_Step from every burning fire the
// water meets. A fire at or below Faded_Out goes out on the next move that touches it, so it is
// counted once.
void DogCleaning_View::Hose_Fires_Move(Point p) {
  Place_Hose(Water_Tool, p);
  const eng::Box water = Pipe_Water->bounds();
  for (eng::Sprite* fire : Fires) {
    if (fire->tag() != 1 || !water.overlaps(fire->bounds())) continue;
    Hint_Hide();
    if (fire->alpha() > Faded_Out) {
      Shift_Alpha(fire, -Opacity_Step);
      Work_Sound_Start("shower_playing.mp3");
      continue;
    }
    fire->setTag(2);
    // Ends the endless flicker, which would otherwise go on unseen.
    fire->stopActions();
    fire->setAlpha(0);
    if (++Fires_Out == Fire_Count) Fires_Out_End();
  }
}

void DogCleaning_View::Fires_Out_End() {
  // The soap arrives 3.5 s after the last fire: 1.5 s until this callback, a 1.5 s pause and a 0.5
  // s glide. Its hint follows at 3.8 s.
  const bool ended = End_Tool_Step(Hose_Fires, Water_Tool, 1.5f, [this] {
    Stage = Soap_Dog;
    Move(Soap_Tool, eng::inOrder(eng::pauseFor(1.5f),
                                 eng::backOut(eng::glideTo(0.5f, shell::Design(kSoapRest)))));
    Hint_Hide();
    Hint_Later(2.3f, Soap_Tool, Side_Hint);
  });
  // A repeated call must not start the water's fade again.
  if (!ended) return;
  // The fire is out and the dog and the kennel are wet.
  Body_Water->animate(eng::fadeUp(1.0f));
  Kennel_Water->animate(eng::fadeUp(1.0f));
}

// Takes off what the soap put on, counting Bubbles_Done back down from Bubble_Count, here 30, to
// 0. Only bubbles with tag 2 count, so each one lowers the number once.
void DogCleaning_View::Rinse_Move(Point p) {
  Place_Hose(Rinse_Tool, p);
  const eng::Box water = Pipe_Water->bounds();
  for (eng::Sprite* bubble : Bubbles) {
    if (bubble->tag() != 2 || !water.overlaps(bubble->bounds())) continue;
    if (bubble->alpha() > Faded_Out) {
      Hint_Hide();
      Shift_Alpha(bubble, -Opacity_Step);
      Work_Sound_Start("shower_playing.mp3");
      continue;
    }
    bubble->setAlpha(0);
    bubble->setTag(3);
    if (--Bubbles_Done == 0) Rinsed_End();
  }
}

void DogCleaning_View::Rinsed_End() {
  End_Tool_Step(Rinse_Dog, Rinse_Tool, 1.5f, [this] {
    Stage = Dry_Off;
    Move(Towel, eng::backOut(eng::glideTo(0.5f, shell::Design(kToolRest))));
    Hint_Later(1.0f, Towel, Side_Hint);
  });
}

// --- step 2: the soap ---

void DogCleaning_View::Pick_Soap(Point p) {
  // The picture changes only after a successful take; a touch beside the soap leaves it as it was.
  if (!Take_Step_Tool(Soap_Tool, Soap_Dog, Hold_Soap_Tool, p)) return;
  Soap_Tool->setPicture("Tidora_dog_Tool_2_Move.png");
  Soap_Tool->place(p);
  Hint_Hide();
}

// The reverse of Rinse_Move: alpha climbs to Faded_In, then the next touching move sets it to 255
// and tags the bubble 2, ready for rinsing.
void DogCleaning_View::Soap_Move(Point p) {
  // The finger, three times its size, is the sponge.
  Finger_Sprite->setScale(3.0f);
  Soap_Tool->place(p);
  // Read after the scaling, so the box has the enlarged size.
  const eng::Box sponge = Finger_Sprite->bounds();
  for (eng::Sprite* bubble : Bubbles) {
    if (bubble->tag() != 1 || !sponge.overlaps(bubble->bounds())) continue;
    Hint_Hide();
    if (bubble->alpha() < Faded_In) {
      Shift_Alpha(bubble, Opacity_Step);
      Work_Sound_Start("Bubble_playing.mp3");
      continue;
    }
    bubble->setAlpha(255);
    bubble->setTag(2);
    if (++Bubbles_Done == Bubble_Count) Soaped_End();
  }
}

void DogCleaning_View::Soaped_End() {
  End_Tool_Step(Soap_Dog, Soap_Tool, 1.5f, [this] {
    Stage = Rinse_Dog;
    // Needs the same top pivot as the first hose, because Place_Hose uses the same offsets for
    // both.
    Rinse_Tool->setPivot({0.5f, 1.0f});
    Move(Rinse_Tool, eng::backOut(eng::glideTo(0.5f, shell::Design(kToolRest))));
    Hint_Later(1.0f, Rinse_Tool, Side_Hint);
  });
}

// --- step 4: the towel on both waters ---

void DogCleaning_View::Pick_Towel(Point p) {
  if (Take_Step_Tool(Towel, Dry_Off, Hold_Towel, p)) Towel->place(p);
}

void DogCleaning_View::Towel_Move(Point p) {
  Finger_Sprite->setScale(3.0f);
  Towel->place(p);
  const eng::Box towel = Finger_Sprite->bounds();
  // The dog first: while the towel touches both, the kennel waits until the dog is dry.
  if (!Dog_Dried && towel.overlaps(Body_Water->bounds())) {
    if (Body_Water->alpha() <= Faded_Out) {
      Dog_Dried = true;
      Body_Water->setAlpha(0);
      // The dog counts as dry by its water's alpha alone; any Dust left at that moment is cleared
      // with it.
      Dust->setAlpha(0);
      Work_Sound_Stop();
    } else {
      Hint_Hide();
      Shift_Alpha(Body_Water, -Opacity_Step);
      Shift_Alpha(Dust, -Opacity_Step);
      Work_Sound_Start("towel_playing.mp3");
    }
  } else if (!Kennel_Dried && towel.overlaps(Kennel_Water->bounds())) {
    if (Kennel_Water->alpha() <= Faded_Out) {
      Kennel_Dried = true;
      Kennel_Water->setAlpha(0);
      Work_Sound_Stop();
    } else {
      Hint_Hide();
      Shift_Alpha(Kennel_Water, -Opacity_Step);
      Work_Sound_Start("towel_playing.mp3");
    }
  }
  // Tested after both branches, so the move that dries the second of the two also ends the step.
  if (Dog_Dried && Kennel_Dried) Dried_End();
}

void DogCleaning_View::Dried_End() {
  // The towel is gone after 1.5 s, a 1.0 s pause and a 0.5 s glide, which leaves one second before
  // the remedy opens.
  End_Tool_Step(Dry_Off, Towel, 2.5f, [this] {
    Stage = Tap_Aloe;
    Remedy_Open = true;
    Create_DogMedicine(0);
    Hint_Away();
  });
}

// --- steps 9 and 13: the taps that open the wound and the kennel close-ups ---

void DogCleaning_View::Tap_Body(Point p) {
  if (!Body->bounds().contains(p)) return;
  shell::Play_Effect("Tap.mp3");
  // The stage moves on at once, so a second tap on the dog cannot open the wound close-up again.
  Stage = Clean_Wound;
  Create_DogInjury(0);
  Hint_Away();
}

void DogCleaning_View::Tap_House(Point p) {
  // Planks 1 to 4 open the kennel; plank 5 does not.
  const bool on_kennel =
      std::any_of(Planks.begin(), Planks.begin() + 4,
                  [p](const eng::Sprite* plank) { return plank->bounds().contains(p); });
  // The search reads the first four planks without a size check, so Planks must hold at least four
  // by now.
  if (!on_kennel) return;
  shell::Play_Effect("Tap.mp3");
  Stage = Pry_Planks;
  Create_HomeCreate(0);
  Hint_Away();
}

// --- step 16: the paint brush ---

void DogCleaning_View::Paint_Arrival() {
  // All three pieces rise together for 1.0 s; the brush then lifts clear of the can by 1.5 s,
  // before the callback at 2.0 s changes its depth.
  const Point up = shell::Design(900, 200);
  Move(Paint_Can_Back, eng::glideTo(1.0f, up));
  Move(Paint_Can, eng::glideTo(1.0f, up));
  Move(Paint_Brush,
       eng::inOrder(eng::glideTo(1.0f, up), eng::glideTo(0.5f, shell::Design(900, 400))));
  Run_Later(2.0f, [this] {
    // The brush can be taken from here on, even in the middle of its dip; Take then cuts the rest
    // of the motion short.
    Stage = Paint_Planks;
    // Between the can's back and its front, so it shows dipped in the paint.
    Paint_Brush->setDepth(140);
    Move(Paint_Brush,
         eng::inOrder(eng::glideTo(0.5f, shell::Design(900, 300)), eng::turnTo(0.3f, -30.0f),
                      eng::turnTo(0.3f, 30.0f), eng::turnTo(0.3f, 0.0f),
                      eng::glideTo(0.3f, shell::Design(900, 500))));
    // The pause of 1.5 s outlasts the brush's way down and its three turns, 0.5 + 3 x 0.3 = 1.4 s,
    // so the can stands still while the brush is in it.
    for (eng::Sprite* piece : {Paint_Can_Back, Paint_Can}) {
      Move(piece,
           eng::inOrder(eng::pauseFor(1.5f), eng::backInOut(eng::glideTo(1.0f, Paint_Parked()))));
    }
    Hint_Later(2.0f, Planks[0], Short_Side_Hint);
  });
}

void DogCleaning_View::Pick_Brush(Point p) {
  Pick_Up(Paint_Brush, p, Hold_Brush, p);
}

// Cross-fades each touched plank into its painted overlay, with the plank's own alpha deciding
// when it is done. A plank must carry tag 1 to be painted and gets tag 2 afterwards.
void DogCleaning_View::Paint_Move(Point p) {
  Paint_Brush->place(p);
  const eng::Box brush = Paint_Brush->bounds();
  // Drag_Mode is checked on each round because Step_Burst clears it inside the loop once the last
  // plank is done. For k = 3 the pair is Planks[2] and Paint_Overlays[1].
  for (int k = 2; k <= 4 && Drag_Mode == Hold_Brush; ++k) {
    eng::Sprite* plank = Planks[k - 1];
    eng::Sprite* paint = Paint_Overlays[k - 2];
    if (plank->tag() != 1 || !brush.overlaps(plank->bounds())) continue;
    if (plank->alpha() > Faded_Out) {
      Hint_Hide();
      Shift_Alpha(plank, -Opacity_Step);
      Shift_Alpha(paint, Opacity_Step);
      Work_Sound_Start("Rubbing.mp3");
      continue;
    }
    plank->setAlpha(0);
    paint->setAlpha(255);
    plank->setTag(2);
    Work_Sound_Stop();
    // Three is the number of planks with an overlay, 2 to 4; the first two finished planks only
    // move the count on.
    if (++Painted_Count < 3) continue;
    Step_Burst();
    // The brush hangs still for 4 s, so Level_End is called before it starts to leave.
    Leave(Paint_Brush, 4.0f);
    Run_Later(1.0f, [this] { Level_End(); });
  }
}
