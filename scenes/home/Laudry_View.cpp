/*
 * Drives the laundry scene as a state machine keyed on two numbers, Stage for touch-begins and
 * Drag_Mode for touch-moves. Build creates the sprites for all three views up front, then Set_Rows
 * ties them into drag rows whose callbacks move the level on. A tap or a finished row either sets
 * the next Stage directly or starts a timed chain that sets it in its last step. The same cloth
 * sprites serve several rows in turn, as targets in one and as carried items in the next, so tags,
 * places and Tub_Count have to be reset between those uses.
 */
#include "scenes/home/Laudry_View.h"

using eng::Point;

// The constructor hands PlayScene the address of this pointer through Look, so the base class can
// reach the global itself.
Setting_Playarea* Setting_Laudry_View = nullptr;

namespace {

// Index k means the same cloth in each of these position tables. Create_World and Open_Door index
// by Cloth_Count, so the cupboard, tub and drum tables need five entries.
const std::vector<Design_Point> kCupboardCloth = {
    {648, 390}, {645, 547}, {302, 582}, {315, 424}, {488, 445}};
const std::vector<Design_Point> kTubCloth = {
    {937, 252}, {891, 229}, {856, 232}, {811, 235}, {769, 223}};
const std::vector<Design_Point> kDrumCloth = {
    {466, 366}, {453, 356}, {480, 350}, {471, 352}, {461, 356}};
const std::vector<Design_Point> kLineCloth = {
    {852, 578}, {724, 524}, {504, 515}, {310, 493}, {162, 547}};
// Peg k belongs to line cloth k. Create_ClothDrying loops over kLineCloth and reads kPeg with the
// same index, so this table must be at least as long.
const std::vector<Design_Point> kPeg = {{864, 646}, {720, 622}, {503, 596}, {315, 605}, {160, 634}};

// Picture numbers start at 1 while the vectors start at 0, which is why callers pass k + 1:
// Tub_Cloth[0] shows cloth_1.
constexpr const char* kCloth = "Tidora_laundry_kabat_cloth_%d.png";
constexpr const char* kCleanCloth = "Tidora_laundry_Clean_Cloth_%d.png";
constexpr const char* kDoorOpen = "Tidora_laundry_WashingMachine_Door.png";
constexpr const char* kDoorClosed = "Tidora_laundry_WashingMachine_Door_Close.png";
// The open and closed door pictures have different centres, so each change of picture has to come
// with a place() to the matching point.
constexpr Design_Point kDoorOpenAt{381, 343};
constexpr Design_Point kDoorClosedAt{470, 350};
constexpr float kSmallCloth = 0.6f;

}  // namespace

Laudry_View::Laudry_View()
    : PlayScene(Look{.background = "Tidora_laundry_bg.jpg",
                     .panel_global = &Setting_Laudry_View,
                     .finger = false},
                "Laudry_View") {}

void Laudry_View::Init_Values() {
  // Stage starts at the cupboard tap. Drag_Mode 0 matches no row in Touch_Moved, so finger moves
  // do nothing until something is picked up.
  Stage = Tap_Cupboard;
  Drag_Mode = 0;
  Tub_Count = 0;
  Drum_Count = 0;
  Line_Count = 0;
}

void Laudry_View::Build() {
  Create_Washing(0);
  Create_ClothDrying(0);
  Create_World(0);
  // This must come last, because the rows are given the sprite vectors and the Powder and Liquid
  // pointers that the three Create calls fill in.
  Set_Rows();
}

