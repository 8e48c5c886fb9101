// What the three scenes of level 3 share: the hand-over from one scene of the chain to the next,
// and the way a finished tool leaves.
//
// Level 3 is a chain: the bus outside hands over to the bus interior, the interior to the
// classroom, and only the classroom ends the level. Nothing passes between the scenes; each new
// one starts from its own set-up (its own panel, its back key, its screen name), and the next
// time level 3 is chosen play starts again at the bus outside.
#pragma once

#include "eng/engine.h"

class PlayScene;

// The level goes on in the next scene of the chain, made now by `next`, under a fade of 1 s.
// A scene already on its way out (the back key or the panel's home pressed, or a scene change
// under way) hands over nothing: its leaving overlay then leads to the level map as it should,
// instead of being thrown away with the scene. Returns whether the hand-over was asked for.
bool Hand_Over(const PlayScene& from, eng::Scene* (*next)());

// A finished tool leaves to the right: after `delay` s it moves in `duration` s, under a
// back-in-out ease, to x (in its parent's space), keeping its present height.
void Leave_Right(eng::Sprite* tool, float delay, float duration, float x);
