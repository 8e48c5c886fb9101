// The storm's levels: one row a level, each with the way a player reaches it from the level map
// and the runner script (runner/scripts) that plays it. A locked room (12 to 14) asks for a
// rewarded video first and opens once the host reports it; level 2 starts in its menus, and the
// rows after its first go on through them.
#include "app/Globals.h"
#include "scenes/pets/Fish_Care_LevelScreen_View.h"
#include "scenes/pets/Fish_Treatment_LevelScreen_View.h"
#include "storm/storm.h"

namespace storm {

namespace {

using Menu = Fish_Care_LevelScreen_View;
using FishMenu = Fish_Treatment_LevelScreen_View;

// The level-2 menu's entries: 1 the aquarium, 2 the fish.
Step menuEntry(int entry) {
  return press<Menu>([entry](Menu& menu) -> const eng::Node* {
    return static_cast<std::size_t>(entry) <= menu.Entries.size() ? menu.Entries[entry - 1]
                                                                  : nullptr;
  });
}

// The first fish not treated yet (a treated one's button is dead).
Step untreatedFish() {
  return press<FishMenu>([](FishMenu& menu) -> const eng::Node* {
    for (std::size_t k = 1; k <= menu.Fish_Buttons.size(); ++k) {
      if (!Fish_No_Treatment_Complete[k]) return menu.Fish_Buttons[k - 1];
    }
    return nullptr;
  });
}

}  // namespace

const std::vector<Level>& levels() {
  // clang-format off
  static const std::vector<Level> kLevels = {
      {"Level01Bedroom", {room(1), waitFor("BedRoom_View")}, "level01_bedroom.txt"},
      {"Level02Menus", {room(2), waitFor("Fish_Care_LevelScreen_View")}, "level02_aquarium.txt"},
      {"Level02FishMenu", {room(2), waitFor("Fish_Care_LevelScreen_View"), menuEntry(2),
                           waitFor("Fish_Treatment_LevelScreen_View")},
       "level02_fish_treatments.txt"},
      {"Level02Treatment", {room(2), waitFor("Fish_Care_LevelScreen_View"), menuEntry(2),
                            waitFor("Fish_Treatment_LevelScreen_View"), untreatedFish(),
                            waitFor("Fish_Treatment_View")}, "level02_fish_treatments.txt"},
      {"Level02Aquarium", {room(2), waitFor("Fish_Care_LevelScreen_View"), menuEntry(1),
                           waitFor("Fish_Aquariam_View")}, "level02_aquarium.txt"},
      {"Level03SchoolBus", {room(3), waitFor("SchoolBus_View")}, "schoolbus_level.txt"},
      {"Level04Laundry", {room(4), waitFor("Laudry_View")}, "laundry_level.txt"},
      {"Level05Garden", {room(5), waitFor("Garden_View")}, "garden_level.txt"},
      {"Level06Dog", {room(6), waitFor("DogCleaning_View")}, "dog_level.txt"},
      {"Level07LivingRoom", {room(7), waitFor("LivingRoom_View")}, "livingroom_level.txt"},
      {"Level08CarWash", {room(8), waitFor("CarCleaning_View")}, "carwash_level.txt"},
      {"Level09Kitchen", {room(9), waitFor("Kitchen_View")}, "kitchen_level.txt"},
      {"Level10Court", {room(10), waitFor("BasketBall_View")}, "basketball_level.txt"},
      {"Level11Bathroom", {room(11), waitFor("BathRoom_View")}, "bathroom_level.txt"},
      {"Level12IceCreamTruck", {room(12), reward(), room(12), waitFor("IceCreamTruck_View")},
       "icecream_truck_level.txt"},
      {"Level13SwimmingPool", {room(13), reward(), room(13), waitFor("SwimmingPool_View")},
       "swimmingpool_level.txt"},
      {"Level14Gym", {room(14), reward(), room(14), waitFor("Gym_View")}, "gym_level.txt"},
  };
  // clang-format on
  return kLevels;
}

}  // namespace storm
