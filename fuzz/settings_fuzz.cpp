// The settings file reader on any bytes: it never fails, and what it keeps writes out as a whole
// file that reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "eng/services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const eng::Settings::Text read = eng::Settings::parseText(text);
  if (read.whole && read.badLines != 0) std::abort();
  const std::string written = eng::Settings::formatText(read.values);
  const eng::Settings::Text again = eng::Settings::parseText(written);
  if (!again.whole || again.values != read.values) std::abort();
  if (eng::Settings::formatText(again.values) != written) std::abort();
  for (const auto& [key, value] : read.values) {
    if (value != "b:0" && value != "b:1" && value.rfind("i:", 0) != 0) std::abort();
  }
  return 0;
}
