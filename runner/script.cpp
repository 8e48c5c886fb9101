/*
 * Reads input scripts into checked commands and breaks gestures down into single events.
 * loadScript fetches the file's text and passes it to parseScript, which works line by line and
 * gives up at the first mistake with the file and line in the message. Times become frame counts
 * at 60 a second during parsing, so a player deals only in frames. deliveredAs is applied later,
 * by whoever plays the commands.
 */
#include "script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace runner {

namespace {

constexpr double kMaxSeconds = 24 * 3600.0;
// One day at 60 frames a second, 5184000 frames, so 'frames' and 'wait' share the same limit and
// the count fits even a 32-bit long.
constexpr long kMaxFrames = static_cast<long>(kMaxSeconds * 60);
// Far beyond any screen, yet well inside a float: a point past it is a typing slip.
constexpr double kMaxCoordinate = 1e6;

// The whole word must be the number (a NUL byte inside it ends the C string, not the word).
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod also accepts "nan" and "inf". NaN would slip through the callers' range checks, since s
  // < 0 and s > kMaxSeconds are both false for it.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Signs are accepted here and the range is left to the caller. errno is cleared first because
// strtol reports overflow only through it and a good result does not reset it.
bool wholeNumber(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  return end == s.c_str() + s.size() && errno == 0;
}

// Rounds to the nearest frame: 0.01 s is 0.6 and gives 1 frame, 0.008 s is 0.48 and gives none.
long framesFor(double seconds) {
  return std::lround(seconds * 60.0);
}

// The name becomes part of a file name, so path separators are kept out, as are the two folder
// names "." and "..".
bool validShotName(const std::string& n) {
  if (n.empty() || n == "." || n == "..") return false;
  for (char c : n) {
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) {
      return false;
    }
  }
  return true;
}

}  // namespace

// 'drag 10 10 200 10 0.5' has 30 frames and becomes 32 events: Down at x 10, Moves from about
// 16.33 up to 200, then Up at 200. With 0 frames the loop is skipped, so nothing divides by zero
// and the Up follows the Down directly.
std::vector<Command> deliveredAs(const Command& c) {
  auto at = [&c](Command::Kind kind, float x, float y) {
    // Starts from a full copy, so each event keeps the script line it came from.
    Command e = c;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
  };
  using K = Command::Kind;
  if (c.kind == K::Tap) return {at(K::Down, c.x, c.y), at(K::Up, c.x, c.y)};
  if (c.kind != K::Drag) return {c};
  std::vector<Command> events{at(K::Down, c.x, c.y)};
  for (long i = 1; i <= c.frames; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(c.frames);
    events.push_back(at(K::Move, c.x + (c.x2 - c.x) * k, c.y + (c.y2 - c.y) * k));
  }
  events.push_back(at(K::Up, c.x2, c.y2));
  return events;
}

// Serves both the check of 'host' and the list in its error message. The vector is built on the
// first call and shared afterwards.
const std::vector<std::string>& scriptHostEntries() {
  static const std::vector<std::string> kNames = {"callCppMethod", "IsBannerAdLoaded", "AppRated",
                                                  "TimerStart", "KeybackCalled"};
  return kNames;
}

