/*
 * Plays an aquarium's cleaning as a fixed run of touch tasks: fish netted into a bowl, water
 * bailed, decorations moved out, sand dug, dust rubbed, then sand, decorations and water put back.
 * If the cleaned flag is already set, it opens on netting the fish back and dressing the
 * decorations instead. Touch_Began acts by Stage, and Take sets a Drag_Mode; Touch_Moved carries
 * the tool and, where it meets a hint hand, starts a timed chain that re-arms the tool or opens
 * the next task. A drop counts only when Drag_Mode and the tool's tag both match its row.
 */
#include "scenes/pets/Fish_Aquariam_View.h"

#include "app/Globals.h"
#include "scenes/home/DropTargets.h"
#include "scenes/pets/FishChain.h"
#include "scenes/pets/Fish_Care_LevelScreen_View.h"

using eng::Point;

Setting_Playarea* Setting_Fish_Aquariam_View = nullptr;

namespace {

// Pictures.
const char* const kTankWater = "Tidora_Fish_Auqariam_Tank_Water_In_Aquariam_%d.png";
const char* const kTankSand = "Tidora_Fish_Auqariam_Tank_Sand_In_Aquariam_%d.png";
const char* const kDecoration = "Tidora_Fish_Auqariam_Tank_Decoraion_In_Aquariam_%d.png";
// The first number is the decoration, the second its look, 1 to 4.
const char* const kDecorationLook = "Tidora_Fish_Auqariam_Tank_Decoraion_In_Aquariam_%d_%d.png";
const char* const kWaterBucket = "Tidora_FishCare_Water_Bucket_Tool_%d.png";
const char* const kSandBucket = "Tidora_FishCare_Sand_Bucket_Tool_%d.png";
const char* const kWaterTubEmpty = "Tidora_FishCare_Water_Bucket_Tool_USE_Empty.png";
const char* const kWaterTubFull = "Tidora_FishCare_Water_Bucket_Tool_USE_Full.png";
const char* const kSandTubEmpty = "Tidora_FishCare_Sand_Bucket_Tool_USE_EMPTY.png";
const char* const kSandTubFull = "Tidora_FishCare_Sand_Bucket_Tool_USE_FULL.png";
const char* const kNetEmpty = "Tidora_stand_Empty.png";
// The number is the fish's, 1 to 6, so it is one more than the fish's index in Tank_Fish or
// Bowl_Fish.
const char* const kNetWithFish = "Tidora_stand_%d.png";

// Design points. The tank's sprites stand 80 window units below theirs; a parked tool stands
// at design y -500, below the window.
constexpr float kTankLowered = 80.0f;
constexpr float kParkedY = -500.0f;
constexpr float kSunk = 500.0f;  // window units a decoration or a sunk tool goes down
// Index k belongs to decoration k + 1, here and in kStandSlot, so each has one home and one slot
// whatever order the player taps them in.
constexpr Design_Point kDecorationHome[] = {{544, 424}, {885, 416}, {767, 373},
                                            {397, 374}, {592, 372}, {673, 329}};
constexpr Design_Point kStandSlot[] = {{427, 168}, {512, 164}, {588, 188},
                                       {698, 187}, {692, 157}, {798, 186}};
constexpr Design_Point kSandSpot[] = {{811, 349}, {547, 348}, {372, 352}};  // by the sand counter
constexpr Design_Point kNetWaits{606, 229};
constexpr Design_Point kNetOverTank{597, 712};
constexpr Design_Point kTubRest{498, 182};
constexpr Design_Point kBucketRest{705, 184};
constexpr Design_Point kRemoverRest{624, 168};
constexpr Design_Point kButtonAt[] = {{448, 162}, {632, 162}, {788, 162}};
// The decoration each button dresses: button 1 decoration 2, button 2 decoration 4, ...
constexpr int kDressed[] = {2, 4, 5};
constexpr int kVariants = 4;

// Where a fish swims: to and fro between two x, at heights drawn below `top`.
struct Lane {
  float right = 0, left = 0;
  float top = 0, depth = 0;
  float seconds = 0;  // each crossing takes seconds + 0.5 u
};
constexpr Lane kTankLane{830, 420, 510, 170, 2.0f};
constexpr Lane kBowlLane{170, 90, 420, 70, 1.5f};

}  // namespace

// A tool taken at its stage: from then on it follows the finger, and a hint hand shows its drop.
struct Fish_Aquariam_View::Pick {
  Tool tool = Tool::Net;
  int drag_mode = 0;
  Aim aim = Aim::Tank;
  bool idle_stage = false;  // the stage is 100 while the tool is in use
};

// A drop of the held tool: its box meets the hand's (shown, where `shown` says so) while the
// tool has `tag`; the tool then gets `tag_after` and `dropped` starts the step's chain.
struct Fish_Aquariam_View::Drop_Row {
  int drag_mode = 0;
  Hand hand = Hand::Tank;
  bool shown = true;
  // Keeps two drops of one drag mode apart: under Drag_Sand_Back, tag 2 asks for the bucket and
  // tag 3 for the tank.
  int tag = 0;
  int tag_after = 0;
  void (Fish_Aquariam_View::*dropped)() = nullptr;
};

// A tub that scoops out of the tank into its bucket in three passes: bailing and digging.
struct Fish_Aquariam_View::Scoop {
  // Pointers to members, not to sprites: the table is shared by every view, so each use applies
  // them to its own `this`.
  eng::Sprite* Fish_Aquariam_View::*tub = nullptr;
  eng::Sprite* Fish_Aquariam_View::*bucket = nullptr;
  eng::Sprite* Fish_Aquariam_View::*tank_level = nullptr;
  // Starts its task at 1 and rises with each scoop, so it is both picture number and pass count:
  // it reads 4 after the third pass.
  int Fish_Aquariam_View::*counter = nullptr;
  const char* tub_full = nullptr;
  const char* tub_empty = nullptr;
  const char* tank_pattern = nullptr;
  const char* bucket_pattern = nullptr;
  const char* sound = nullptr;     // once as the tub fills and once as it empties
  bool dips_to_sand_spot = false;  // else it dips 250 straight down
  float lift = 0.0f;               // how far the full tub comes up
  int empty_mode = 0;              // the drag mode that carries the full tub to its bucket
  int refill_mode = 0;             // the drag mode of the next pass
  float refill_after = 0.0f;
  std::vector<Step> (Fish_Aquariam_View::*then)() = nullptr;  // after the third pass
};

