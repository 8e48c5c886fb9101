// The language title picture shared by the loading screen, the title screen and both overlays.
#pragma once

#include <string>

// "Tidora_Language_title_%d.png" for the stored language, or the device language when none
// (or an unknown number) is stored.
int Language_Title_Number();
std::string Language_Title_Picture();
