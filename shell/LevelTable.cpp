#include "shell/LevelTable.h"

#include <iterator>

// One line per level whose first scene exists; the entering overlay waits at 99 for the rest.
namespace {
struct LevelEntry {
  int level = 0;
  LevelSceneFactory factory = nullptr;
};

constexpr LevelEntry kLevels[] = {
    {0, nullptr},  // placeholder so the table is never empty
};
}  // namespace

LevelSceneFactory Level_Scene_Factory(int level) {
  for (const LevelEntry& e : kLevels) {
    if (e.level == level && level >= 1 && level <= 14) return e.factory;
  }
  return nullptr;
}
