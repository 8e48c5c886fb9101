// The picture manifest on any bytes: whatever it declares has a size a texture can have.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "eng/services.h"
#include "eng/sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogEcho(false);
  // No picture exists as a file: every size comes from the manifest or the default.
  eng::PictureCatalogue::instance().setAssetsDir("/nonexistent-tidora-assets");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::PictureCatalogue& pictures = eng::PictureCatalogue::instance();
  pictures.reset();
  pictures.declareManifest(text);
  // Every line's name part, as a declared picture would be asked for.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string w, h, name;
    fields >> w >> h >> std::ws;
    std::getline(fields, name);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
      name.pop_back();
    if (name.empty() || !pictures.isDeclared(name)) continue;
    const eng::Extent e = pictures.sizeOf(name);
    constexpr float kMax = eng::PictureCatalogue::kMaxPictureSide;
    if (!(e.width >= 0 && e.width <= kMax && e.height >= 0 && e.height <= kMax)) std::abort();
  }
  return 0;
}
