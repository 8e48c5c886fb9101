#include "scenes/home/BedRoom_View.h"

using eng::Vec2;

Setting_Playarea* Setting_BedRoom_View = nullptr;

namespace {

const std::vector<Vec2> kLitter = {{361, 143}, {673, 136}, {910, 136}, {258, 242}, {483, 102},
                                   {351, 355}, {835, 305}, {502, 296}, {788, 94},  {838, 442}};
const std::vector<Vec2> kLitterInBin = {{42, 254},  {69, 235},  {113, 226}, {136, 223}, {105, 253},
                                        {172, 241}, {175, 265}, {129, 263}, {110, 216}, {75, 278}};

const char* const kDustPictures[BedRoom_View::Tool_Count] = {
    "Tidora_bedroom_Tool_1_Dust_%d.png", "Tidora_bedroom_Tool_2_Dust_%d.png",
    "Tidora_bedroom_Tool_3_Dust_%d.png", "Tidora_bedroom_Tool_4_Dust_%d.png",
    "Tidora_bedroom_Tool_5_Dust_%d.png"};
const std::vector<Vec2> kDust[BedRoom_View::Tool_Count] = {
    {{136, 446},
     {770, 384},
     {827, 227},
     {197, 181},
     {453, 542},
     {864, 367},
     {418, 206},
     {294, 288}},
    {{976, 342}, {116, 656}, {41, 460}, {901, 581}, {558, 602}},
    {{192, 458}, {100, 168}, {434, 292}, {660, 323}, {555, 199}},
    {{823, 703}, {272, 702}},
    {{439, 86}, {809, 88}},
};

const std::vector<Vec2> kPanelItems = {{92, 610}, {95, 494}, {102, 366}, {91, 269}, {95, 156}};

const Rubbing kRubbing{};
// Tools 3, 4 and 5.
const OneTouch kOneTouch[3] = {
    {.offset = {-50, 50},
     .frames = {"Tidora_bedroom_panel_item_3_Anim_1.png", "Tidora_bedroom_panel_item_3_Anim_2.png",
                "Tidora_bedroom_panel_item_3_Anim_3.png", "Tidora_bedroom_panel_item_3_Anim_4.png",
                "Tidora_bedroom_panel_item_3_Anim_5.png"},
     .frame_time = 0.1f,
     .tick_sound = "hammer_1.mp3",
     .ticks = 6},
    {.offset = {0, -50},
     .frames = {"Tidora_bedroom_panel_item_4_Anim_1.png", "Tidora_bedroom_panel_item_4_Anim_2.png",
                "Tidora_bedroom_panel_item_4_Anim_3.png"},
     .frame_time = 0.2f},
    {.offset = {0, 80},
     .frames = {"Tidora_bedroom_panel_item_5_Anim_1.png", "Tidora_bedroom_panel_item_5_Anim_2.png",
                "Tidora_bedroom_panel_item_5_Anim_3.png"},
     .frame_time = 0.2f},
};

}  // namespace

BedRoom_View::BedRoom_View()
    : PlayScene(Look{.background = "Tidora_bedroom_bg.jpg", .panel_global = &Setting_BedRoom_View},
                "BedRoom_View") {}

void BedRoom_View::Init_Values() {
  const int counts[Tool_Count] = {8, 5, 5, 2, 2};
  for (int k = 0; k < Tool_Count; ++k) {
    Dust_Count[k] = counts[k];
    Done_Counter[k] = 0;
  }
  Stage = 1;
  Drag_Mode = 0;
}

void BedRoom_View::Build() {
  Create_World(0);
  Create_Tool_Panel(0);
}

void BedRoom_View::Create_World(float) {
  Litter.on_all_binned = [this] { Litter_Done(); };
  Litter.Build(*this, {.item_pattern = "Tidora_bedroom_Garbauge_%d.png",
                       .copy_pattern = "Tidora_bedroom_Garbauge_%d.png",
                       .items = kLitter,
                       .copies = kLitterInBin});
  Hint_Later(2.0f, Litter.Item(0));
  for (int k = 0; k < Tool_Count; ++k) Dust[k] = Add_Row(this, kDustPictures[k], kDust[k]);
  Dust[0][0]->setLocalZOrder(10);
}

void BedRoom_View::Create_Tool_Panel(float) {
  Tools.Build(*this, {.item_pattern = "Tidora_bedroom_panel_item_%d.png", .items = kPanelItems});
}

void BedRoom_View::Touch_Began(Vec2 p, eng::Touch*) {
  if (Litter.Active()) {
    Litter.Pick(p);
    return;
  }
  if (Stage >= 1 && Stage <= Tool_Count && Tools.Hit(Stage, p)) Take_Tool(Stage, p);
}

void BedRoom_View::Touch_Moved(Vec2 p, eng::Touch*) {
  if (Litter.Active()) {
    Litter.Drag(p);
    return;
  }
  const int k = Drag_Mode;
  if (k == 1 || k == 2) {
    Finger_Sprite->setPosition(p);
    kRubbing.Rub(*this, Finger_Sprite, Dust[k - 1], [this, k](int i) { Spot_Rubbed(k, i); });
  } else if (k >= 3 && k <= Tool_Count) {
    kOneTouch[k - 3].Touch(*this, p, Dust[k - 1], [this, k](int i) { One_Touch_Done(k, i); });
  }
}

void BedRoom_View::Litter_Done() {
  Litter.End(1.0f);
  Stage = 1;
  Tools.Slide_In(4.0f);
  Hint_Later(4.5f, Tools.Item(1));
}

void BedRoom_View::Take_Tool(int k, Vec2 p) {
  Tools.Take(k, p);
  Drag_Mode = k;
  Hint_At(Dust[k - 1][0]);
}

void BedRoom_View::Spot_Rubbed(int k, int i) {
  const int done = ++Done_Counter[k - 1];
  if (k == 2) eng::logf("Tool_2_Complete_counter=%d", done);
  Hint_Hide();
  const int next = First_Ready(Dust[k - 1]);
  if (next >= 0) Hint_At(Dust[k - 1][next]);
  Burst_Point = Dust[k - 1][i]->getPosition();
  partice();
  if (done == Dust_Count[k - 1]) Tool_Finished(k);
}

void BedRoom_View::One_Touch_Done(int k, int i) {
  kOneTouch[k - 3].Give_Back(*this, k);
  const int done = ++Done_Counter[k - 1];
  Burst_Point = Dust[k - 1][i]->getPosition();
  partice();
  switch (k) {
    case 3:
      eng::logf("Tool_3_Complete_counter=%d", done);
      break;
    case 4:
      eng::logf("Tool_4_Complete_counter=%d", done);
      break;
    default:
      eng::logf("Tool_5_Complete_counter=%d", done);
      break;
  }
  const int next = First_Ready(Dust[k - 1]);
  if (next >= 0) Hint_At(Dust[k - 1][next]);
  if (done == Dust_Count[k - 1]) Tool_Finished(k);
}

void BedRoom_View::Tool_Finished(int k) {
  Drag_Mode = 100;
  Finger_Sprite->runAction(
      eng::Seq(eng::DelayTime(1.0f),
               eng::MoveTo(0.5f, Vec2(1500.0f * Sx(), Finger_Sprite->getPositionY()))));
  if (k == Tool_Count) {
    // The last tool ends the level; the panel stays away and the stage stays on the last tool.
    Level_End();
    return;
  }
  Tools.Slide_In(0.0f);
  Stage = k + 1;
  Hint_Later(1.2f, Tools.Item(k + 1));
}