// The decorations, moved one tap each: out onto their stand slots, or back home.
struct Fish_Aquariam_View::Decor_Move {
  bool to_stand = true;
  // A factor on the window's own scale, so 1 is the normal size and 0.5 the size on the stand.
  float scale = 1.0f;
  std::vector<Step> (Fish_Aquariam_View::*then)() = nullptr;  // after the sixth
};

// Bailing dips the tub 250 and lifts it 200, so it comes up 50 below where it was dropped. It has
// no sound of its own, and both users of the table test for that.
const Fish_Aquariam_View::Scoop& Fish_Aquariam_View::Bailing() {
  static const Scoop kBailing{.tub = &Fish_Aquariam_View::Water_Tub,
                              .bucket = &Fish_Aquariam_View::Water_Bucket,
                              .tank_level = &Fish_Aquariam_View::Tank_Water,
                              .counter = &Fish_Aquariam_View::Water_Counter,
                              .tub_full = kWaterTubFull,
                              .tub_empty = kWaterTubEmpty,
                              .tank_pattern = kTankWater,
                              .bucket_pattern = kWaterBucket,
                              .lift = 200.0f,
                              .empty_mode = Drag_Bail_To_Bucket,
                              .refill_mode = Drag_Bail,
                              .refill_after = 1.0f,
                              .then = &Fish_Aquariam_View::Water_Bailed};
  return kBailing;
}

// Digging differs from bailing in where the tub dips: it goes to a spot picked by the counter, so
// each of the three passes digs elsewhere in the sand.
const Fish_Aquariam_View::Scoop& Fish_Aquariam_View::Digging() {
  static const Scoop kDigging{.tub = &Fish_Aquariam_View::Sand_Tub,
                              .bucket = &Fish_Aquariam_View::Sand_Bucket,
                              .tank_level = &Fish_Aquariam_View::Tank_Sand,
                              .counter = &Fish_Aquariam_View::Sand_Counter,
                              .tub_full = kSandTubFull,
                              .tub_empty = kSandTubEmpty,
                              .tank_pattern = kTankSand,
                              .bucket_pattern = kSandBucket,
                              .sound = "Rubbing.mp3",
                              .dips_to_sand_spot = true,
                              .lift = 330.0f,
                              .empty_mode = Drag_Dig_To_Bucket,
                              .refill_mode = Drag_Dig,
                              .refill_after = 1.2f,
                              .then = &Fish_Aquariam_View::Sand_Dug};
  return kDigging;
}

// The base's finger and hint hand are switched off because the scene makes three hands of its own,
// and their boxes serve as drop targets.
Fish_Aquariam_View::Fish_Aquariam_View()
    : PlayScene(Look{.background = "Tidora_Fish_Auqariam_Bg.jpg",
                     .panel_global = &Setting_Fish_Aquariam_View,
                     .panel_at = {850, 600},
                     .finger = false,
                     .hint_hand = false},
                "Fish_Aquariam_View") {}

void Fish_Aquariam_View::Init_Values() {
  Stage = Stage_Net;
  Water_Counter = 1;
  Sand_Counter = 1;
}

void Fish_Aquariam_View::Build() {
  Background->setTag(1);
  resettable_.push_back(Background);
  Create_Fish_Aquariam(0);
  Create_Fish_Bowl(0);
  // This must come last: for a cleaned aquarium it hides and shows fish and dust that the two
  // calls above have made.
  Create_Tool_Panel(0);
}

// --- building ---

eng::Sprite* Fish_Aquariam_View::Add_Tank_Sprite(const std::string& picture, Design_Point at,
                                                 int z) {
  eng::Sprite* s = Add_Sprite(this, picture, at, z, 1);
  // Listed so that Reset_For_Refill can set its tag back to 1. The decoration buttons are made
  // with Add_Sprite directly and stay out of this list.
  resettable_.push_back(s);
  return s;
}

void Fish_Aquariam_View::Create_Fish_Aquariam(float) {
  auto lowered = [](eng::Sprite* s) {
    s->setY(s->y() - kTankLowered);
    return s;
  };
  Tank_Back = lowered(Add_Tank_Sprite("Fish_Auqariam_Tank_Back.png", {623, 504}, 10));
  // Unlike the glass and the sand, the water is not lowered. Its point is the foot of the picture,
  // so the four level pictures share one floor.
  Tank_Water = Add_Tank_Sprite(Picture(kTankWater, 1), {626, 274}, 20);
  Tank_Water->setPivot({0.5f, 0.0f});  // the water level falls toward the bottom of the tank
  Tank_Sand = lowered(Add_Tank_Sprite(Picture(kTankSand, 1), {623, 391}, 30));
  for (int k = 1; k <= Decoration_Count; ++k) {
    eng::Sprite* decoration = Add_Tank_Sprite(Picture(kDecoration, k), kDecorationHome[k - 1], 40);
    Decorations.push_back(decoration);
    // Saved as built, in window units, so the way back in needs no conversion from design points.
    Decoration_Home.push_back(decoration->position());
  }
  for (int k = 1; k <= Fish_Count; ++k) {
    eng::Sprite* fish = lowered(Add_Tank_Sprite(
        Picture("Tidora_Fish_Auqariam_Fish_In_Aquariam_%d.png", k), {623, 504}, 50));
    // The pivot is on the right edge. A fish swimming left is mirrored about that edge, so its
    // position stays its leading end in both directions.
    fish->setPivot({1.0f, 0.5f});
    Tank_Fish.push_back(fish);
  }
  Dust = lowered(Add_Tank_Sprite("Tidora_Fish_Auqariam_Tank_Dust_In_Aquariam.png", {624, 491}, 60));
  Tank_Front =
      lowered(Add_Tank_Sprite("Fish_Auqariam_Tank_Aquariam_Tank_Front.png", {623, 506}, 70));
  Front_Glass =
      lowered(Add_Tank_Sprite("Tidora_Fish_Auqariam_Tank_Front_Glass.png", {623, 493}, 80));
  Foam = lowered(Add_Tank_Sprite("Tidora_FishCare__Dust_Fin_Bubble.png", {623, 493}, 90));
  // Invisible at first; Rub_Dust raises it from 0, and that opacity is the measure of how far the
  // rubbing has got.
  Foam->setAlpha(0);
  // More than a pointer: Touch_Moved and Rub_Dust work with sprite boxes, and this hand's box is
  // the drop zone for the tank. Moving the spot in Hint_Tank therefore moves where a drop counts.
  Tank_Hint = Add_Tank_Sprite("Hand_Hint.png", {606, kParkedY}, 100);
  Create_Fish_In_Aquariam_Anim(0);
}

