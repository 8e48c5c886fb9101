#include "scenes/outdoor/Gym_View.h"

#include "scenes/home/BedRoom_View.h"

Setting_Playarea* Setting_Gym_View = nullptr;

namespace {

FiveToolScene::Data Gym_Data() {
  FiveToolScene::Data d;
  d.litter = {.item_pattern = "Tidora_bedroom_Garbauge_%d.png",
              .copy_pattern = "Tidora_bedroom_Garbauge_%d.png",
              .items = {{586, 433},
                        {763, 317},
                        {963, 358},
                        {665, 260},
                        {462, 372},
                        {355, 307},
                        {782, 530},
                        {276, 464},
                        {909, 230},
                        {292, 241}},
              .copies = {{42, 254},
                         {69, 235},
                         {113, 226},
                         {136, 223},
                         {105, 253},
                         {172, 241},
                         {175, 265},
                         {129, 263},
                         {110, 216},
                         {75, 278}},
              .hide_hint_on_pick = false,
              .hide_hint_on_drop = false};
  // After the last drop: the litter stays live 1 s, then the bin leaves; the first tool answers
  // from 3.5 s, when the panel is called (it comes from 4 s to 5 s); its hint starts at 5 s.
  d.flag_clear_after = 1.0f;
  d.bin_leave_after = 1.0f;
  d.first_tool_after = 3.5f;
  d.panel_after = 4.0f;
  d.panel_hint_after = 5.0f;

  d.dust_pictures[0] = "Tidora_Gym_Tool_1_Dust_%d.png";
  d.dust_pictures[1] = "Tidora_bedroom_Tool_2_Dust_%d.png";
  d.dust_pictures[2] = "Tidora_Gym_Tool_3_Dust_%d.png";
  d.dust_pictures[3] = "Tidora_bedroom_Tool_4_Dust_%d.png";
  d.dust_pictures[4] = "Tidora_bedroom_Tool_5_Dust_%d.png";
  d.dust[0] = {{288, 522}, {511, 570}, {750, 606}, {599, 256}, {157, 484}};
  d.dust[1] = {{957, 544}, {795, 382}, {456, 542}, {64, 599}, {506, 448}};
  d.dust[2] = {{227, 450}, {599, 590}, {970, 458}};
  d.dust[3] = {{823, 703}, {272, 702}};
  d.dust[4] = {{199, 212}, {773, 224}};

  d.panel = BedRoom_View::Panel_Data();
  // A tool in use, or one already used, cannot be taken again.
  d.panel.take_once = true;
  d.rubbing = BedRoom_View::Rubbing_Data();
  for (int k = 3; k <= 5; ++k) d.one_touch[k - 3] = BedRoom_View::One_Touch_Data(k);
  d.one_touch[1].work_sound = "Rubbing.mp3";
  d.one_touch[2].work_sound = "Rubbing.mp3";
  d.Slow_Hints();

  d.hint_next_tool = false;
  d.stop_sound_on_finish = true;
  d.level_end_after = 1.0f;
  return d;
}

}  // namespace

Gym_View::Gym_View()
    : FiveToolScene(Look{.background = "Tidora_gym_bg.jpg", .panel_global = &Setting_Gym_View},
                    "Gym_View", Gym_Data()) {}
