// The application the runner plays.
#pragma once

#include <memory>

#include "eng/director.h"

namespace runner {

std::unique_ptr<eng::Application> makeApp();

}  // namespace runner
