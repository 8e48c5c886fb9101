/*
 * Builds the gym's data once and hands it to the FiveToolScene constructor; this code has no touch
 * handling or step logic of its own. The room's own pictures and positions go in first, then two
 * calls work on the same data, and the last assignments have the final word over anything those
 * calls set.
 */
#include "scenes/outdoor/Gym_View.h"

#include "scenes/home/BedRoom_View.h"

Setting_Playarea* Setting_Gym_View = nullptr;

namespace {

FiveToolScene::Data Gym_Data() {
  FiveToolScene::Data d;
  // Ten item positions go with the ten places asked of Bin_Places; change both together.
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
              .copies = LitterPhase::Bin_Places(10),
              .hide_hint_on_pick = false,
              .hide_hint_on_drop = false};

  d.dust_pictures[0] = "Tidora_Gym_Tool_1_Dust_%d.png";
  d.dust_pictures[1] = "Tidora_bedroom_Tool_2_Dust_%d.png";
  d.dust_pictures[2] = "Tidora_Gym_Tool_3_Dust_%d.png";
  d.dust_pictures[3] = "Tidora_bedroom_Tool_4_Dust_%d.png";
  d.dust_pictures[4] = "Tidora_bedroom_Tool_5_Dust_%d.png";
  // Row i pairs with dust_pictures[i], so the rows hold 5, 5, 3, 2 and 2 spots, 17 in all.
  d.dust[0] = {{288, 522}, {511, 570}, {750, 606}, {599, 256}, {157, 484}};
  d.dust[1] = {{957, 544}, {795, 382}, {456, 542}, {64, 599}, {506, 448}};
  d.dust[2] = {{227, 450}, {599, 590}, {970, 458}};
  d.dust[3] = {{823, 703}, {272, 702}};
  d.dust[4] = {{199, 212}, {773, 224}};

  BedRoom_View::Give_Tools(d);
  d.Later_Room_Pace();
  // A tool in use, or one already used, is not taken again; and none answers before the panel
  // is called, 3.5 s after the last drop.
  d.panel.take_once = true;
  d.first_tool_after = 3.5f;
  return d;
}

}  // namespace

Gym_View::Gym_View()
    : FiveToolScene(Look{.background = "Tidora_gym_bg.jpg", .panel_global = &Setting_Gym_View},
                    "Gym_View", Gym_Data()) {}
