// The court's set-up and layout, the touch dispatch, the litter and the floor.
#include "scenes/outdoor/BasketBall_View.h"

#include <algorithm>

#include "app/Globals.h"

using eng::Point;

Setting_Playarea* Setting_BasketBall_View = nullptr;

namespace {

const std::vector<Design_Point> kLitterAt = {{114, 327}, {583, 404}, {506, 584}, {394, 470},
                                             {353, 291}, {114, 521}, {604, 674}, {971, 563},
                                             {620, 207}, {804, 701}};
const std::vector<Design_Point> kInBinAt = {{971, 373}, {916, 350}, {841, 352}, {953, 355},
                                            {915, 339}, {833, 346}, {897, 383}, {863, 366},
                                            {901, 360}, {913, 369}};

// The floor's checkpoints, in scan order: a row leftwards along the top, down the left side,
// back up through the left half, along the bottom, back through the right half, three last.
// Every one is met by the mop head somewhere with the finger inside the window.
const std::vector<Design_Point> kFloorCheckpoints = {
    {586, 349}, {522, 332}, {454, 323}, {397, 304}, {272, 286}, {204, 275}, {131, 264}, {55, 245},
    {62, 200},  {85, 158},  {128, 122}, {217, 87},  {262, 120}, {235, 170}, {170, 205}, {250, 225},
    {330, 255}, {420, 265}, {500, 275}, {460, 215}, {390, 190}, {320, 165}, {355, 128}, {425, 118},
    {495, 112}, {565, 110}, {635, 113}, {705, 120}, {775, 130}, {845, 143}, {915, 158}, {987, 176},
    {945, 228}, {880, 262}, {815, 292}, {745, 320}, {672, 340}, {630, 290}, {700, 262}, {770, 236},
    {840, 210}, {900, 195}, {820, 170}, {745, 175}, {690, 210}, {600, 240}, {560, 300}, {571, 162},
    {630, 181}, {330, 227}};

const Design_Point kCleanerParked{1500, 349};
const Design_Point kCleanerHome{902, 349};
const Point kMopOffset{-50, -210};  // window units from the finger

// The court bob: below the target's point, sinking 50 units and back, 1 s each way.
const HintMotion kCourtBob{.start = {0, 100}, .first = {0, 100}, .second = {0, 150}, .each = 1.0f};

}  // namespace

// What the touches do in each task. Scrubbing takes no taps: the stand's parts are all used.
const BasketBall_View::Task_Row BasketBall_View::kTaskRows[] = {
    {Task::Litter, &BasketBall_View::Litter_Began, &BasketBall_View::Litter_Moved},
    {Task::Floor, &BasketBall_View::Floor_Began, &BasketBall_View::Floor_Moved},
    {Task::Balls, &BasketBall_View::Ball_Began, &BasketBall_View::Ball_Moved},
    {Task::Stand, &BasketBall_View::Stand_Began, nullptr},
    {Task::Scrubbing, nullptr, &BasketBall_View::Scrub_Moved},
};

BasketBall_View::BasketBall_View()
    : PlayScene(Look{.background = "Tidora_basketball_Bg.jpg",
                     .panel_global = &Setting_BasketBall_View,
                     .finger_z = 0},
                "BasketBall_View") {}

void BasketBall_View::Init_Values() {
  Current = Task::Litter;
  Balls_Per_Kind = 4;
  Balls_Done = 0;
}

void BasketBall_View::Build() {
  Create_World(0);
  Create_Tool(0);
}

void BasketBall_View::onLeave() {
  PlayScene::onLeave();
  // The panel goes with the scene; the global must not outlive it.
  if (Setting_BasketBall_View == Panel()) Setting_BasketBall_View = nullptr;
}

Point BasketBall_View::Mop_At(Point p) {
  return p + kMopOffset;
}

// --- building ---

void BasketBall_View::Create_World(float) {
  Floor_Eraser.on_complete = [this] { Floor_Clean(); };
  Floor_Eraser.Build(*this, {.capacity = 50, .points = kFloorCheckpoints});
  Court_Dust = Add_Sprite(this, "Tidora_basketball_CordFloorDust.png", {517, 177}, 10);
  Litter.on_all_binned = [this] { Litter_Done(); };
  Litter.Build(*this, {.item_pattern = "Tidora_basketball_dast_%d.png",
                       .copy_pattern = "Tidora_basketball_dast_%d.png",
                       .items = kLitterAt,
                       .copies = kInBinAt,
                       .behind = {{"Tidora_Dustbin_Top.png", {888, 354}}},
                       .in_front = {{"Tidora_Dustbin.png", {889, 248.5f}}},
                       .drop_at = {890, 390},
                       .bin_z = 100,
                       .item_z = 120,
                       .carried_z = 120,
                       .hint = kCourtBob,
                       .burst_delay = 1.0f});
  Stand = Add_Sprite(this, "Tidora_basketball_stand.png", {798, 531}, 10, 1);
  Build_Ball_Layer();
  Build_Stand();
  Hint_Later(2.0f, Litter.Item(0), kCourtBob);
}