void Laudry_View::Create_Washing(float) {
  Washing.Build(*this, Point(0, 800), 0);
  Washing.Add("Tidora_laundry_Washing_Bg.jpg", {512, 384}, 0, 1);
  Washing.Add("Tidora_laundry_WashingMachine.png", {500, 348}, 0, 1);
  Door_Back = Washing.Add("Tidora_laundry_WashingMachine_Door_Back.png", {470, 353}, 0, 1);
  // The drum clothes are added after the door's back and before the door. All share z 0, so this
  // order is what makes them appear inside the machine.
  for (std::size_t i = 0; i < kDrumCloth.size(); ++i) {
    eng::Sprite* cloth = Washing.Add(Picture(kCloth, static_cast<int>(i) + 1), kDrumCloth[i], 0, 1);
    cloth->setScale(kSmallCloth * shell::Fx(), kSmallCloth * shell::Fy());
    cloth->setShown(false);
    Drum_Cloth.push_back(cloth);
  }
  // The last argument is the tag. The door starts with tag 1, which equals Door_Open, so the first
  // tap on it is accepted without any earlier setTag.
  Door = Washing.Add(kDoorOpen, kDoorOpenAt, 0, 1);
  Button = Washing.Add("Tidora_laundry_WashingMachine_ButtonOff.png", {397, 508}, 0, 1);
  Text_Panel = Washing.Add("Tidora_laundry_WashingMachine_Text_Off.png", {517, 506}, 0, 1);
  Washing.Add("Tidora_laundry_WashingMachine_Stand.png", {736, 310}, 0, 1);
  Powder = Washing.Add("Tidora_laundry_WashingMachine_Powder.png", {732, 430}, 0, 1);
  Liquid = Washing.Add("Tidora_laundry_WashingMachine_Liquide.png", {736, 331}, 0, 1);
}

void Laudry_View::Create_ClothDrying(float) {
  Drying.Build(*this, Point(0, 800), 0);
  Drying.Add("Tidora_laundry_cloth_Drying_Bg.jpg", {512, 384}, 0, 1);
  for (std::size_t i = 0; i < kLineCloth.size(); ++i) {
    eng::Sprite* cloth =
        Drying.Add(Picture(kCleanCloth, static_cast<int>(i) + 1), kLineCloth[i], 0, 1);
    eng::Sprite* peg = Drying.Add("Tidora_laundry_DryingCloth_Chipti.png", kPeg[i], 0, 1);
    // Clothes and pegs start fully transparent and are passed to To_Line as ghost slots, paired by
    // index.
    cloth->setAlpha(0);
    peg->setAlpha(0);
    Line_Cloth.push_back(cloth);
    Peg.push_back(peg);
  }
}

void Laudry_View::Create_World(float) {
  // Added after both close-ups, so the tub and its clothes are drawn over every view; the tub
  // clothes lie between the tub's back and front.
  Cupboard = Add_Sprite(this, "Tidora_laundry_kbaet_Close.png", {485, 454}, 0, 1);
  Tub_Back = Add_Sprite(this, "Tidora_laundry_Cloth_Tub_Back.png", {851, 198}, 0, 1);
  for (int k = 1; k <= Cloth_Count; ++k) {
    eng::Sprite* cloth = Add_Sprite(this, Picture(kCloth, k), kCupboardCloth[k - 1], 0, 1);
    // Hidden until Open_Cupboard shows the whole set at once.
    cloth->setShown(false);
    Cupboard_Cloth.push_back(cloth);
    eng::Sprite* in_tub = Add_Sprite(this, Picture(kCloth, k), kTubCloth[k - 1], 0, 1);
    in_tub->setScale(kSmallCloth * shell::Fx(), kSmallCloth * shell::Fy());
    in_tub->setShown(false);
    Tub_Cloth.push_back(in_tub);
  }
  Tub_Front = Add_Sprite(this, "Tidora_laundry_Cloth_Tub_Front.png", {851, 198}, 0, 1);
  Curtain.Build(*this);
  Hint_At(Cupboard);
}

