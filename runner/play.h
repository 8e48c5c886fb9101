// Plays an input script on the headless driver: the runner's scripted runs and the benchmarks
// that bring the game to a chosen moment share this one reading of the commands.
#pragma once

#include "eng/headless.h"
#include "script.h"

namespace runner {

// What a script's player does beyond driving the game.
class ScriptHooks {
 public:
  virtual ~ScriptHooks() = default;
  // After every frame the script runs (the desktop's window, the host stand-in's answers).
  virtual void between() {}
  // Checked before every command and every frame of a long one.
  virtual bool stopped() const { return false; }
  // A `shot` command; false stops the script as failed.
  virtual bool shot(const Command& c) { return true; }
  // A `dump` command.
  virtual void dump() {}
};

// Plays the commands in order until the end, a stop or a failed shot; false for a failed shot.
bool playScript(const Script& s, eng::Headless& h, ScriptHooks& hooks);

}  // namespace runner
