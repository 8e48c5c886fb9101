/*
 * Turns the command-line words into an Options value, or into one error message. parseOptions
 * walks the words from left to right, fetches an option's value through a local helper that also
 * steps past it, and hands numbers to the two parsers above it. The first bad word ends the parse
 * with nullopt. Settings whose default depends on the mode, such as the host, are left unset for
 * the caller to decide.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace runner {

namespace {

// Writes out only on success. A leading minus has to be refused by hand because strtoull accepts
// it and wraps: "-1" would read as 18446744073709551615.
bool parseUnsigned(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  // strtoull sets errno on overflow but does not clear it on success, so an old error left there
  // would refuse a good number.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  // end must reach the string's full length, so "12x" fails with end stopped at the x.
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

// A host's view scale only shrinks the screen (room beside a banner): (0, 1].
bool parseScale(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Written as a negated range test so that NaN, which strtod reads from "nan", fails too; both
  // comparisons are false for it.
  if (end != s.c_str() + s.size() || !(v > 0.0 && v <= 1.0)) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

// The text is kept by hand: the ranges, choices and script commands named here have to follow
// parseOptions and parseScript when those change.
const char* usage() {
  return "Usage: tidora [options]\n"
         "Plays Tidora in a 1024 x 768 window (the mouse is the finger, Escape or Backspace the\n"
         "back key).\n"
         "\n"
         "  --headless         no window and no audio device; frames run as fast as they can\n"
         "  --script FILE      feed input from FILE instead of the mouse; exit when it ends\n"
         "  --trace FILE       write what happens as JSON lines\n"
         "  --shot-dir DIR     folder for the script's screenshots (default: .)\n"
         "  --seed N           seed of the random source\n"
         "  --settings FILE    the settings file (default: tidora/settings in the user's data\n"
         "                     folder; with --script or --headless a fresh temporary file)\n"
         "  --assets DIR       pictures, sounds and fonts (default: the repository's assets)\n"
         "  --host MODE        desktop stand-in for the Java host: auto (default when playing)\n"
         "                     answers like a host, record (default with --script) only logs,\n"
         "                     none has no host methods at all\n"
         "  --scale S          what the host answers to getScaleLevel, in (0, 1] (default 1.0)\n"
         "  --renderer R       sdl (default) or gles: who draws the window and the screenshots;\n"
         "                     gles is the device's renderer (headless through EGL)\n"
         "  --help             this text\n"
         "\n"
         "Script lines (points are design points, origin at the lower left; # starts a comment):\n"
         "  wait S | frames N | tap X Y | down X Y | move X Y | up X Y | cancel X Y\n"
         "  drag X1 Y1 X2 Y2 [S] | key back | key N | host NAME | background | foreground\n"
         "  shot NAME | dump\n";
}

// A repeated option overwrites the earlier one, so the last wins. error is written only when the
// result is nullopt.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like: "--script --headless" makes "--headless" the
    // script's name. Empty values are refused, so an empty path in the result means that the
    // option was not given.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return false;
      }
      // Moving i here keeps the loop from reading the value as an option of its own.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later in the line still gives an error instead
      // of the help.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.trace)) return std::nullopt;
    } else if (a == "--shot-dir") {
      if (!value(o.shotDir)) return std::nullopt;
    } else if (a == "--settings") {
      if (!value(o.settings)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assets)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t n = 0;
      if (!parseUnsigned(v, n)) {
        error = "--seed needs a whole number >= 0, not '" + v + "'";
        return std::nullopt;
      }
      // seed is an optional, which keeps "--seed 0" distinct from no seed at all.
      o.seed = n;
    } else if (a == "--scale") {
      if (!value(v)) return std::nullopt;
      if (!parseScale(v, o.scale)) {
        error = "--scale needs a number in (0, 1], not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--renderer") {
      if (!value(v)) return std::nullopt;
      if (v == "sdl") {
        o.renderer = RendererKind::Sdl;
      } else if (v == "gles") {
        o.renderer = RendererKind::Gles;
      } else {
        error = "--renderer needs sdl or gles, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--host") {
      if (!value(v)) return std::nullopt;
      if (v == "auto") {
        o.host = HostMode::Auto;
      } else if (v == "record") {
        o.host = HostMode::Record;
      } else if (v == "none") {
        o.host = HostMode::None;
      } else {
        error = "--host needs auto, record or none, not '" + v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace runner
