// Which scene each level starts with. A level whose scene is not built yet has no entry.
#pragma once

#include "eng/engine.h"

using LevelSceneFactory = eng::Scene* (*)();

// The first scene's factory of a level, or null when the level has none.
LevelSceneFactory Level_Scene_Factory(int level);