void Fish_Aquariam_View::Create_Fish_Bowl(float) {
  for (int k = 1; k <= Fish_Count; ++k) {
    eng::Sprite* fish =
        Add_Tank_Sprite(Picture("Tidora_Fish_Auqariam_Fish_In_Bowl_%d.png", k), {135, 377}, 10);
    fish->setPivot({1.0f, 0.5f});
    // The swim is started on hidden fish too, so netting one into the bowl only has to show it.
    fish->setShown(false);
    Bowl_Fish.push_back(fish);
  }
  Bowl_Water = Add_Tank_Sprite("Tidora_Fish_Bowl_Water.png", {135, 377}, 20);
  Bowl_Upper_Glass = Add_Tank_Sprite("Tidora_Fish_Bowl_Upper_Glass.png", {132, 396}, 30);
  Bowl_Top_Back = Add_Tank_Sprite("Tidora_Fish_Bowl_Top_Back.png", {134, 506}, 40);
  Bowl_Top_Front = Add_Tank_Sprite("Tidora_Fish_Bowl_Top_Front.png", {132, 504}, 50);
  Bowl_Hint = Add_Tank_Sprite("Hand_Hint.png", {606, kParkedY}, 100);
  Create_Fish_In_Bowl_Anim(0);
}

void Fish_Aquariam_View::Create_Tool_Panel(float) {
  Net = Add_Tank_Sprite(kNetEmpty, {606, kParkedY}, 100);
  Net->setPivot({0.5f, 0.7f});  // held by the handle
  Tool_Hint = Add_Tank_Sprite("Hand_Hint.png", {606, kParkedY}, 500);
  Water_Bucket = Add_Tank_Sprite(Picture(kWaterBucket, 1), {705, kParkedY}, 100);
  Water_Tub = Add_Tank_Sprite(kWaterTubEmpty, {498, kParkedY}, 100);
  Sand_Bucket = Add_Tank_Sprite(Picture(kSandBucket, 1), {705, kParkedY}, 100);
  Sand_Tub = Add_Tank_Sprite(kSandTubEmpty, {498, kParkedY}, 100);
  Dust_Remover = Add_Tank_Sprite("Tidora_FishCare_Dust_Remover_Tool.png", {624, kParkedY}, 100);
  for (int k = 1; k <= Button_Count; ++k) {
    eng::Sprite* button = Add_Sprite(
        this, Picture("Tidora_Fish_Auqariam_Tank_Decoraion_In_Aquariam_Button_%d.png", k),
        kButtonAt[k - 1], 100, 1);
    // The buttons wait 500 below their places until Bowl_Net_In has returned the last fish and
    // calls them in.
    button->setY(button->y() - kSunk);
    Decoration_Buttons.push_back(button);
  }

  // The mode is chosen once, here: a cleaned aquarium starts with its fish in the bowl.
  if (IS_Fish_Aquariam_Compete) {
    // Both counts start full because bowl mode runs them down: the first round takes Bowl_Fish[5]
    // out and puts Tank_Fish[5] back, the sixth does the same at index 0.
    Net_Index = Fish_Count;
    Bowl_Count = Fish_Count;
    for (int k = 0; k < Fish_Count; ++k) {
      Tank_Fish[k]->setShown(false);
      Bowl_Fish[k]->setShown(true);
    }
    Dust->setShown(false);
    // Replaces the Stage_Net set in Init_Values, so that value has to be in place before the tools
    // are built, not written afterwards.
    Stage = Stage_Bowl_Net;
  }
  // The hand comes 1.2 s after the net is sent up, so that it points at the net on its waiting
  // place and not at its parked one.
  Run_Chain({
      {0.0f, [this] { Come_In(Net, kNetWaits); }},
      {1.2f, [this] { Hint_On(Tool_Hint, Net); }},
  });
}

void Fish_Aquariam_View::Create_Fish_In_Aquariam_Anim(float) {
  for (eng::Sprite* fish : Tank_Fish) Swim(fish, false);
}

void Fish_Aquariam_View::Create_Fish_In_Bowl_Anim(float) {
  for (eng::Sprite* fish : Bowl_Fish) Swim(fish, true);
}

void Fish_Aquariam_View::Swim(eng::Sprite* fish, bool in_bowl) {
  const Lane& lane = in_bowl ? kBowlLane : kTankLane;
  // Each fish draws its own two heights and two crossing times once; the lap then repeats.
  // The fractions are taken in floating point: in integers every fish would swim alike.
  const bool rightwards_first = (eng::random32() & 1u) == 0;
  struct Crossing {
    float height, seconds;
  };
  Crossing crossing[2];
  for (Crossing& c : crossing) {
    // v stays below 1, while u can reach it. In the tank, v = 0.5 gives the height 510 - 170 * 0.5
    // = 425, and u = 0.5 a crossing of 2.25 s.
    const double v = eng::random32() * 0x1p-32;
    const double u = eng::random32() / 4294967295.0;
    c = {lane.top - lane.depth * static_cast<float>(v),
         lane.seconds + 0.5f * static_cast<float>(u)};
  }
  auto cross = [&](float x, const Crossing& c) {
    return eng::glideTo(c.seconds, shell::Design(x, c.height));
  };
  // Facing left is a negative x scale. The window's scale factors have to be kept in both cases,
  // or a turn would also change the fish's size.
  auto face = [](float seconds, bool left) {
    return eng::growTo(seconds, left ? -shell::Fx() : shell::Fx(), shell::Fy());
  };
  // Both laps close on themselves: the first ends by turning right again, the second ends at the
  // right and its instant turn opens the next round. The very first crossing starts where the fish
  // was built, not at a lane end, so it covers less way in the same time.
  eng::ActionPtr lap = rightwards_first
                           ? eng::inOrder(cross(lane.right, crossing[0]), face(0.2f, true),
                                          cross(lane.left, crossing[1]), face(0.2f, false))
                           : eng::inOrder(face(0.0f, true), cross(lane.left, crossing[0]),
                                          face(0.2f, false), cross(lane.right, crossing[1]));
  fish->animate(eng::loopForever(std::move(lap)));
}

// --- tools and hands ---

eng::Sprite* Fish_Aquariam_View::Tool_Sprite(Tool tool) const {
  switch (tool) {
    case Tool::Net:
      return Net;
    case Tool::Water_Tub:
      return Water_Tub;
    case Tool::Sand_Tub:
      return Sand_Tub;
    case Tool::Remover:
      return Dust_Remover;
  }
  return nullptr;
}

eng::Sprite* Fish_Aquariam_View::Hand_Sprite(Hand hand) const {
  switch (hand) {
    case Hand::Tank:
      return Tank_Hint;
    case Hand::Bowl:
      return Bowl_Hint;
    case Hand::Tool:
      return Tool_Hint;
  }
  return nullptr;
}