void Laudry_View::Set_Rows() {
  // The drag_mode given to a row must equal the key under which Touch_Moved calls that row's
  // Follow; otherwise a picked cloth would not follow the finger.
  To_Tub.Set(*this, {.stage = Fill_Tub, .drag_mode = Hold_Cupboard_Cloth, .counter = &Tub_Count},
             Cupboard_Cloth, Goal_Copies(Tub_Cloth));
  To_Tub.on_done = [this] { To_Washing(); };

  To_Drum.Set(*this, {.stage = Fill_Drum, .drag_mode = Hold_Dirty_Cloth, .counter = &Drum_Count},
              Tub_Cloth, Goal_Copies(Drum_Cloth));
  To_Drum.on_done = [this] { Offer_Door(Shut_Full_Door); };

  // This is To_Drum with the roles swapped: the drum clothes are carried and the tub clothes are
  // the goals. It shares Tub_Count with To_Tub, which has already counted up to five, so Open_Door
  // has to zero the counter before this row is used.
  Back_To_Tub.Set(*this,
                  {.stage = Empty_Drum,
                   .drag_mode = Hold_Clean_Cloth,
                   .raise_on_pick = true,
                   .counter = &Tub_Count},
                  Drum_Cloth, Goal_Copies(Tub_Cloth));
  // The clothes come back clean.
  Back_To_Tub.on_place = [this](int k) { Tub_Cloth[k]->setPicture(Picture(kCleanCloth, k + 1)); };
  Back_To_Tub.on_done = [this] { Offer_Door(Shut_Empty_Door); };

  // Each cloth is hung by its peg: the peg takes the drop, the burst shows on the cloth.
  To_Line.Set(*this, {.stage = Hang_Clothes, .drag_mode = Hold_Line_Cloth, .counter = &Line_Count},
              Tub_Cloth, Ghost_Slots(Line_Cloth, Peg, true));
  To_Line.on_done = [this] { Level_End(); };

  // The two pours have a single item each and no counter. The drop starts a chain, and that chain
  // sets the next stage.
  Pour_Powder.Set(*this, {.drag_mode = Hold_Powder, .point = {565, 541}}, {Powder});
  Pour_Powder.on_drop = [this](int) {
    Pour(Powder, {.to = {632, 620},
                  .frames = "Tidora_laundry_powder_%d.png",
                  .picture = "Tidora_laundry_WashingMachine_Powder.png",
                  .picture_after = 2.0f,
                  .burst_at = {568, 546},
                  .next_stage = Add_Liquid,
                  .next_hint = Liquid});
  };
  Pour_Liquid.Set(*this, {.drag_mode = Hold_Liquid, .point = {397, 541}}, {Liquid});
  Pour_Liquid.on_drop = [this](int) {
    Pour(Liquid, {.to = {429, 589},
                  .frames = "Tidora_laundry_Liquide_%d.png",
                  .picture = "Tidora_laundry_WashingMachine_Liquide.png",
                  .picture_after = 1.6f,
                  .burst_at = {398, 542},
                  .next_stage = Press_Start,
                  .next_hint = Button});
  };
}

bool Laudry_View::Tapped(const eng::Sprite* s, int tag, Point p) {
  // The tag matters as much as the point: Stage often stays unchanged while a timed chain runs, so
  // the changed tag is what makes a second tap on the same sprite miss.
  return s->tag() == tag && s->bounds().contains(p);
}

void Laudry_View::Touch_Began(Point p, eng::Finger*) {
  // The handlers take the scene as an argument instead of capturing it, so one static table can
  // serve every instance of the scene.
  static const Touch_Row<Laudry_View> kRows[] = {
      {Tap_Cupboard,
       [](Laudry_View& s, Point p) {
         if (Tapped(s.Cupboard, 1, p)) s.Open_Cupboard();
       }},
      {Fill_Tub, [](Laudry_View& s, Point p) { s.To_Tub.Pick(p); }},
      {Fill_Drum, [](Laudry_View& s, Point p) { s.To_Drum.Pick(p); }},
      {Shut_Full_Door,
       [](Laudry_View& s, Point p) {
         if (Tapped(s.Door, Door_Open, p)) s.Close_Door(Door_Shut_Full);
       }},
      {Add_Powder, [](Laudry_View& s, Point p) { s.Pour_Powder.Pick(p); }},
      {Add_Liquid, [](Laudry_View& s, Point p) { s.Pour_Liquid.Pick(p); }},
      {Press_Start,
       [](Laudry_View& s, Point p) {
         if (Tapped(s.Button, 1, p)) s.Start_Machine();
       }},
      {Open_Clean_Door,
       [](Laudry_View& s, Point p) {
         if (Tapped(s.Door, Door_Shut_Full, p)) s.Open_Door();
       }},
      {Empty_Drum, [](Laudry_View& s, Point p) { s.Back_To_Tub.Pick(p); }},
      {Shut_Empty_Door,
       [](Laudry_View& s, Point p) {
         if (Tapped(s.Door, Door_Open_Clean, p)) s.Close_Door(Door_Shut_Empty);
       }},
      {Hang_Clothes, [](Laudry_View& s, Point p) { s.To_Line.Pick(p); }},
  };
  Dispatch(kRows, Stage, *this, p);
}

