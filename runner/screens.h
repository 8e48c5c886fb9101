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

// Rows of one script stand in the order of their shots.
inline constexpr Screen kScreens[] = {
    {"Loading", "shell_tour.txt", "01_loading"},
    {"Title", "shell_tour.txt", "02_title"},
    {"LanguagePicker", "shell_tour.txt", "03_language_picker"},
    {"SocialLinks", "shell_tour.txt", "04_social_links"},
    {"LevelMap", "shell_tour.txt", "06_level_map"},
    {"EnteringOverlay", "shell_tour.txt", "07_entering_overlay"},
    {"LeavingOverlay", "shell_tour.txt", "09_leaving_overlay"},
    {"L01Bedroom", "level01_bedroom.txt", "04_tool_1"},
    {"L02Aquarium", "level02_aquarium.txt", "06_sand_dug"},
    {"L02FishTreatment", "level02_fish_treatments.txt", "04_fish_1_syringe"},
    {"L03SchoolBus", "schoolbus_level.txt", "02_bus_foaming"},
    {"L03BusInside", "schoolbus_level.txt", "05_inside_binned"},
    {"L03ClassRoom", "schoolbus_level.txt", "11_dust_wiping"},
    {"L04Laundry", "laundry_level.txt", "laundry_3_washing"},
    {"L05Garden", "garden_level.txt", "04_slide"},
    {"L06Dog", "dog_level.txt", "dog_03_soaped"},
    {"L07LivingRoom", "livingroom_level.txt", "livingroom_3_rubbed"},
    {"L08CarWash", "carwash_level.txt", "04_spraying"},
    {"L09Kitchen", "kitchen_level.txt", "04_fridge_towel"},
    {"L10Basketball", "basketball_level.txt", "04_floor_half_erased"},
    {"L11Bathroom", "bathroom_level.txt", "05_sink_spray"},
    {"L12IceCreamTruck", "icecream_truck_level.txt", "04_rubbing"},
    {"L13SwimmingPool", "swimmingpool_level.txt", "pool_3_scrubbed"},
    {"L14Gym", "gym_level.txt", "gym_3_rubbed"},
};

}  // namespace runner