// Null for Drag_None and for a mode that is not in the table, which Touch_Moved takes as an empty
// finger. A new drag mode needs an entry here besides its drop row, or its tool will not follow.
eng::Sprite* Fish_Aquariam_View::Tool_In_Finger() const {
  static constexpr struct {
    int drag_mode;
    Tool tool;
  } kHeld[] = {
      {Drag_Net_From_Tank, Tool::Net},
      {Drag_Net_To_Bowl, Tool::Net},
      {Drag_Bowl_Net, Tool::Net},
      {Drag_Bail, Tool::Water_Tub},
      {Drag_Bail_To_Bucket, Tool::Water_Tub},
      {Drag_Water_Back, Tool::Water_Tub},
      {Drag_Dig, Tool::Sand_Tub},
      {Drag_Dig_To_Bucket, Tool::Sand_Tub},
      {Drag_Sand_Back, Tool::Sand_Tub},
      {Drag_Dust, Tool::Remover},
  };
  for (const auto& held : kHeld) {
    if (held.drag_mode == Drag_Mode) return Tool_Sprite(held.tool);
  }
  return nullptr;
}

void Fish_Aquariam_View::Hint_Tank() {
  // Over the tank, 200 above the middle of its back.
  Hint_Run_Action(Tank_Hint, Tank_Back->x(), Tank_Back->y() + 200.0f);
}

void Fish_Aquariam_View::Point_At(Aim aim) {
  switch (aim) {
    case Aim::Tank:
      Hint_Tank();
      return;
    case Aim::Foam:
      Hint_On(Tank_Hint, Foam);
      return;
    case Aim::Bowl:
      Hint_On(Bowl_Hint, Bowl_Top_Back);
      return;
    case Aim::Water_Bucket:
      Hint_On(Tool_Hint, Water_Bucket);
      return;
    case Aim::Sand_Bucket:
      Hint_On(Tool_Hint, Sand_Bucket);
      return;
  }
}

// Tool_Exit serves for arrivals as well: given a resting place in the window, it brings the tool
// up from below.
void Fish_Aquariam_View::Come_In(eng::Sprite* tool, Design_Point rest) {
  Tool_Exit(tool, 1.0f, shell::Design(rest));
}

// Keeps x and goes to the parked height, so a later Come_In rises from below the window again.
void Fish_Aquariam_View::Leave(eng::Sprite* tool) {
  Tool_Exit(tool, 1.0f, {tool->x(), shell::Design(0, kParkedY).y});
}

// Goes down by a fixed amount from where the tool stands, not to a fixed height. At scale 1, a tub
// resting at 182 ends at -318.
void Fish_Aquariam_View::Sink(eng::Sprite* tool) {
  Tool_Exit(tool, 1.0f, {tool->x(), tool->y() - kSunk});
}

// --- touches ---

void Fish_Aquariam_View::Touch_Began(Point p, eng::Finger*) {
  using View = Fish_Aquariam_View;
  // What each stage accepts: a tool taken (it then follows the finger and a hand shows its
  // drop), a decoration moved, or the decoration buttons.
  static const Touch_Row<View> kRows[] = {
      {Stage_Net,
       [](View& v, Point p) {
         // Stage_Net stays set through all six fish. What blocks a second take during a chain is
         // the net's tag, which returns to 1 only at the end of a round.
         v.Take({Tool::Net, Drag_Net_From_Tank, Aim::Tank}, p);
       }},
      {Stage_Bail,
       [](View& v, Point p) {
         v.Take({Tool::Water_Tub, Drag_Bail, Aim::Tank}, p);
       }},
      {Stage_Decor_Out,
       [](View& v, Point p) {
         v.Tap_Decoration({true, 0.5f, &View::Decorations_Out}, p);
       }},
      {Stage_Dig,
       [](View& v, Point p) {
         v.Take({Tool::Sand_Tub, Drag_Dig, Aim::Tank}, p);
       }},
      {Stage_Dust,
       [](View& v, Point p) {
         v.Take({Tool::Remover, Drag_Dust, Aim::Foam}, p);
       }},
      {Stage_Sand_Back,
       [](View& v, Point p) {
         v.Take({Tool::Sand_Tub, Drag_Sand_Back, Aim::Sand_Bucket}, p);
       }},
      {Stage_Decor_Back,
       [](View& v, Point p) {
         v.Tap_Decoration({false, 1.0f, &View::Decorations_Back}, p);
       }},
      {Stage_Water_Back,
       [](View& v, Point p) {
         v.Take({Tool::Water_Tub, Drag_Water_Back, Aim::Water_Bucket}, p);
       }},
      {Stage_Bowl_Net,
       [](View& v, Point p) {
         // Bowl mode has one drag mode for both of its drops; the tag tells them apart.
         v.Take({Tool::Net, Drag_Bowl_Net, Aim::Bowl, true}, p);
       }},
      {Stage_Decor_Looks, [](View& v, Point p) { v.Tap_Buttons(p); }},
  };
  Dispatch(kRows, Stage, *this, p);
}

void Fish_Aquariam_View::Take(const Pick& pick, Point p) {
  eng::Sprite* tool = Tool_Sprite(pick.tool);
  if (!Tap_Step(tool, p)) return;
  // Taken while it still comes in: the finger holds it from now on.
  Move(tool, eng::pauseFor(0.0f));
  // Only the bowl-mode net asks for this, and Bowl_Net_In sets the stage again for the next fish.
  // The other picks leave their stage standing and are re-armed by the tag.
  if (pick.idle_stage) Stage = Stage_None;
  Drag_Mode = pick.drag_mode;
  // Hide first, then aim: for the two refills Point_At puts this same hand on the bucket. In the
  // other order it would end hidden, and the sand's bucket drop, which needs a shown hand, would
  // not count.
  Hint_Off(Tool_Hint);
  Point_At(pick.aim);
  tool->place(p);
}

void Fish_Aquariam_View::Tap_Decoration(const Decor_Move& move, Point p) {
  for (int k = 0; k < Decoration_Count; ++k) {
    eng::Sprite* decoration = Decorations[k];
    // One that has already moved is no longer ready and is passed over, so the tap can still reach
    // another one behind it.
    if (!Tap_Step(decoration, p)) continue;
    const Point to = move.to_stand ? shell::Design(kStandSlot[k]) : Decoration_Home[k];
    decoration->animate(
        eng::together(eng::growTo(0.5f, move.scale * shell::Fx(), move.scale * shell::Fy()),
                      eng::glideTo(0.5f, to)));
    // Shared by the way out and the way back; Reset_For_Refill sets it to 0 in between. Without
    // that, the count would go on from 6 and the second round would not end.
    ++Decoration_Done;
    Hint_Off(Tool_Hint);
    // The lowest-numbered decoration still to move gets the hand. This is only a suggestion, as
    // the loop accepts them in any order.
    const int next = First_Ready(Decorations);
    if (next >= 0) Hint_On(Tool_Hint, Decorations[next]);
    if (Decoration_Done == Decoration_Count) {
      Stage = Stage_None;
      Hint_Off(Tool_Hint);
      Burst_On(Tank_Back);
      Run_Chain((this->*move.then)());
    }
    return;
  }
}