void Laudry_View::Touch_Moved(Point p, eng::Finger*) {
  static const Touch_Row<Laudry_View> kRows[] = {
      {Hold_Cupboard_Cloth, [](Laudry_View& s, Point p) { s.To_Tub.Follow(p); }},
      {Hold_Dirty_Cloth, [](Laudry_View& s, Point p) { s.To_Drum.Follow(p); }},
      {Hold_Powder, [](Laudry_View& s, Point p) { s.Pour_Powder.Follow(p); }},
      {Hold_Liquid, [](Laudry_View& s, Point p) { s.Pour_Liquid.Follow(p); }},
      {Hold_Clean_Cloth, [](Laudry_View& s, Point p) { s.Back_To_Tub.Follow(p); }},
      {Hold_Line_Cloth, [](Laudry_View& s, Point p) { s.To_Line.Follow(p); }},
  };
  // Hold_Nothing and the initial 0 have no row here, so moves are ignored in those modes.
  Dispatch(kRows, Drag_Mode, *this, p);
}

void Laudry_View::Open_Cupboard() {
  shell::Play_Effect("Tap.mp3");
  Cupboard->setTag(2);
  Cupboard->setPicture("Tidora_laundry_kbaet_OPEN.png");
  for (eng::Sprite* cloth : Cupboard_Cloth) cloth->setShown(true);
  Burst_On(Cupboard);
  Stage = Fill_Tub;
  Hint_At(Cupboard_Cloth[0]);
}

// The door is closed twice: over the dirty clothes (then the powder is next) and over the
// clean ones (then the drying line comes).
void Laudry_View::Close_Door(int next_tag) {
  shell::Play_Effect("Tap.mp3");
  // The new tag blocks a repeated tap. On the first closing it goes from 1 to 2, and 2 is also the
  // value the Open_Clean_Door row later expects.
  Door->setTag(next_tag);
  Door->setPicture(kDoorClosed);
  Door->place(shell::Design(kDoorClosedAt));
  if (next_tag == Door_Shut_Full) {
    Burst_On(Door);
    Stage = Add_Powder;
    Hint_At(Powder);
    return;
  }
  Burst_On(Door_Back);
  // Dropping the drag mode keeps a finger that is still moving from steering a row during the
  // wipe. Stage stays at Shut_Empty_Door until the end of To_Drying's chain.
  Drag_Mode = Hold_Nothing;
  Hint_Hide();
  To_Drying();
}

void Laudry_View::Open_Door() {
  shell::Play_Effect("Tap.mp3");
  Door->setTag(Door_Open_Clean);
  Door->setPicture(kDoorOpen);
  Door->place(shell::Design(kDoorOpenAt));
  Burst_On(Door_Back);
  Stage = Empty_Drum;
  Hint_At(Drum_Cloth[0]);
  // The tub clothes were the carried items of To_Drum. They go back to their tub places, hidden,
  // to act as goals again, and the drum clothes get tag 1, the ready state, so they can be picked.
  for (int k = 0; k < Cloth_Count; ++k) {
    Tub_Cloth[k]->setShown(false);
    Tub_Cloth[k]->place(shell::Design(kTubCloth[k]));
    Drum_Cloth[k]->setTag(1);
  }
  Tub_Count = 0;
}

void Laudry_View::Start_Machine() {
  shell::Play_Effect("Tap.mp3");
  // Stage remains Press_Start during the wash, so the tag change is what stops the machine from
  // being started twice.
  Button->setTag(2);
  Hint_Hide();
  Button->setPicture("Tidora_laundry_WashingMachine_ButtonOn.png");
  Text_Panel->setPicture("Tidora_laundry_WashingMachine_Text_On.png");
  Run_Wash();
}

