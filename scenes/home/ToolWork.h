// How a tool in the finger works on its dirt spots: rubbing (a spot fades by move events in
// contact) and one-touch tools (the first contact starts a fixed timed step in place).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/engine.h"

class PlayScene;

// One move of a rubbing tool. Every ready spot whose box meets `rubber`'s box is worked in the
// same move: above `floor` its opacity drops by `step` and the work sound runs; at `floor` or
// below the sound stops, the spot turns clean (opacity 0, tag `clean_tag`) and on_clean(i) runs.
struct Rubbing {
  const char* work_sound = "Rubbing.mp3";
  int step = 2;
  int floor = 10;
  bool hide_hint = false;  // every rubbing step puts the hint hand away
  int clean_tag = 100;

  void Rub(PlayScene& scene, const eng::Node* rubber, const std::vector<eng::Sprite*>& spots,
           const std::function<void(int)>& on_clean) const;
  // One rubbing move on one spot the scene has found in contact, whatever its tag: lowers it,
  // or at the floor stops the work sound and clears it (opacity 0). True once it is clear.
  bool Rub_Once(PlayScene& scene, eng::Sprite* spot) const;
};

// Index of the first sprite of the row, in row order, that is ready (tag 1) and whose box meets
// `box`; -1 when none does.
int First_Ready_Meeting(const std::vector<eng::Sprite*>& row, const eng::Box& box);

// A tool's ticking sound (hammer blows): `times` plays, one every `every` s. It runs on the scene
// layer, so stopping the tool's actions does not cut it.
void Tick_Sounds(PlayScene& scene, const char* file, int times, float every);

// A one-touch tool: on contact with its first ready spot the finger sprite snaps beside it and
// plays the tool's frames, the spot fades, and `duration` s later on_done(i) runs from a chain
// on the layer (so it dies with the scene).
struct OneTouch {
  eng::Point offset;                  // finger from the spot, window units
  std::vector<std::string> frames{};  // looped while the step plays
  float frame_time = 0.1f;
  const char* tick_sound = nullptr;  // played `ticks` times, every `tick_every` s
  int ticks = 0;
  float tick_every = 0.5f;
  const char* work_sound = nullptr;  // a loop during the step (scenes that have one)
  float duration = 3.0f;
  // Tools that move rather than animate: the finger's motion in place of the frames.
  std::function<eng::ActionPtr()> motion{};
  // Spots that go their own way: what the spot runs in place of fading over `duration`.
  std::function<eng::ActionPtr()> spot_exit{};

  // Places the finger at p and, on contact, starts the step: drag mode 100, the spot's tag 100,
  // the hint hand hidden. Returns the spot worked, or -1.
  int Touch(PlayScene& scene, eng::Point p, const std::vector<eng::Sprite*>& spots,
            std::function<void(int)> on_done) const;
  // The end of a step: the tool is back in the finger (drag mode `mode`) on its first frame.
  void Give_Back(PlayScene& scene, int mode) const;
};