void Fish_Aquariam_View::Tap_Buttons(Point p) {
  // The three buttons share one counter: each press steps it 1, 2, 3, 4, 1, ...
  for (int i = 0; i < Button_Count; ++i) {
    if (!Decoration_Buttons[i]->bounds().contains(p)) continue;
    shell::Play_Effect("Tap.mp3");
    // The look depends on the order of presses, not on the button. With the counter at 1, button 1
    // gives decoration 2 its look 2, and button 3 then gives decoration 5 its look 3.
    Variant_Counter = Variant_Counter >= kVariants ? 1 : Variant_Counter + 1;
    const int k = kDressed[i];
    Decorations[k - 1]->setPicture(Picture(kDecorationLook, k, Variant_Counter));
  }
}

void Fish_Aquariam_View::Touch_Moved(Point p, eng::Finger*) {
  static constexpr Drop_Row kDrops[] = {
      {Drag_Net_From_Tank, Hand::Tank, true, 2, 3, &Fish_Aquariam_View::Net_Out_Of_Tank},
      {Drag_Net_To_Bowl, Hand::Bowl, true, 3, 4, &Fish_Aquariam_View::Net_Into_Bowl},
      {Drag_Bail, Hand::Tank, true, 2, 3, &Fish_Aquariam_View::Bail_Drop},
      {Drag_Bail_To_Bucket, Hand::Tool, true, 3, 3, &Fish_Aquariam_View::Bail_Empty},
      {Drag_Dig, Hand::Tank, true, 2, 3, &Fish_Aquariam_View::Dig_Drop},
      {Drag_Dig_To_Bucket, Hand::Tool, true, 3, 3, &Fish_Aquariam_View::Dig_Empty},
      // Pouring back: first into the tub from the bucket, then from the tub into the tank.
      {Drag_Sand_Back, Hand::Tool, true, 2, 3, &Fish_Aquariam_View::Sand_From_Bucket},
      {Drag_Sand_Back, Hand::Tank, false, 3, 3, &Fish_Aquariam_View::Sand_Into_Tank},
      {Drag_Water_Back, Hand::Tool, false, 2, 3, &Fish_Aquariam_View::Water_From_Bucket},
      {Drag_Water_Back, Hand::Tank, true, 3, 3, &Fish_Aquariam_View::Water_Into_Tank},
      // Bowl mode: out of the bowl, then into the tank.
      {Drag_Bowl_Net, Hand::Bowl, true, 2, 3, &Fish_Aquariam_View::Bowl_Net_Out},
      {Drag_Bowl_Net, Hand::Tank, true, 3, 4, &Fish_Aquariam_View::Bowl_Net_In},
  };

  // A tool whose drag mode is set follows every move, also while it waits for its tap; its
  // drop counts only with the tag the drop expects.
  eng::Sprite* tool = Tool_In_Finger();
  if (tool == nullptr) return;
  tool->place(p);
  // The remover has no drop row: its work is done move by move while it touches the foam.
  if (Drag_Mode == Drag_Dust) {
    Rub_Dust();
    return;
  }
  for (const Drop_Row& row : kDrops) {
    if (row.drag_mode != Drag_Mode || tool->tag() != row.tag) continue;
    eng::Sprite* hand = Hand_Sprite(row.hand);
    if ((row.shown && !hand->isShown()) || !Drop_Meets(tool, hand)) continue;
    // With nothing in the finger, later moves can neither pull the tool out of the chain's
    // animation nor fire the drop again. The chain sets a drag mode once the tool may be carried
    // on.
    Drag_Mode = Drag_None;
    Hint_Off(hand);
    tool->setTag(row.tag_after);
    (this->*row.dropped)();
    return;
  }
}

void Fish_Aquariam_View::Rub_Dust() {
  if (!Drop_Meets(Dust_Remover, Foam)) return;
  Hint_Off(Tank_Hint);
  // The foam rises 2 a move in contact; the move after it has reached 250 clears the dust.
  if (Foam->alpha() < 250) {
    // Starting from 0, it takes 125 moves in contact to reach 250, and the 126th goes on to the
    // clearing below. Moves off the foam add nothing.
    Foam->setAlpha(Foam->alpha() + 2);
    Work_Sound_Start("Rubbing.mp3");
    return;
  }
  Work_Sound_Stop();
  Foam->setAlpha(255);
  Drag_Mode = Drag_None;
  Leave(Dust_Remover);
  // Both hold for 1 s and fade during the next, while the first step of Dust_Rubbed is already
  // bringing the sand tools back.
  for (eng::Sprite* s : {Dust, Foam})
    s->animate(eng::inOrder(eng::pauseFor(1.0f), eng::fadeDown(1.0f)));
  Run_Chain(Dust_Rubbed());
}

// --- the net ---

std::vector<PlayScene::Step> Fish_Aquariam_View::Dip_In_Tank(eng::Sprite* fish,
                                                             std::function<void()> at_bottom) {
  // In front of the decorations at 40 but behind the dust at 60 and the front glass, so that the
  // net is seen inside the tank.
  Net->setDepth(50);
  // The goal is read once, at the drop. The fish goes on swimming, and the net does not track it.
  Net->animate(eng::inOrder(eng::turnTo(0.5f, -45.0f),
                            eng::glideTo(0.5f, fish->position() + Point(0, 100))));
  // The dip takes 1 s and the swap comes at 1.2 s, so the net is down before the picture changes.
  // Callers append their own steps, whose delays count from that swap.
  return {
      {0.7f, [] { shell::Play_Effect("digging.mp3"); }},
      {0.5f,
       [this, at_bottom = std::move(at_bottom)] {
         at_bottom();
         Net->animate(eng::inOrder(eng::turnTo(0.5f, 0.0f),
                                   eng::glideTo(0.5f, shell::Design(kNetOverTank))));
       }},
  };
}

