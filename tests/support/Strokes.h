// Finger work on the headless driver that several scene tests share: taps on what is drawn,
// rubbing strokes, and what the sound record says about the work loop.
#pragma once

#include <optional>

#include "eng/engine.h"
#include "eng/headless.h"

namespace testkit {

// A tap on the centre of the node's box, as drawn.
void tapOn(eng::Headless& h, const eng::Node* n);
// One stroke of `secs` (one move a frame) `turns` times to and fro across `centre`, `reach` to
// either side; it starts at `from` when given, else at the first turn.
void rub(eng::Headless& h, eng::Point centre, float reach, int turns, double secs,
         std::optional<eng::Point> from = std::nullopt);
// Down at `start`, then moves of 4 to either side of the spot's centre until the spot is no
// longer ready (tag 1), at most 200, and up.
void rubClean(eng::Headless& h, const eng::Sprite* spot, eng::Point start);
// Looping effects started and not stopped since (one-shots end on their own).
std::size_t loopsPlaying(const eng::Record& rec);

}  // namespace testkit
