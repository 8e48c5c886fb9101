/*
 * Supplies the bedroom's data to the five-tool scene, which plays the level. Bedroom_Data fills in
 * the room's own litter and dust places, then calls Give_Tools for the panel, the rubbing and the
 * one-touch tools. The tools are kept apart from the places so that another room can take them
 * over with a layout of its own.
 */
#include "scenes/home/BedRoom_View.h"

using eng::Point;

Setting_Playarea* Setting_BedRoom_View = nullptr;

namespace {

FiveToolScene::Data Bedroom_Data() {
  FiveToolScene::Data d;
  d.litter = {.item_pattern = "Tidora_bedroom_Garbauge_%d.png",
              .copy_pattern = "Tidora_bedroom_Garbauge_%d.png",
              .items = {{361, 143},
                        {673, 136},
                        {910, 136},
                        {258, 242},
                        {483, 102},
                        {351, 355},
                        {835, 305},
                        {502, 296},
                        {788, 94},
                        {838, 442}},
              .copies = LitterPhase::Bin_Places(10)};
  const char* const pictures[FiveToolScene::Tool_Count] = {
      "Tidora_bedroom_Tool_1_Dust_%d.png", "Tidora_bedroom_Tool_2_Dust_%d.png",
      "Tidora_bedroom_Tool_3_Dust_%d.png", "Tidora_bedroom_Tool_4_Dust_%d.png",
      "Tidora_bedroom_Tool_5_Dust_%d.png"};
  // Tool numbers in the picture names start at 1 and the index at 0, so dust[k] holds the spots
  // drawn with the pictures of tool k + 1.
  for (int k = 0; k < FiveToolScene::Tool_Count; ++k) d.dust_pictures[k] = pictures[k];
  d.dust[0] = {{136, 446}, {770, 384}, {827, 227}, {197, 181},
               {453, 542}, {864, 367}, {418, 206}, {294, 288}};
  d.dust[1] = {{976, 342}, {116, 656}, {41, 460}, {901, 581}, {558, 602}};
  d.dust[2] = {{192, 458}, {100, 168}, {434, 292}, {660, 323}, {555, 199}};
  d.dust[3] = {{823, 703}, {272, 702}};
  d.dust[4] = {{439, 86}, {809, 88}};
  d.raise_first_spot = true;
  BedRoom_View::Give_Tools(d);
  return d;
}

}  // namespace

BedRoom_View::BedRoom_View()
    : FiveToolScene(
          Look{.background = "Tidora_bedroom_bg.jpg", .panel_global = &Setting_BedRoom_View},
          "BedRoom_View", Bedroom_Data()) {}

// Writes only the panel, rubbing and one_touch, so a caller's litter and dust stay as they were,
// whether set before or after.
void BedRoom_View::Give_Tools(FiveToolScene::Data& d) {
  d.panel = Panel_Data();
  d.rubbing = {};
  // Tools 3, 4 and 5 land in one_touch[0], [1] and [2].
  for (int k = 3; k <= 5; ++k) d.one_touch[k - 3] = One_Touch_Data(k);
}

ToolPanel::Data BedRoom_View::Panel_Data() {
  return {.item_pattern = "Tidora_bedroom_panel_item_%d.png",
          .items = {{92, 610}, {95, 494}, {102, 366}, {91, 269}, {95, 156}}};
}

OneTouch BedRoom_View::One_Touch_Data(int k) {
  const char* const frames = "Tidora_bedroom_panel_item_%d_Anim_%d.png";
  switch (k) {
    case 3:
      return {.offset = {-50, 50},
              .frames = Frames(frames, 1, 5, 3),
              .frame_time = 0.1f,
              .tick_sound = "hammer_1.mp3",
              .ticks = 6};
    case 4:
      return {.offset = {0, -50}, .frames = Frames(frames, 1, 3, 4), .frame_time = 0.2f};
    // Meant for tool 5, but any k other than 3 and 4 ends here and gets tool 5's frames.
    default:
      return {.offset = {0, 80}, .frames = Frames(frames, 1, 3, 5), .frame_time = 0.2f};
  }
}
