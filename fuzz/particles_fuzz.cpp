// The particle description reader on any bytes, and the emitter it makes run for two seconds:
// no frame loops without end, the cap holds and every particle stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "eng/engine.h"

namespace {

eng::Pane* g_layer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogEcho(false);
  eng::Runtime::resetForTests();
  eng::PictureCatalogue::instance().setAssetsDir("/nonexistent-tidora-assets");
  eng::Scene* scene = eng::Scene::make();
  g_layer = eng::Pane::make();
  scene->attach(g_layer);
  eng::Runtime::instance()->startWith(scene);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Emitter::clearCache();
  eng::Emitter::defineFile("Fuzz.plist",
                           std::string_view(reinterpret_cast<const char*>(data), size));
  eng::Emitter* burst = eng::Emitter::make("Fuzz.plist");
  const eng::NodeRef<eng::Emitter> ref(burst);
  g_layer->attach(burst);
  for (int frame = 0; frame < 120 && ref.get() != nullptr; ++frame) {
    eng::Runtime::instance()->step();
    if (ref.get() == nullptr) break;
    if (burst->particles().size() > 2000) std::abort();
    for (const eng::Particle& p : burst->particles()) {
      if (!std::isfinite(p.pos.x) || !std::isfinite(p.pos.y) || !std::isfinite(p.currentSize()))
        std::abort();
    }
  }
  if (eng::Emitter* left = ref.get()) left->detach();
  eng::Runtime::instance()->step();
  return 0;
}
