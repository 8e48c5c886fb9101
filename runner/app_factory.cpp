/*
 * Gives the runner its app by calling the game's own factory.
 */
#include "app_factory.h"

#include "app/TidoraApp.h"

namespace runner {

std::unique_ptr<eng::App> makeApp() {
  return Make_Tidora_App();
}

}  // namespace runner
