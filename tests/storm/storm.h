// The storm: the whole game played headless by a seeded random player who taps, drags, rubs,
// lifts, cancels, presses back, leaves for the background and comes back, and lets the host call
// in, while the invariants a player relies on are checked after every action. Each level (a row
// of the table in storm_levels.cpp) is reached from the level map as a player reaches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "support/GameDriver.h"

namespace storm {

// One step on the way from the level map into a row's level.
struct Step {
  enum class Act {
    Room,    // tap the room of `level` on the level map
    Reward,  // the host reports the rewarded video watched (a locked room then opens)
    Wait,    // until `scene` runs
    Press,   // tap the node `node` names in the running scene
  };
  Act act = Act::Room;
  int level = 0;
  std::string scene;
  std::function<const eng::Node*(testkit::GameDriver&)> node;
};

inline Step room(int level) {
  return {Step::Act::Room, level, {}, {}};
}
inline Step reward() {
  return {Step::Act::Reward, 0, {}, {}};
}
inline Step waitFor(std::string scene) {
  return {Step::Act::Wait, 0, std::move(scene), {}};
}
// A node of the running scene's layer of class T, as `pick` finds it.
template <class T>
Step press(std::function<const eng::Node*(T&)> pick) {
  return {Step::Act::Press,
          0,
          {},
          [pick = std::move(pick)](testkit::GameDriver& game) -> const eng::Node* {
            T* layer = game.layer<T>();
            return layer != nullptr ? pick(*layer) : nullptr;
          }};
}

// A level of the storm: its name (a test name), how a player reaches it from the level map (the
// last step waits for the scene the storm starts in), and the runner script that plays it from
// launch (none: ""). Rounds after the first start from a fresh launch with the script played up
// to a random command, so the storm also hits the level deep inside and after its end.
struct Level {
  std::string name;
  std::vector<Step> reach;
  std::string script;
};

// Every row of the table.
const std::vector<Level>& levels();

// What one storm did and saw.
struct Figures {
  std::size_t events = 0;       // touch events, keys, host entries, background and foreground
  std::size_t actions = 0;      // the player's gestures those events made up
  std::size_t rounds = 0;       // back to the level map by the back key, then in again
  std::size_t visits = 0;       // times the level was reached
  std::size_t scripted = 0;     // rounds that began with part of the level's script
  std::size_t left = 0;         // times the play itself led out of the level
  std::size_t ratingAsks = 0;   // rating requests (each a level end)
  std::size_t logs = 0;         // log lines
  std::size_t overlaysMax = 0;  // most leaving overlays seen at once
  std::size_t frames = 0;
  std::int64_t heapFirst = 0;  // live heap on the level map after the first round
  std::int64_t heapLast = 0;   // ... and after the last one
};

struct Options {
  std::size_t events = 8000;  // a short run, as CI makes it
  std::uint64_t seed = 1;
  std::size_t rounds = 3;
};

// Reads TIDORA_STORM_EVENTS and TIDORA_STORM_SEED (the long run sets them).
Options optionsFromEnvironment();

// Plays the storm on one level; a broken invariant fails the running test (gtest).
Figures run(const Level& level, const Options& options);

// Bytes of live heap (the sanitizer's count when there is one).
std::int64_t liveHeap();

}  // namespace storm
