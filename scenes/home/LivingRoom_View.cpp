/*
 * Fills one record with the room's litter and dust and passes it, with the panel global's address,
 * to the base constructor.
 */
#include "scenes/home/LivingRoom_View.h"

#include "scenes/home/BedRoom_View.h"

// Set in PlayScene::setUp; onLeave nulls it only while it still holds that scene's own panel.
Setting_Playarea* Setting_LivingRoom_View = nullptr;

namespace {

// Runs during construction, before setUp reads the window size, so nothing here may depend on it.
FiveToolScene::Data Living_Room_Data() {
  FiveToolScene::Data d;
  // The count given to Bin_Places matches the five items; change both together.
  d.litter = {.item_pattern = "Tidora_livingroom_Garbauge_%d.png",
              .copy_pattern = "Tidora_bedroom_Garbauge_%d.png",
              .items = {{508, 206}, {625, 356}, {36, 648}, {904, 181}, {675, 170}},
              .copies = LitterPhase::Bin_Places(5),
              .hide_hint_on_pick = false,
              .hide_hint_on_drop = false};
  d.dust_pictures[0] = "Tidora_Gym_Tool_1_Dust_%d.png";
  d.dust_pictures[1] = "Tidora_LivingRoom_Tool_2_Dust_%d.png";
  d.dust_pictures[2] = "Tidora_LivingRoom_Tool_3_Dust_%d.png";
  d.dust_pictures[3] = "Tidora_bedroom_Tool_4_Dust_%d.png";
  d.dust_pictures[4] = "Tidora_bedroom_Tool_5_Dust_%d.png";
  // Spots pair with dust_pictures by index: dust[3] has just one, at (714, 701).
  d.dust[0] = {{526, 500}, {229, 382}, {925, 474}};
  d.dust[1] = {{441, 680}, {961, 677}, {442, 362}};
  d.dust[2] = {{93, 540}, {360, 550}, {791, 166}};
  d.dust[3] = {{714, 701}};
  d.dust[4] = {{385, 148}};

  BedRoom_View::Give_Tools(d);
  d.Later_Room_Pace();
  return d;
}

}  // namespace

LivingRoom_View::LivingRoom_View()
    : FiveToolScene(
          Look{.background = "Tidora_livingroom_Bg.jpg", .panel_global = &Setting_LivingRoom_View},
          "LivingRoom_View", Living_Room_Data()) {}
