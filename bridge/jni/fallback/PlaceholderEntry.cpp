// The library entry while the app shell defines none: the library is linked against this only
// after the game, so the game's own entry wins wherever it exists.
#include <memory>

#include "app/AppDelegate.h"

namespace {

class PlaceholderApp final : public eng::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

}  // namespace

eng::Application* Tidora_Library_Entry() {
  static std::unique_ptr<eng::Application> app;
  app = std::make_unique<PlaceholderApp>();
  return app.get();
}
