// The application the runner plays.
#pragma once

#include <memory>

#include "eng/director.h"

namespace runner {

// The game's application object; a small built-in scene while the game has none.
std::unique_ptr<eng::Application> makeApp();

}  // namespace runner