std::vector<PlayScene::Step> Fish_Aquariam_View::Dip_In_Bowl(std::function<void()> at_bottom) {
  Net->place(Bowl_Top_Back->position());
  // The bowl's fish are at 10 and its water at 20, so at 9 the net passes behind these too.
  Net->setDepth(9);  // behind the bowl's glass
  Net->animate(eng::inOrder(eng::turnTo(0.5f, -45.0f), eng::glideBy(0.5f, Point(0, -50))));
  return {
      {0.7f, [] { shell::Play_Effect("digging.mp3"); }},
      {0.5f,
       [this, at_bottom = std::move(at_bottom)] {
         at_bottom();
         Net->animate(eng::inOrder(eng::turnTo(0.5f, -25.0f), eng::glideBy(0.5f, Point(0, 200)),
                                   eng::turnTo(0.0f, 0.0f)));
       }},
  };
}

void Fish_Aquariam_View::Net_Out_Of_Tank() {
  if (Net_Index >= Fish_Count) return;
  eng::Sprite* fish = Tank_Fish[Net_Index];
  std::vector<Step> chain = Dip_In_Tank(fish, [this, fish] {
    // Raised before it is used as a picture number: the fish at index 0 needs net picture 1.
    ++Net_Index;
    Net->setPicture(Picture(kNetWithFish, Net_Index));
    fish->setShown(false);
  });
  chain.push_back({1.2f, [this] { Hint_On(Bowl_Hint, Bowl_Top_Back); }});
  // The tag is still 3 from the first drop, which is what the bowl's row expects, so the loaded
  // net follows the finger without a new tap.
  chain.push_back({1.0f, [this] { Drag_Mode = Drag_Net_To_Bowl; }});
  Run_Chain(std::move(chain));
}

void Fish_Aquariam_View::Net_Into_Bowl() {
  if (Bowl_Count >= Fish_Count) return;
  eng::Sprite* fish = Bowl_Fish[Bowl_Count];
  // Worked out ahead, because Bowl_Count rises only when the chain reaches the bottom of the dip,
  // after the chain has been put together.
  const bool last = Bowl_Count + 1 == Fish_Count;
  std::vector<Step> chain = Dip_In_Bowl([this, fish] {
    ++Bowl_Count;
    Net->setPicture(kNetEmpty);
    fish->setShown(true);
  });
  if (last) {
    chain = Steps({chain, Fish_Netted()});
  } else {
    // The net waits for its tap for the next fish; it follows the finger meanwhile.
    chain.push_back({1.2f, [this] {
                       Net->setDepth(100);
                       Net->place(shell::Design(kNetWaits));
                       Hint_On(Tool_Hint, Net);
                     }});
    // Mode and tag come back in one step. The hand has shown for 1 s by then, but the tag is still
    // 4, so an early tap does nothing.
    chain.push_back({1.0f, [this] {
                       Drag_Mode = Drag_Net_From_Tank;
                       Net->setTag(1);
                     }});
  }
  Run_Chain(std::move(chain));
}

void Fish_Aquariam_View::Bowl_Net_Out() {
  if (Bowl_Count <= 0) return;
  eng::Sprite* fish = Bowl_Fish[Bowl_Count - 1];
  std::vector<Step> chain = Dip_In_Bowl([this, fish] {
    // The picture must be set before the count drops: with six in the bowl, Bowl_Count is 6 and
    // names the fish at index 5.
    Net->setPicture(Picture(kNetWithFish, Bowl_Count));
    fish->setShown(false);
    --Bowl_Count;
  });
  chain.push_back({1.2f, [this] {
                     Net->setDepth(100);
                     // The same mode as before the drop, but the tag is now 3, so Touch_Moved
                     // matches the tank's row instead of the bowl's.
                     Drag_Mode = Drag_Bowl_Net;
                     Hint_Tank();
                   }});
  Run_Chain(std::move(chain));
}

void Fish_Aquariam_View::Bowl_Net_In() {
  if (Net_Index <= 0) return;
  eng::Sprite* fish = Tank_Fish[Net_Index - 1];
  // Read before the chain lowers Net_Index: at 1, the fish now in the net is the last one to go
  // home.
  const bool last = Net_Index == 1;
  std::vector<Step> chain = Dip_In_Tank(fish, [this, fish] {
    Net->setPicture(kNetEmpty);
    fish->setShown(true);
    --Net_Index;
  });
  if (last) {
    chain.push_back({1.2f, [this] {
                       Stage = Stage_None;
                       Leave(Net);
                       Burst_On(Bowl_Water);
                     }});
    chain.push_back({1.2f, [this] {
                       // The end of bowl mode: no later step changes this stage, so the buttons go
                       // on answering.
                       Stage = Stage_Decor_Looks;
                       for (int i = 0; i < Button_Count; ++i)
                         Come_In(Decoration_Buttons[i], kButtonAt[i]);
                     }});
  } else {
    chain.push_back({1.2f, [this] {
                       Stage = Stage_Bowl_Net;
                       Net->setTag(1);
                       Net->setDepth(100);
                       Net->place(shell::Design(kNetWaits));
                       Hint_On(Tool_Hint, Net);
                     }});
  }
  Run_Chain(std::move(chain));
}

// --- the tubs ---

void Fish_Aquariam_View::Bail_Drop() {
  Scoop_Into_Tub(Bailing());
}
void Fish_Aquariam_View::Bail_Empty() {
  Empty_Into_Bucket(Bailing());
}
void Fish_Aquariam_View::Dig_Drop() {
  Scoop_Into_Tub(Digging());
}
void Fish_Aquariam_View::Dig_Empty() {
  Empty_Into_Bucket(Digging());
}

void Fish_Aquariam_View::Scoop_Into_Tub(const Scoop& scoop) {
  eng::Sprite* tub = this->*scoop.tub;
  tub->setDepth(50);
  // Read before the chain raises it, so passes 1, 2 and 3 dig at kSandSpot index 0, 1 and 2.
  const int pass = this->*scoop.counter;
  if (!scoop.dips_to_sand_spot) {
    tub->animate(eng::inOrder(eng::turnTo(0.5f, 45.0f), eng::glideBy(0.5f, Point(0, -250))));
  } else if (pass >= 1 && pass <= 3) {
    tub->animate(eng::inOrder(eng::turnTo(0.5f, 45.0f),
                              eng::glideTo(0.5f, shell::Design(kSandSpot[pass - 1]))));
  }
  // The chain keeps this pointer for seconds after the call has returned, so the scoop has to
  // outlive it. The statics in Bailing and Digging do; a temporary would not.
  const Scoop* s = &scoop;
  Run_Chain({
      {1.2f,
       [this, s, tub] {
         // The tank's picture follows the counter at once, while the bucket's catches up when the
         // tub is emptied: the first scoop makes both of them picture 2.
         const int level = ++(this->*s->counter);
         if (s->sound != nullptr) shell::Play_Effect(s->sound);
         tub->setPicture(s->tub_full);
         (this->*s->tank_level)->setPicture(Picture(s->tank_pattern, level));
         tub->animate(eng::inOrder(eng::turnTo(0.5f, 0.0f), eng::glideBy(0.5f, Point(0, s->lift))));
       }},
      {1.2f,
       [this, s, tub] {
         tub->setDepth(100);
         Hint_On(Tool_Hint, this->*s->bucket);
       }},
      {1.0f, [this, s] { Drag_Mode = s->empty_mode; }},
  });
}

