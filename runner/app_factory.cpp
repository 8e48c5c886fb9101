#include "app_factory.h"

#include "app/AppDelegate.h"

namespace runner {

std::unique_ptr<eng::Application> makeApp() {
  return createTidoraApp();
}

}  // namespace runner
