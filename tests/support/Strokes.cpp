/*
 * Turns nodes and points into finger input on the headless driver, and replays the sound record in
 * order to find loops still running.
 */
#include "support/Strokes.h"

#include <set>
#include <vector>

namespace testkit {

void tapOn(eng::Headless& h, const eng::Node* n) {
  const eng::Point c = h.worldCentre(n);
  h.tap(c.x, c.y);
}

void rub(eng::Headless& h, eng::Point centre, float reach, int turns, double secs,
         std::optional<eng::Point> from) {
  std::vector<eng::Point> path;
  if (from) path.push_back(*from);
  // With reach 10, each turn adds x - 10, then x + 10.
  for (int i = 0; i < turns; ++i) {
    path.push_back({centre.x - reach, centre.y});
    path.push_back({centre.x + reach, centre.y});
  }
  h.drag(path, secs);
}

void rubClean(eng::Headless& h, const eng::Sprite* spot, eng::Point start) {
  const eng::Point c = h.worldCentre(spot);
  h.down(start.x, start.y);
  // The tag is read before each move; switching sides makes successive moves 8 apart, so the
  // finger never rests.
  for (int i = 0; i < 200 && spot->tag() == 1; ++i) h.move(c.x + (i % 2 ? 4.0f : -4.0f), c.y);
  h.up(c.x, c.y);
}

std::size_t loopsPlaying(const eng::Record& rec) {
  std::set<unsigned> loops;
  for (const eng::SoundEvent& e : rec.sounds) {
    if (e.op == "effect" && e.loop) loops.insert(e.id);
    // Stopping a one-shot's id, never inserted, changes nothing.
    if (e.op == "stop") loops.erase(e.id);
    if (e.op == "stop_all") loops.clear();
  }
  return loops.size();
}

}  // namespace testkit
