// The library entry while the app shell defines none: the library is linked against this only
// after the game, so the game's own entry wins wherever it exists.
#include <memory>

#include "app/TidoraApp.h"

namespace {

class PlaceholderApp final : public eng::App {
 public:
  bool onLaunch() override { return true; }
  void onBackground() override {}
  void onForeground() override {}
};

}  // namespace

eng::App* Tidora_Library_Entry() {
  static std::unique_ptr<eng::App> app;
  app = std::make_unique<PlaceholderApp>();
  return app.get();
}
