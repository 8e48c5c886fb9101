// Level 2 played by hand on the headless driver: the treatment of the fish in the running
// treatment scene, the cleaning of the aquarium and bowl mode, each step as a player does it.
// The level test and the scene tests share these; each helper fails the test (gtest fatal
// failure) when a step does not come.
#pragma once

#include <functional>

#include "eng/engine.h"
#include "eng/headless.h"
#include "scenes/pets/Fish_Aquariam_View.h"
#include "scenes/pets/Fish_Treatment_View.h"

namespace fishplay {

// A quick stroke: down at `from`, one move to `to`, up there.
void Put(eng::Headless& h, eng::Point from, eng::Point to);
// The held tool (already under the finger or not) carried onto a node's centre.
void Carry(eng::Headless& h, const eng::Node* tool, const eng::Node* onto);
// Frames until `done`, at most `seconds`; fails the test when it does not come.
void Await(eng::Headless& h, const std::function<bool()>& done, double seconds, const char* what);

// The treatment: every step before the syringe (each target in `order` of its step, the
// numbers counted from 1 in the order of the family's table), then the syringe taken.
void Treat_Up_To_Syringe(eng::Headless& h, Fish_Treatment_View& v);
// The syringe onto the fish: the injection chain starts.
void Inject(eng::Headless& h, Fish_Treatment_View& v);

// Aquarium mode, from the scene's start to the last water pass poured back (exclusive).
void Clean_Up_To_Last_Pour(eng::Headless& h, Fish_Aquariam_View& v);
// The last water pass: the tub from its bucket into the tank; the end chain starts.
void Last_Pour(eng::Headless& h, Fish_Aquariam_View& v);
// Bowl mode: all six fish back into the tank, until the decoration buttons are in.
void Net_All_Back(eng::Headless& h, Fish_Aquariam_View& v);

}  // namespace fishplay
