// The game brought to a chosen moment for a benchmark: an input script of runner/scripts played
// headless from launch up to one of its shots, as the runner would play it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/headless.h"

namespace bench {

// The driver of the last script played (a fresh one, with fresh settings, for every script).
eng::Headless& driver();
// Ends the last driver (before the program's end, while the engine is still whole).
void closeStage();

// Plays `script` (a file name in runner/scripts) from launch until just before the command
// `shot NAME`, or to its end when `shot` is empty. Aborts the program with a message when the
// script or its shot is missing, since every figure after it would be meaningless.
void playUntil(const std::string& script, const std::string& shot);

// The shots of a script, in order.
std::vector<std::string> shotsOf(const std::string& script);

// Every script under runner/scripts, by file name, sorted.
std::vector<std::string> allScripts();

}  // namespace bench
