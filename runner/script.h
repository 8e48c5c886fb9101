// Input scripts: one command a line, '#' starts a comment. Points are design points.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Command {
  enum class Kind {
    Frames,  // `frames N`, and `wait S` as whole frames
    Tap,
    Down,
    Move,
    Up,
    Cancel,
    Drag,
    Key,
    Host,
    Background,
    Foreground,
    Shot,
    Dump
  };
  Kind kind = Kind::Frames;
  int line = 0;
  long frames = 0;       // Frames; Drag: moves
  float x = 0, y = 0;    // point; Drag: start
  float x2 = 0, y2 = 0;  // Drag: end
  int key = 6;           // Key
  std::string name;      // Host: entry; Shot: file name without .png
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

// The command as the single events a platform delivers, one frame after each: a tap is a Down and
// an Up, a drag a Down, one Move per frame along its line and an Up. Other commands stand as
// they are. Every way of playing a script (the desktop runner, the device library's test) plays
// these.
std::vector<Command> deliveredAs(const Command& c);

// The host entries a script may call.
const std::vector<std::string>& scriptHostEntries();

// Reads and checks the whole script before anything runs. On failure `error` holds
// "FILE:LINE: what is wrong" (or "FILE: why it cannot be read").
std::optional<Script> loadScript(const std::string& path, std::string& error);
std::optional<Script> parseScript(const std::string& text, const std::string& file,
                                  std::string& error);

}  // namespace runner
