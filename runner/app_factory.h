// The application the runner plays.
#pragma once

#include <memory>

#include "eng/runtime.h"

namespace runner {

std::unique_ptr<eng::App> makeApp();

}  // namespace runner
