#include "scenes/vehicles/IceCreamTruck_View.h"

#include "scenes/home/ToolWork.h"

using eng::Point;

Setting_Playarea* Setting_IceCreamTruck_View = nullptr;

namespace {

constexpr Design_Point kTruckAt{407, 415};
const std::vector<Design_Point> kLooseItemsAt = {{447, 446}, {688, 292}, {167, 326}, {105, 300},
                                                 {706, 464}, {376, 293}, {66, 431}};
constexpr Design_Point kDirtAt{388, 414};
constexpr Design_Point kBoardAt{898, 212};
constexpr Design_Point kBoardDoneAt{911, 284};
constexpr Design_Point kHand1Parked{5000, 432};  // off screen until it first points
constexpr Design_Point kRubToolAt{924, 628};
constexpr Design_Point kHammerAt{922, 430};

// Window units.
constexpr Point kHammerOnItem{20, 50};  // from the item's position
constexpr Point kLeaveRight{1500, 0};   // a finished tool leaves by this, off the right edge

constexpr float kTruckScale = 0.8f;  // of the window factors, for the truck and all on it
constexpr int kHammerBlows = 5;

const Rubbing kRub{.hide_hint = true};  // "Rubbing.mp3", by 2 down to 10, hand 1 away

const char* const kToolPicture = "Tidora_IceCreamTruck_Tool_%d.png";
const char* const kRubInUse = "Tidora_IceCreamTruck_Tool_1_USE.png";
const char* const kHammerInUse = "Tidora_GARDEN_Horse_Level_1_Tool_3.png";
const char* const kHammerFrames = "Tidora_GARDEN_horse_Tool_3_Anim_%d.png";
const char* const kBoardDone = "Tidora_IceCreamTruck_Board_Done.png";

}  // namespace

IceCreamTruck_View::IceCreamTruck_View()
    : PlayScene(Look{.background = "Tidora_IceCreamTruck_bg.jpg",
                     .panel_global = &Setting_IceCreamTruck_View,
                     .hint_hand = false},  // two hands of its own, at z 500
                "IceCreamTruck_View") {}

void IceCreamTruck_View::Init_Values() {
  Stage = Take_Rub_Tool;
  Item_Count = static_cast<int>(kLooseItemsAt.size());
}

void IceCreamTruck_View::Build() {
  Background->setTag(1);
  auto on_truck = [this](const std::string& picture, Design_Point at) {
    eng::Sprite* s = Add_Sprite(this, picture, at, 0, 1);
    s->setScale(kTruckScale * shell::Fx(), kTruckScale * shell::Fy());
    return s;
  };
  Truck = on_truck("Tidora_IceCreamTruck_Char.png", kTruckAt);
  for (std::size_t i = 0; i < kLooseItemsAt.size(); ++i) {
    Loose_Items.push_back(on_truck(
        Picture("Tidora_IceCreamTruck_Item_%d.png", static_cast<int>(i) + 1), kLooseItemsAt[i]));
  }
  Dirt = on_truck("Tidora_IceCreamTruck_Dust.png", kDirtAt);
  Menu_Board = on_truck("Tidora_IceCreamTruck_MenuBoard.png", kBoardAt);
  // Hand 1 is the base's hint hand, so the shared hint helpers move it.
  Hint_Hand = Add_Sprite(this, "Hand_Hint.png", kHand1Parked, 500);
  Create_Tool_Panel(0);
}

void IceCreamTruck_View::Create_Tool_Panel(float) {
  Hint_Hand_2 = Add_Sprite(this, "Hand_Hint.png", kRubToolAt, 500);
  Rub_Tool = Add_Sprite(this, Picture(kToolPicture, 1), kRubToolAt, 0, 1);
  Hammer = Add_Sprite(this, Picture(kToolPicture, 2), kHammerAt, 0, 1);
  Hint_Run_Action(Hint_Hand_2, Rub_Tool->x(), Rub_Tool->y());
}

// --- touches ---

void IceCreamTruck_View::Touch_Began(Point p, eng::Finger*) {
  static const Touch_Row<IceCreamTruck_View> kRows[] = {
      {Take_Rub_Tool, [](IceCreamTruck_View& s, Point p) { s.Take_Rub(p); }},
      {Take_Hammer, [](IceCreamTruck_View& s, Point p) { s.Take_Hammer_Tool(p); }},
      {Tap_Menu_Board, [](IceCreamTruck_View& s, Point p) { s.Tap_Board(p); }},
  };
  Dispatch(kRows, Stage, *this, p);
}

void IceCreamTruck_View::Touch_Moved(Point p, eng::Finger*) {
  static const Touch_Row<IceCreamTruck_View> kRows[] = {
      {Rubbing_Dirt, [](IceCreamTruck_View& s, Point p) { s.Rub_Moved(p); }},
      {Hammering, [](IceCreamTruck_View& s, Point p) { s.Hammer_Moved(p); }},
  };
  Dispatch(kRows, Drag_Mode, *this, p);
}

void IceCreamTruck_View::Take_Rub(Point p) {
  Take(Rub_Tool, p, kRubInUse, Dirt, Rubbing_Dirt);
}

void IceCreamTruck_View::Take_Hammer_Tool(Point p) {
  Take(Hammer, p, kHammerInUse, Loose_Items[0], Hammering);
}

