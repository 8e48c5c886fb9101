// The language title picture and the loading bar, shared by the loading screen, the title
// screen and both overlays.
#pragma once

#include <string>

#include "eng/engine.h"

// 1 to 11: the stored language, or the device language when none (or an unknown number) is
// stored.
int Language_Title_Number();
// "Tidora_Language_title_%d.png" of that number.
std::string Language_Title_Picture();

struct Loading_Bar_Parts {
  eng::Sprite* back = nullptr;
  eng::ProgressBar* bar = nullptr;
  eng::Caption* label = nullptr;
};
// Bar back and bar at a design point, anchored at their left edge, and the "0%" label (z 100)
// at another, all scaled by the window factors and added to `parent`.
Loading_Bar_Parts Add_Loading_Bar(eng::Node* parent, eng::Point bar_at, eng::Point label_at,
                                  eng::Rgb colour);
// One 0.1 s step: the label shows percent + 2 and the bar rises by 1. Returns false, changing
// nothing, once the bar is past 98.
bool Loading_Bar_Step(const Loading_Bar_Parts& parts);