std::optional<Script> parseScript(const std::string& text, const std::string& file,
                                  std::string& error) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Comes before the comment is cut off, so a NUL inside a comment is refused too.
    if (raw.find('\0') != std::string::npos) {
      error = file + ":" + std::to_string(lineNo) + ": holds a NUL byte; a script is text";
      return std::nullopt;
    }
    // Cuts at the first '#' wherever it stands, even within a word, so no argument can contain
    // one.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    // Blank and comment-only lines add no command but have already been counted, which keeps the
    // reported line numbers right.
    if (w.empty()) continue;

    auto fail = [&](const std::string& why) {
      error = file + ":" + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    };
    const std::string& op = w[0];
    const std::size_t args = w.size() - 1;
    Command c;
    c.line = lineNo;
    // Reads the arguments after the command word, in order, as numbers into the slots.
    auto points = [&](std::initializer_list<float*> slots) {
      // w[0] is the command word. The number of arguments must be checked before the call, as w[i]
      // is not bounds-checked; the conditions below rely on || to do that first.
      std::size_t i = 1;
      for (float* s : slots) {
        double v = 0;
        if (!number(w[i], v) || std::fabs(v) > kMaxCoordinate) return false;
        *s = static_cast<float>(v);
        ++i;
      }
      return true;
    };

    if (op == "wait") {
      double s = 0;
      if (args != 1 || !number(w[1], s) || s < 0 || s > kMaxSeconds) {
        return fail("'wait' needs seconds between 0 and 86400, as in 'wait 1.5'");
      }
      c.kind = Command::Kind::Frames;
      c.frames = framesFor(s);
    } else if (op == "frames") {
      long n = 0;
      if (args != 1 || !wholeNumber(w[1], n) || n < 0 || n > kMaxFrames) {
        return fail("'frames' needs a whole number of frames >= 0, as in 'frames 30'");
      }
      c.kind = Command::Kind::Frames;
      c.frames = n;
    } else if (op == "tap" || op == "down" || op == "move" || op == "up" || op == "cancel") {
      if (args != 2 || !points({&c.x, &c.y})) return fail("'" + op + "' needs a point X Y");
      c.kind = op == "tap"    ? Command::Kind::Tap
               : op == "down" ? Command::Kind::Down
               : op == "move" ? Command::Kind::Move
               : op == "up"   ? Command::Kind::Up
                              : Command::Kind::Cancel;
    } else if (op == "drag") {
      // Used when the fifth argument is left out: half a second, or 30 moves.
      double s = 0.5;
      if ((args != 4 && args != 5) || !points({&c.x, &c.y, &c.x2, &c.y2}) ||
          (args == 5 && (!number(w[5], s) || s < 0 || s > kMaxSeconds))) {
        return fail("'drag' needs X1 Y1 X2 Y2 and optional seconds, as in 'drag 10 10 200 10 0.5'");
      }
      c.kind = Command::Kind::Drag;
      c.frames = framesFor(s);
    } else if (op == "key") {
      long code = 0;
      if (args != 1) return fail("'key' needs 'back' or a key code");
      if (w[1] == "back") {
        // 'key back' and 'key 6' give the same command.
        code = 6;
      } else if (!wholeNumber(w[1], code) || code < 0 || code > 100000) {
        return fail("'key' needs 'back' or a key code, not '" + w[1] + "'");
      }
      c.kind = Command::Kind::Key;
      c.key = static_cast<int>(code);
    } else if (op == "host") {
      bool known = false;
      for (const std::string& n : scriptHostEntries()) known = known || (args == 1 && w[1] == n);
      if (!known) {
        std::string list;
        for (const std::string& n : scriptHostEntries()) list += (list.empty() ? "" : ", ") + n;
        return fail("'host' needs one of " + list);
      }
      c.kind = Command::Kind::Host;
      c.name = w[1];
    } else if (op == "background" || op == "foreground" || op == "dump") {
      if (args != 0) return fail("'" + op + "' takes no arguments");
      c.kind = op == "background"   ? Command::Kind::Background
               : op == "foreground" ? Command::Kind::Foreground
                                    : Command::Kind::Dump;
    } else if (op == "shot") {
      if (args != 1 || !validShotName(w[1])) {
        return fail("'shot' needs a NAME of letters, digits, '_', '-' or '.'");
      }
      c.kind = Command::Kind::Shot;
      c.name = w[1];
    } else {
      return fail("unknown command '" + op + "'");
    }
    script.commands.push_back(c);
  }
  return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
  // A folder opens as a stream that reads nothing, which would play an empty script.
  std::error_code ec;
  // The error_code form does not throw; a missing path gives false here and is reported by the
  // failed open below.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a script";
    return std::nullopt;
  }
  std::ifstream f(path, std::ios::binary);
  std::ostringstream text;
  if (f) text << f.rdbuf();
  // Tests f and not text: copying an empty file sets the fail bit on text only, so such a file
  // still parses, as a script without commands.
  if (!f || f.bad()) {
    error = path + ": cannot read the script";
    return std::nullopt;
  }
  return parseScript(text.str(), path, error);
}

}  // namespace runner
