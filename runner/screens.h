// The game's screens, each at its busiest moment: a script of runner/scripts played from launch
// up to one of its shots. The benchmarks time these frames and the drawing tests hold the
// back-ends against each other on them. A screen (a new level) joins with one row.
#pragma once

namespace runner {

struct Screen {
  const char* name = "";
  const char* script = "";  // in runner/scripts
  const char* shot = "";
};

// Rows of one script stand in the order of their shots. A level's moment is its heaviest shot
// (found with TIDORA_SCREENS=all in the screen benchmarks), the level map's with the map scrolled
// to its bottom and, beside it, while it glides there.
inline constexpr Screen kScreens[] = {
    {"Loading", "shell_tour.txt", "01_loading"},
    {"Title", "shell_tour.txt", "02_title"},
    {"LanguagePicker", "shell_tour.txt", "03_language_picker"},
    {"SocialLinks", "shell_tour.txt", "04_social_links"},
    {"LevelMapGliding", "shell_tour.txt", "05_level_map_top"},
    {"LevelMap", "shell_tour.txt", "06_level_map"},
    {"EnteringOverlay", "shell_tour.txt", "07_entering_overlay"},
    {"LeavingOverlay", "shell_tour.txt", "09_leaving_overlay"},
    {"L01Bedroom", "level01_bedroom.txt", "03_litter_binned"},
    {"L02Aquarium", "level02_aquarium.txt", "03_aquarium"},
    {"L02FishTreatment", "level02_fish_treatments.txt", "04_fish_1_syringe"},
    {"L03SchoolBus", "schoolbus_level.txt", "02_bus_foaming"},
    {"L03BusInside", "schoolbus_level.txt", "04_inside"},
    {"L03ClassRoom", "schoolbus_level.txt", "11_dust_wiping"},
    {"L04Laundry", "laundry_level.txt", "laundry_2_machine"},
    {"L05Garden", "garden_level.txt", "07_rod_popup"},
    {"L06Dog", "dog_level.txt", "dog_05_dry"},
    {"L07LivingRoom", "livingroom_level.txt", "livingroom_2_panel"},
    {"L08CarWash", "carwash_level.txt", "04_spraying"},
    {"L09Kitchen", "kitchen_level.txt", "06_curtain"},
    {"L10Basketball", "basketball_level.txt", "08_stand_closeup"},
    {"L11Bathroom", "bathroom_level.txt", "07_toilet"},
    {"LevelEnd", "bathroom_level.txt", "12_level_end"},
    {"L12IceCreamTruck", "icecream_truck_level.txt", "04_rubbing"},
    {"L13SwimmingPool", "swimmingpool_level.txt", "pool_5_landed"},
    {"L14Gym", "gym_level.txt", "gym_5_last_tool"},
};

}  // namespace runner
