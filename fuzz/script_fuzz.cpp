// The runner's script reader on any bytes: a script it accepts holds only values the runner can
// play (points within bounds, counts in range, safe shot names and known host entries).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script.h"

namespace {

bool safeName(const std::string& n) {
  if (n.empty() || n == "." || n == "..") return false;
  for (char c : n) {
    if (c == '/' || c == '\0' || c == '\\') return false;
  }
  return true;
}

bool point(float v) {
  return std::isfinite(v) && std::fabs(v) <= 1e6f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<runner::Script> script = runner::parseScript(text, "fuzz.txt", error);
  if (!script) {
    if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  using K = runner::Command::Kind;
  for (const runner::Command& c : script->commands) {
    if (c.frames < 0 || c.frames > 24L * 3600 * 60) std::abort();
    if (!point(c.x) || !point(c.y) || !point(c.x2) || !point(c.y2)) std::abort();
    if (c.kind == K::Key && (c.key < 0 || c.key > 100000)) std::abort();
    if (c.kind == K::Shot && !safeName(c.name)) std::abort();
    if (c.kind == K::Host) {
      bool known = false;
      for (const std::string& n : runner::scriptHostEntries()) known = known || n == c.name;
      if (!known) std::abort();
    }
  }
  return 0;
}