void Fish_Aquariam_View::Empty_Into_Bucket(const Scoop& scoop) {
  eng::Sprite* tub = this->*scoop.tub;
  // The last two actions take no time: having tipped, the tub straightens and jumps back to its
  // rest.
  tub->animate(eng::inOrder(eng::turnTo(0.5f, 45.0f), eng::glideBy(0.5f, Point(0, 30)),
                            eng::turnTo(0.0f, 0.0f), eng::glideTo(0.0f, shell::Design(kTubRest))));
  const Scoop* s = &scoop;
  // The counter was raised as the tub filled, so it reads 4 while the third load is being emptied.
  const bool last = this->*scoop.counter > 3;
  std::vector<Step> chain = {
      {1.2f, [this, s, tub, last] {
         if (s->sound != nullptr) shell::Play_Effect(s->sound);
         (this->*s->bucket)->setPicture(Picture(s->bucket_pattern, this->*s->counter));
         tub->setPicture(s->tub_empty);
         // The last pass leaves the tag at 3, so the tub cannot be taken again although the
         // bailing or digging stage is still set.
         if (last) return;
         // The next pass needs a tap; the tub follows the finger meanwhile.
         tub->setTag(1);
         Hint_On(Tool_Hint, tub);
       }}};
  if (last) {
    // The follow-up joins the same chain, so its first delay counts from the step that emptied the
    // tub.
    chain = Steps({chain, (this->*scoop.then)()});
  } else {
    // Unless the player has taken the tub already: its drag mode must not come back once it
    // has been dropped again.
    chain.push_back({s->refill_after, [this, s, tub] {
                       if (tub->tag() == 1) Drag_Mode = s->refill_mode;
                     }});
  }
  Run_Chain(std::move(chain));
}

void Fish_Aquariam_View::Sand_From_Bucket() {
  Sand_Tub->animate(eng::inOrder(eng::glideTo(0.0f, shell::Design(624, 307)),
                                 eng::glideTo(0.5f, shell::Design(690, 287)),
                                 eng::turnTo(0.2f, -45.0f)));
  Run_Chain({
      {0.5f,
       [this] {
         // Sand is counted at the bucket, water at the tank. After the refill reset the counter
         // goes from 4 to 3 here, and the pour that follows uses 3 for its spot and its picture.
         --Sand_Counter;
         shell::Play_Effect("Rubbing.mp3");
         Sand_Tub->setPicture(kSandTubFull);
         Sand_Bucket->setPicture(Picture(kSandBucket, Sand_Counter));
         Hint_Tank();
       }},
      {1.0f, [this] { Drag_Mode = Drag_Sand_Back; }},
  });
}

void Fish_Aquariam_View::Sand_Into_Tank() {
  Sand_Tub->setDepth(50);
  // The spots come in the reverse of the digging order: third, second, then first.
  if (Sand_Counter >= 1 && Sand_Counter <= 3) {
    Sand_Tub->animate(eng::inOrder(eng::turnTo(0.5f, 45.0f),
                                   eng::glideTo(0.5f, shell::Design(kSandSpot[Sand_Counter - 1]))));
  }
  std::vector<Step> chain = {
      {1.2f, [this] {
         shell::Play_Effect("Rubbing.mp3");
         Sand_Tub->setPicture(kSandTubEmpty);
         Tank_Sand->setPicture(Picture(kTankSand, Sand_Counter));
         Sand_Tub->animate(
             eng::inOrder(eng::turnTo(0.0f, 0.0f), eng::glideTo(0.0f, shell::Design(kTubRest))));
       }}};
  // The count was already lowered at the bucket, so 1 means that this pour is the third and last.
  if (Sand_Counter <= 1) {
    chain = Steps({chain, Sand_Poured()});
  } else {
    chain.push_back({0.5f, [this] {
                       // Only the tag is restored, not the drag mode. Unlike in digging, the tub
                       // stays at its rest until it is tapped and Take sets the mode.
                       Sand_Tub->setTag(1);
                       Sand_Tub->setDepth(100);
                       Hint_On(Tool_Hint, Sand_Tub);
                     }});
  }
  Run_Chain(std::move(chain));
}

void Fish_Aquariam_View::Water_From_Bucket() {
  // The three moves add up to 0.8 s, the moment at which the chain shows the tub full.
  Water_Tub->animate(eng::inOrder(eng::glideTo(0.3f, shell::Design(610, 314)),
                                  eng::turnTo(0.3f, 45.0f), eng::turnTo(0.2f, 0.0f)));
  Run_Chain({
      {0.8f,
       [this] {
         Water_Tub->setPicture(kWaterTubFull);
         Hint_Tank();
       }},
      {1.0f, [this] { Drag_Mode = Drag_Water_Back; }},
  });
}

void Fish_Aquariam_View::Water_Into_Tank() {
  Water_Tub->setDepth(50);
  const Point pour = shell::Design(571, 556);
  // The tub shows empty when the tilt ends, at 0.8 s, the same moment at which the chain changes
  // the tank and the bucket.
  Water_Tub->animate(
      eng::inOrder(eng::glideTo(0.5f, pour), eng::turnTo(0.3f, 45.0f),
                   eng::callBack([this] { Water_Tub->setPicture(kWaterTubEmpty); })));
  // The level drops with this pour; the pour that leaves the tank full ends the cleaning.
  const bool last = Water_Counter <= 2;
  std::vector<Step> chain = {
      {0.8f,
       [this, pour] {
         // Lowered here and not at the bucket, which is why `last` above tests for 2: the counter
         // goes 4 to 3, 3 to 2, and on the third pour 2 to 1, the full tank.
         --Water_Counter;
         Tank_Water->setPicture(Picture(kTankWater, Water_Counter));
         Water_Bucket->setPicture(Picture(kWaterBucket, Water_Counter));
         Water_Tub->animate(eng::inOrder(eng::turnTo(0.2f, 0.0f), eng::glideTo(0.3f, pour)));
       }},
      {0.6f,
       [this] {
         Water_Tub->setDepth(100);
         Water_Tub->animate(eng::glideTo(0.5f, shell::Design(kTubRest)));
       }},
  };
  if (last) {
    chain = Steps({chain, Aquarium_Clean()});
  } else {
    chain.push_back({0.5f, [this] {
                       Water_Tub->setTag(1);
                       Hint_On(Tool_Hint, Water_Tub);
                     }});
    chain.push_back({1.0f, [this] { Stage = Stage_Water_Back; }});
  }
  Run_Chain(std::move(chain));
}

