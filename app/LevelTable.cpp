/*
 * Maps a level number to the function that makes its first scene, by walking a constant table of
 * number and factory pairs. No scene is made during the lookup: the caller receives a function
 * pointer, must test it for null, and chooses when to call it.
 */
#include "app/LevelTable.h"

#include "scenes/home/BathRoom_View.h"
#include "scenes/home/BedRoom_View.h"
#include "scenes/home/Kitchen_View.h"
#include "scenes/home/Laudry_View.h"
#include "scenes/home/LivingRoom_View.h"
#include "scenes/outdoor/BasketBall_View.h"
#include "scenes/outdoor/Garden_View.h"
#include "scenes/outdoor/Gym_View.h"
#include "scenes/outdoor/SwimmingPool_View.h"
#include "scenes/pets/DogCleaning_View.h"
#include "scenes/pets/Fish_Care_LevelScreen_View.h"
#include "scenes/vehicles/CarCleaning_View.h"
#include "scenes/vehicles/IceCreamTruck_View.h"
#include "scenes/vehicles/SchoolBus_View.h"

// One line per level whose first scene exists; the entering overlay waits at 99 for the rest.
namespace {
struct LevelEntry {
  int level = 0;
  LevelSceneFactory factory = nullptr;
};

// clang-format off
constexpr LevelEntry kLevels[] = {
    {1, &BedRoom_View::createScene},
    {2, &Fish_Care_LevelScreen_View::createScene},
    {3, &SchoolBus_View::createScene},
    {4, &Laudry_View::createScene},
    {5, &Garden_View::createScene},
    {6, &DogCleaning_View::createScene},
    {7, &LivingRoom_View::createScene},
    {8, &CarCleaning_View::createScene},
    {9, &Kitchen_View::createScene},
    {10, &BasketBall_View::createScene},
    {11, &BathRoom_View::createScene},
    {12, &IceCreamTruck_View::createScene},
    {13, &SwimmingPool_View::createScene},
    {14, &Gym_View::createScene},
};
// clang-format on
}  // namespace

// A linear search: 3 stops at the third row and gives the school bus factory, while 0 or 15
// matches no row and gives null.
LevelSceneFactory Level_Scene_Factory(int level) {
  for (const LevelEntry& e : kLevels) {
    // The range test applies on top of the match, so a row added for level 15 would stay
    // unreachable until this bound is raised too.
    if (e.level == level && level >= 1 && level <= 14) return e.factory;
  }
  return nullptr;
}
