// Writes generation after generation of the same keys through the settings store, saying on
// standard output when each flush starts and when it is done, until it is killed.
//
//   settings_writer FILE FIRST_GENERATION
#include <cstdio>
#include <cstdlib>
#include <string>

#include "eng/services.h"
#include "kill_protocol.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: settings_writer FILE FIRST_GENERATION\n");
    return 2;
  }
  eng::setLogEcho(false);
  eng::Settings& store = eng::Settings::instance();
  store.open(argv[1]);
  for (long generation = std::atol(argv[2]);; ++generation) {
    for (int k = 0; k < killtest::kKeys; ++k)
      store.storeInt(killtest::key(k).c_str(), killtest::value(generation, k));
    std::printf("start %ld\n", generation);
    std::fflush(stdout);
    if (!store.flush()) return 1;
    std::printf("done %ld\n", generation);
    std::fflush(stdout);
  }
}