// --- what follows each task ---

std::vector<PlayScene::Step> Fish_Aquariam_View::Fish_Netted() {
  return {
      {1.2f,
       [this] {
         // The dip left the net at depth 9, behind the bowl; it is brought forward before it goes.
         Net->setDepth(100);
         Leave(Net);
         Burst_On(Bowl_Water);
         Come_In(Water_Tub, kTubRest);
         Come_In(Water_Bucket, kBucketRest);
       }},
      {1.2f, [this] { Hint_On(Tool_Hint, Water_Tub); }},
      {1.0f, [this] { Stage = Stage_Bail; }},
  };
}

std::vector<PlayScene::Step> Fish_Aquariam_View::Water_Bailed() {
  return {
      {0.0f,
       [this] {
         Leave(Water_Tub);
         Leave(Water_Bucket);
         // The hand is placed 100 above the first decoration. It only points here, as decorations
         // are tapped and not dropped on a hand.
         Hint_Run_Action(Tool_Hint, Decorations[0]->x(), Decorations[0]->y() + 100.0f);
       }},
      {1.0f, [this] { Stage = Stage_Decor_Out; }},
  };
}

std::vector<PlayScene::Step> Fish_Aquariam_View::Decorations_Out() {
  // The wait of 1 s lets the decoration tapped last finish its 0.5 s glide. Each one sinks from
  // where it stands at that moment, so one still on its way would sink from the wrong place.
  return {
      {1.0f,
       [this] {
         // Off the stand slots and out of sight below, until the sand is back.
         for (eng::Sprite* d : Decorations) Tool_Exit(d, 0.5f, {d->x(), d->y() - kSunk});
       }},
      {1.0f,
       [this] {
         Come_In(Sand_Tub, kTubRest);
         Come_In(Sand_Bucket, kBucketRest);
       }},
      {1.2f,
       [this] {
         Stage = Stage_Dig;
         Hint_On(Tool_Hint, Sand_Tub);
       }},
  };
}

std::vector<PlayScene::Step> Fish_Aquariam_View::Sand_Dug() {
  return {
      {0.0f,
       [this] {
         Leave(Sand_Tub);
         Leave(Sand_Bucket);
         Burst_On(Tank_Back);
       }},
      {1.2f, [this] { Come_In(Dust_Remover, kRemoverRest); }},
      {1.2f, [this] { Hint_On(Tool_Hint, Dust_Remover); }},
      {1.0f, [this] { Stage = Stage_Dust; }},
  };
}

std::vector<PlayScene::Step> Fish_Aquariam_View::Dust_Rubbed() {
  return {
      {1.0f,
       [this] {
         // Closes the rubbing stage while the sand tools come in; Stage_Sand_Back opens only after
         // the tags and counters have been reset.
         Stage = Stage_None;
         Come_In(Sand_Tub, kTubRest);
         Come_In(Sand_Bucket, kBucketRest);
       }},
      {1.2f,
       [this] {
         Reset_For_Refill();
         Hint_On(Tool_Hint, Sand_Tub);
       }},
      {1.0f, [this] { Stage = Stage_Sand_Back; }},
  };
}

void Fish_Aquariam_View::Reset_For_Refill() {
  // Digging and bailing left the tubs at tag 3 and the decorations' taps used up their readiness.
  // This one pass makes them all ready for the way back, so it has to run before the first refill
  // stage opens.
  for (eng::Sprite* s : resettable_) s->setTag(1);
  Decoration_Done = 0;
  // Picture 4 stands for an emptied tank and a bucket holding three loads. Each refill counts down
  // from here to 1.
  Water_Counter = 4;
  Sand_Counter = 4;
  Sand_Bucket->setPicture(Picture(kSandBucket, Sand_Counter));
  Water_Bucket->setPicture(Picture(kWaterBucket, Water_Counter));
}

std::vector<PlayScene::Step> Fish_Aquariam_View::Sand_Poured() {
  return {
      {0.5f,
       [this] {
         Burst_On(Tank_Back);
         Hint_Off(Tank_Hint);
         Hint_Off(Tool_Hint);
         Sink(Sand_Tub);
         Sink(Sand_Bucket);
         for (int k = 0; k < Decoration_Count; ++k) {
           // They come up from below at the size they had on the stand, and the tap that sends
           // them home restores full size.
           Decorations[k]->setScale(0.5f * shell::Fx(), 0.5f * shell::Fy());
           Tool_Exit(Decorations[k], 1.0f, shell::Design(kStandSlot[k]));
         }
       }},
      {1.5f,
       [this] {
         Drag_Mode = Drag_None;
         const Point slot = shell::Design(kStandSlot[0]);
         Hint_Run_Action(Tool_Hint, slot.x, slot.y);
       }},
      {1.0f, [this] { Stage = Stage_Decor_Back; }},
  };
}

std::vector<PlayScene::Step> Fish_Aquariam_View::Decorations_Back() {
  return {
      {1.0f,
       [this] {
         Stage = Stage_None;
         Come_In(Water_Tub, kTubRest);
         Come_In(Water_Bucket, kBucketRest);
       }},
      {1.2f,
       [this] {
         // The stage opens together with the hint, so the tub can be taken as soon as the hand
         // points at it.
         Stage = Stage_Water_Back;
         Hint_On(Tool_Hint, Water_Tub);
       }},
  };
}

// Runs on from the third pour, with the water counter at 1. The flag set here is read when a scene
// builds its tools, so it leaves the running scene as it is; the change to the fish menu follows 1
// s later.
std::vector<PlayScene::Step> Fish_Aquariam_View::Aquarium_Clean() {
  return {
      {0.5f,
       [this] {
         Burst_On(Tank_Back);
         Sink(Water_Tub);
         Sink(Water_Bucket);
         // Kept also when the player is on the way out: the next visit opens bowl mode.
         IS_Fish_Aquariam_Compete = true;
       }},
      {1.0f, [this] { fish::Chain_To(*this, &Fish_Care_LevelScreen_View::createScene); }},
  };
}