void Laudry_View::Pour(eng::Sprite* item, const Pour_Step& step) {
  const std::vector<std::string> frames = Frames(step.frames, 1, 16);
  // The caller's Pour_Step is a temporary that is gone before the first step runs, so the lambdas
  // capture this copy. Its text pointers are not copied deeply and must point to lasting strings,
  // as literals do.
  const Pour_Step s = step;
  // Each wait counts from the step before. Sixteen frames at 0.1 s take 1.6 s, so the liquid's
  // picture returns as its frames end and the powder's 0.4 s later. For the powder the waits add
  // up to 5.0 s before the next stage opens.
  Run_Chain({
      {0.5f, [item, s] { item->animate(eng::glideTo(0.5f, shell::Design(s.to))); }},
      {0.5f,
       [item, frames] { item->animate(eng::flipThrough(eng::Flipbook::make(frames, 0.1f))); }},
      // A frame run ends on its last picture; the box shows itself again.
      {s.picture_after, [item, s] { item->setPicture(s.picture); }},
      {0.5f, [this, s] { Burst_At(s.burst_at); }},
      {0.5f, [this, item] { Tool_Exit(item, 1.0f, item->position() + Point(1500.0f, 0.0f)); }},
      {1.0f,
       [this, s] {
         Stage = s.next_stage;
         Hint_At(s.next_hint);
       }},
  });
}

void Laudry_View::To_Washing() {
  Run_Chain({
      {0.5f,
       [this] {
         // The cupboard was added after the close-ups and would be drawn over the washing machine
         // if it stayed. It leaves 0.7 s into the wipe, 1.3 s before Washing opens.
         Curtain.Run(CurtainWipe::Below);
         // While the curtain covers the room the cupboard goes far away.
         Cupboard->animate(
             eng::inOrder(eng::pauseFor(0.7f), eng::glideTo(0.0f, Point(1500000.0f, 150000.0f))));
       }},
      {2.0f, [this] { Washing.Open(0.0f, 0.5f); }},
      {1.0f,
       [this] {
         Stage = Fill_Drum;
         Hint_At(Tub_Cloth[0]);
       }},
  });
}

void Laudry_View::Offer_Door(int next_stage) {
  // The hint appears at 0.5 s but the stage changes at 1.0 s, so a tap on the door in between does
  // not close it yet.
  Run_Chain({
      {0.5f, [this] { Hint_At(Door); }},
      {0.5f, [this, next_stage] { Stage = next_stage; }},
  });
}

void Laudry_View::Run_Wash() {
  Run_Chain({
      {0.5f,
       [this] {
         for (eng::Sprite* cloth : Drum_Cloth) {
           // At 45 degrees per 0.1 s a cloth makes a full turn in 0.8 s, about five turns before
           // the next step 4 s later.
           cloth->animate(eng::loopForever(eng::turnBy(0.1f, 45.0f)));
         }
       }},
      {4.0f,
       [this] {
         for (int k = 0; k < Cloth_Count; ++k) {
           // The endless turn has to be stopped first, or it would keep running against the turn
           // back to upright. That turn takes 0.3 s and ends before the door can be tapped at 0.5
           // s.
           Drum_Cloth[k]->stopActions();
           Drum_Cloth[k]->animate(eng::turnTo(0.3f, 0.0f));
           Drum_Cloth[k]->setPicture(Picture(kCleanCloth, k + 1));
         }
         Button->setPicture("Tidora_laundry_WashingMachine_ButtonOff.png");
         Text_Panel->setPicture("Tidora_laundry_WashingMachine_Text_Off.png");
         Burst_On(Door_Back);
       }},
      {0.5f,
       [this] {
         Stage = Open_Clean_Door;
         Hint_At(Door_Back);
       }},
  });
}

void Laudry_View::To_Drying() {
  Run_Chain({
      {0.5f,
       [this] {
         Curtain.Run(CurtainWipe::Below);
         Washing.Close(Point(0, 1500), 0.0f, 0.0f);
       }},
      {2.0f, [this] { Drying.Open(0.0f, 0.5f); }},
      {1.0f,
       [this] {
         // The tub clothes become carried items once more, so they are made ready in the same step
         // that opens the hanging stage, 3.5 s after the chain began.
         for (eng::Sprite* cloth : Tub_Cloth) cloth->setTag(1);
         Stage = Hang_Clothes;
         Hint_At(Tub_Cloth[0]);
       }},
  });
}