void BasketBall_View::Create_Tool(float) {
  Floor_Cleaner = Add_Sprite(this, "Tidora_FloorCleaner_use.png", kCleanerParked, 30, 1);
  Mop_Hit_Box = Add_Sprite(this, "DustbinDummy.png", kCleanerHome, 30, 1);
  Mop_Hit_Box->setScale(0.35f * shell::Fx(), 0.2f * shell::Fy());
  Mop_Hit_Box->setAngle(15.0f);
  Mop_Hit_Box->setShown(false);
  Stand_Tool = Add_Sprite(Stand_CloseUp, "Tidora_basketball_stand_Cleaning_Tool_Anim_1.png",
                          {-1000, 253}, 130, 1);
  Stand_Probe = Add_Sprite(Stand_CloseUp, "Tidora_FootBall_2.png", {-1000, 253}, 150, 1);
  Stand_Probe->setShown(false);
}

// --- touches ---

void BasketBall_View::Touch_Began(Point p, eng::Finger*) {
  for (const Task_Row& row : kTaskRows) {
    if (row.task == Current && row.began != nullptr) (this->*row.began)(p);
  }
}

void BasketBall_View::Touch_Moved(Point p, eng::Finger* touch) {
  Finger_Sprite->place(p);
  for (const Task_Row& row : kTaskRows) {
    if (row.task == Current && row.moved != nullptr) (this->*row.moved)(p, touch);
  }
}

void BasketBall_View::Touch_Ended(Point, eng::Finger*) {
  // Litter let go short of the bin goes back where it lay; nothing else is given back.
  if (Current == Task::Litter) Litter.Give_Back();
}

void BasketBall_View::Court_Bob(const eng::Node* target) {
  Hint_At(target, kCourtBob);
}

// --- litter ---

void BasketBall_View::Litter_Began(Point p) {
  Litter.Pick(p);
}

void BasketBall_View::Litter_Moved(Point p, eng::Finger*) {
  Litter.Drag(p);
}

void BasketBall_View::Litter_Done() {
  Litter.End(1.0f);
  Current = Task::Floor;
  Move(Floor_Cleaner, eng::inOrder(eng::pauseFor(3.0f), eng::backInOut(eng::glideTo(
                                                            1.0f, shell::Design(kCleanerHome)))));
}

// --- the floor ---

void BasketBall_View::Floor_Began(Point p) {
  if (!Tap_Step(Floor_Cleaner, p)) return;
  setMask();
  Floor_Cleaner->stopActions();  // taken on its way in, it stays in the finger
  Floor_Cleaner->place(p);
  Hint_Hide();
  Is_Effect_Sound_Playing = false;
}

void BasketBall_View::Floor_Moved(Point p, eng::Finger* touch) {
  // The cleaner works only while the finger is on it.
  if (Floor_Cleaner->tag() != 2 || !Floor_Cleaner->bounds().contains(p)) return;
  Mop_Hit_Box->place(Mop_At(p));
  Floor_Cleaner->place(p);
  Floor_Eraser.Erase(Mop_Hit_Box, touch->point(), touch->previousPoint());
}

void BasketBall_View::Floor_Clean() {
  Current = Task::None;
  Run_Chain({
      {1.5f, [this] { Floor_Handover(); }},
      {3.0f, [this] { Ball_Task_Start(); }},
      {5.5f, [this] { Ball_Hint(); }},
  });
}

void BasketBall_View::Floor_Handover() {
  Move(Floor_Cleaner,
       eng::inOrder(eng::pauseFor(1.0f),
                    eng::backInOut(eng::glideTo(2.0f, Point(2000, Floor_Cleaner->y())))));
}

void BasketBall_View::setMask() {
  if (Current == Task::Floor) {
    Floor_Eraser.Start();
    Floor_Eraser.Mask({Background, Court_Dust}, Court_Dust);
  } else {
    Wood_Eraser.Start();
    Wood_Eraser.Mask({Dirty_Wood}, Dirty_Wood);
  }
}