void IceCreamTruck_View::Take(eng::Sprite* tool, Point p, const char* picture,
                              const eng::Node* target, int drag_mode) {
  // A taken tool is not taken again: it answers the finger through the drag mode.
  if (tool->tag() != 1 || !tool->bounds().contains(p)) return;
  shell::Play_Effect("Tap.mp3");
  tool->setTag(2);
  Hide_Hand(Hint_Hand_2);
  Hint_At(target);
  tool->setPicture(picture);
  tool->place(p);
  Drag_Mode = drag_mode;
}

void IceCreamTruck_View::Tap_Board(Point p) {
  if (Menu_Board->tag() != 1 || !Menu_Board->bounds().contains(p)) return;
  shell::Play_Effect("Tap.mp3");
  Menu_Board->setTag(2);
  Hide_Hand(Hint_Hand_2);
  Menu_Board->setPicture(kBoardDone);
  Menu_Board->place(shell::Design(kBoardDoneAt));
  Burst_On(Menu_Board);
  Drag_Mode = Busy;
  Run_Later(1.0f, [this] { Level_End(); });
}

// --- the dirt ---

void IceCreamTruck_View::Rub_Moved(Point p) {
  Rub_Tool->place(p);
  kRub.Rub(*this, Rub_Tool, {Dirt}, [this](int) { Dirt_Clean(); });
}

void IceCreamTruck_View::Dirt_Clean() {
  Drag_Mode = Busy;
  Run_Chain({
      // 0.5 s: the rub tool leaves; 2.0 s: the burst; 2.5 s: hand 2 on the hammer; 3.0 s: the
      // hammer may be taken.
      On<eng::Sprite>(0.5f, Rub_Tool, [this](eng::Sprite& tool) { Leave(tool); }),
      On<eng::Sprite>(1.5f, Dirt, [this](eng::Sprite& dirt) { Burst_On(&dirt); }),
      On<eng::Sprite>(
          0.5f, Hammer,
          [this](eng::Sprite& hammer) { Hint_Run_Action(Hint_Hand_2, hammer.x(), hammer.y()); }),
      {0.5f, [this] { Stage = Take_Hammer; }},
  });
}

// --- the loose items ---

void IceCreamTruck_View::Hammer_Moved(Point p) {
  Hammer->place(p);
  const int i = First_Ready_Meeting(Loose_Items, Hammer->bounds());
  if (i >= 0) Fix_Item(i);
}

void IceCreamTruck_View::Fix_Item(int i) {
  // The item stays ready until its fade; the busy drag mode keeps it from a second contact.
  Drag_Mode = Busy;
  Hint_Hide();
  eng::Sprite* item = Loose_Items[i];
  const Point on_item = item->position() + kHammerOnItem;
  Run_Chain({
      // 0.5 s: the hammer onto the item.
      On<eng::Sprite>(
          0.5f, Hammer,
          [on_item](eng::Sprite& hammer) { Move(&hammer, eng::glideTo(0.3f, on_item)); }),
      // 1.0 s: it knocks; the blows sound at 1.7, 2.4, 3.1, 3.8 and 4.5 s.
      On<eng::Sprite>(0.5f, Hammer,
                      [this](eng::Sprite& hammer) {
                        hammer.animate(eng::loopForever(eng::flipThrough(
                            eng::Flipbook::make(Frames(kHammerFrames, 1, 9), 0.1f))));
                        Tick_Sounds(*this, "hammer_1.mp3", kHammerBlows, 0.7f);
                      }),
      // 5.0 s: the item is fixed and fades; the hammer rests.
      On<eng::Sprite>(4.0f, item,
                      [](eng::Sprite& fixed) {
                        fixed.animate(eng::fadeDown(0.5f));
                        fixed.setTag(2);
                      }),
      On<eng::Sprite>(0.0f, Hammer,
                      [this](eng::Sprite& hammer) {
                        hammer.stopActions();
                        hammer.setPicture(kHammerInUse);
                        ++Done_Counter;
                      }),
      // 5.5 s: the next item, or the end of the task.
      {0.5f, [this] { Item_Fixed(); }},
  });
}

void IceCreamTruck_View::Item_Fixed() {
  if (Done_Counter < Item_Count) {
    const int next = First_Ready(Loose_Items);
    if (next >= 0) Hint_At(Loose_Items[next]);
    Drag_Mode = Hammering;
    return;
  }
  // The one burst of the task comes after the last item.
  Drag_Mode = Busy;
  Run_Chain({
      // 0.5 s: the hammer leaves; 1.0 s: the burst, and hand 2 on the board; 1.5 s: the board
      // may be tapped.
      On<eng::Sprite>(0.5f, Hammer, [this](eng::Sprite& hammer) { Leave(hammer); }),
      On<eng::Sprite>(0.5f, Truck, [this](eng::Sprite& truck) { Burst_On(&truck); }),
      On<eng::Sprite>(
          0.0f, Menu_Board,
          [this](eng::Sprite& board) { Hint_Run_Action(Hint_Hand_2, board.x(), board.y()); }),
      {0.5f, [this] { Stage = Tap_Menu_Board; }},
  });
}

// --- helpers ---

void IceCreamTruck_View::Leave(eng::Sprite& tool) {
  Tool_Exit(&tool, 1.0f, tool.position() + kLeaveRight);
}

void IceCreamTruck_View::Hide_Hand(eng::Sprite* hand) {
  hand->stopActions();
  hand->setShown(false);
}
