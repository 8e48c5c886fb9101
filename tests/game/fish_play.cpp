/*
 * Plays the fish treatment and the aquarium with taps and strokes, as a player would, so that a
 * test can start from a late point of either scene. Single strokes are aimed from node to node,
 * and between them frames run until the scene's stage, drag mode or tool tag shows that it is
 * ready for the next. The syringe is injected only after the treatment has put it in the finger,
 * and the last pour follows the cleaning. A failed assertion leaves just the function it stands
 * in, so calls are wrapped in ASSERT_NO_FATAL_FAILURE here, and callers need the same.
 */
#include "fish_play.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/Strokes.h"

namespace fishplay {

namespace {

using eng::Point;
using Aq = Fish_Aquariam_View;

// Targets are worked out of their own order, so the last one done is never the last listed.
const std::vector<int> kThreeTargets = {2, 0, 1};
// Each list names every index from 0 once, since a step ends only when all its targets are done.
const std::vector<int> kFiveTargets = {4, 1, 3, 0, 2};
const std::vector<int> kSixTargets = {3, 0, 5, 1, 4, 2};

// The centre is asked for anew at each stroke, because tools and hints move between strokes and a
// stored point would miss them.
Point Centre(eng::Headless& h, const eng::Node* n) {
  return h.worldCentre(n);
}

// Taps the stage's tool on the panel; it is in the finger from then on.
void Take(eng::Headless& h, Fish_Treatment_View& v, int k) {
  // Stages count from 1 and tools from 0. The drag mode of a taken tool equals its stage number,
  // so stage 2 takes Tools[1] and gives mode 2.
  ASSERT_EQ(v.Stage, k);
  testkit::tapOn(h, v.Tools[k - 1]);
  ASSERT_EQ(v.Drag_Mode, k) << "tool " << k << " not taken";
}

void Await_Stage(eng::Headless& h, Fish_Treatment_View& v, int k) {
  Await(
      h, [&] { return v.Stage == k; }, 3.0, "the next tool");
}

void Injured_Steps(eng::Headless& h, Fish_Treatment_View& v) {
  eng::Sprite* scissors = v.Tools[0];
  ASSERT_NO_FATAL_FAILURE(Take(h, v, 1));
  // The scissors need no wait between pieces; they stay in the finger, unlike the tube in the next
  // step.
  for (int i : kThreeTargets) Carry(h, scissors, v.Net_Pieces[i]);
  ASSERT_NO_FATAL_FAILURE(Await_Stage(h, v, 2));

  eng::Sprite* tube = v.Tools[1];
  ASSERT_NO_FATAL_FAILURE(Take(h, v, 2));
  // After the last streak the wait can also end on the completed step, as the tube need not come
  // back into the finger then.
  for (int i : kThreeTargets) {
    Carry(h, tube, v.Streaks[i]);
    // The tube is given back 0.9 s after each streak.
    Await(
        h, [&] { return v.Drag_Mode == 2 || v.Step_Complete[2]; }, 1.0, "the tube back");
  }
  ASSERT_NO_FATAL_FAILURE(Await_Stage(h, v, 3));

  eng::Sprite* bandage = v.Tools[2];
  ASSERT_NO_FATAL_FAILURE(Take(h, v, 3));
  for (int i : kThreeTargets) Carry(h, bandage, v.Patches[i]);
  // The last patch counts in its place step; the step completes with the next move.
  Put(h, Centre(h, bandage), {800, 700});
  ASSERT_NO_FATAL_FAILURE(Await_Stage(h, v, 4));
}

// Two tools come before the syringe here, so this ends at stage 3, where the injured fish end at
// stage 4.
void Spotted_Steps(eng::Headless& h, Fish_Treatment_View& v) {
  eng::Sprite* toucher = v.Tools[0];
  ASSERT_NO_FATAL_FAILURE(Take(h, v, 1));
  for (int i : kThreeTargets) {
    Carry(h, toucher, v.Touch_Spots[i]);
    Await(
        h, [&] { return v.Drag_Mode == 1 || v.Step_Complete[1]; }, 1.3, "the tool back");
  }
  ASSERT_NO_FATAL_FAILURE(Await_Stage(h, v, 2));

  eng::Sprite* rubber = v.Tools[1];
  ASSERT_NO_FATAL_FAILURE(Take(h, v, 2));
  for (int i : kFiveTargets) {
    eng::Sprite* spot = v.Rub_Spots[i];
    // Tag 1 marks a spot still to be rubbed. One that has already lost it, for instance by being
    // crossed on the way to another, is passed over.
    if (spot->tag() == 1) testkit::rubClean(h, spot, Centre(h, rubber));
    ASSERT_NE(spot->tag(), 1) << "spot " << i + 1 << " not rubbed away";
  }
  ASSERT_NO_FATAL_FAILURE(Await_Stage(h, v, 3));
}

// A tool's tag follows its work: 1 while it waits for its tap, 2 once taken, 3 after its first
// accepted drop. The net goes on to 4 at its second.
void Take_Tub_Or_Net(eng::Headless& h, eng::Sprite* tool, int drag_mode, const Aq& v) {
  testkit::tapOn(h, tool);
  ASSERT_EQ(v.Drag_Mode, drag_mode);
  ASSERT_EQ(tool->tag(), 2);
}

// Three passes of a tub that scoops out of the tank into its bucket.
void Scoop_Passes(eng::Headless& h, Aq& v, eng::Sprite* tub, int fill, int empty, int next) {
  // Each pass has two drags with separate modes: fill takes the tub to the tank, empty takes it
  // from there to the bucket.
  for (int pass = 1; pass <= 3; ++pass) {
    Await(
        h, [&] { return tub->tag() == 1 && v.Drag_Mode != empty; }, 6.0, "the tub ready");
    ASSERT_NO_FATAL_FAILURE(Take_Tub_Or_Net(h, tub, fill, v));
    Carry(h, tub, v.Tank_Hint);
    ASSERT_EQ(tub->tag(), 3) << "pass " << pass;
    Await(
        h, [&] { return v.Drag_Mode == empty; }, 3.5, "the tub over its bucket");
    // The drop is aimed at the tool hint, and an accepted one ends the drag at once, so no frames
    // run before the check.
    Carry(h, tub, v.Tool_Hint);
    ASSERT_EQ(v.Drag_Mode, Aq::Drag_None);
  }
  Await(
      h, [&] { return v.Stage == next; }, 5.0, "the next task");
}

void Decorations(eng::Headless& h, Aq& v, int stage, int next) {
  ASSERT_EQ(v.Stage, stage);
  for (int k : kSixTargets) testkit::tapOn(h, v.Decorations[k]);
  // Each tap must count at once, with no wait between them; a missed one would leave the stage as
  // it is and show up here, not as a timeout below.
  ASSERT_EQ(v.Decoration_Done, Aq::Decoration_Count);
  Await(
      h, [&] { return v.Stage == next; }, 4.0, "the next task");
}

}  // namespace

// The stroke has a single move, so the tool jumps to its target and touches nothing in between.
void Put(eng::Headless& h, Point from, Point to) {
  h.down(from.x, from.y);
  h.move(to.x, to.y);
  h.up(to.x, to.y);
}

// Both centres are taken before the finger goes down, so the target is where it stood before the
// stroke.
void Carry(eng::Headless& h, const eng::Node* tool, const eng::Node* onto) {
  Put(h, Centre(h, tool), Centre(h, onto));
}

void Await(eng::Headless& h, const std::function<bool()>& done, double seconds, const char* what) {
  // The condition is tested before each frame, so one that already holds costs no time. At 60
  // frames a second, a limit of 3.0 s allows 180 frames. The condition is asked again afterwards
  // and must therefore have no side effects.
  for (int i = 0; i < seconds * 60 && !done(); ++i) h.frames(1);
  ASSERT_TRUE(done()) << "waited " << seconds << " s for " << what;
}

void Treat_Up_To_Syringe(eng::Headless& h, Fish_Treatment_View& v) {
  ASSERT_NE(v.Fish_Number, 0);
  if (v.Tool_Count == 4) {
    ASSERT_NO_FATAL_FAILURE(Injured_Steps(h, v));
  } else {
    ASSERT_NO_FATAL_FAILURE(Spotted_Steps(h, v));
  }
  // The syringe is the last tool, so the tool count is also its stage number.
  ASSERT_NO_FATAL_FAILURE(Take(h, v, v.Tool_Count));
}

void Inject(eng::Headless& h, Fish_Treatment_View& v) {
  Carry(h, v.Tools.back(), v.Fish_Sprite);
  ASSERT_EQ(v.Drag_Mode, 100);
}

void Clean_Up_To_Last_Pour(eng::Headless& h, Aq& v) {
  ASSERT_EQ(v.Stage, Aq::Stage_Net);
  // The six fish, out of the tank and into the bowl.
  for (int fish = 1; fish <= Aq::Fish_Count; ++fish) {
    // For the first fish this also waits out the scene's opening, so a caller may come here
    // straight after the start.
    Await(
        h, [&] { return v.Net->tag() == 1 && v.Tool_Hint->isShown(); }, 4.0, "the net");
    ASSERT_NO_FATAL_FAILURE(Take_Tub_Or_Net(h, v.Net, Aq::Drag_Net_From_Tank, v));
    Carry(h, v.Net, v.Tank_Hint);
    ASSERT_EQ(v.Net->tag(), 3) << "fish " << fish;
    Await(
        h, [&] { return v.Drag_Mode == Aq::Drag_Net_To_Bowl; }, 3.5, "the net over the bowl");
    Carry(h, v.Net, v.Bowl_Hint);
    ASSERT_EQ(v.Net->tag(), 4) << "fish " << fish;
  }
  Await(
      h, [&] { return v.Stage == Aq::Stage_Bail; }, 5.0, "the bailing");
  ASSERT_NO_FATAL_FAILURE(
      Scoop_Passes(h, v, v.Water_Tub, Aq::Drag_Bail, Aq::Drag_Bail_To_Bucket, Aq::Stage_Decor_Out));
  ASSERT_NO_FATAL_FAILURE(Decorations(h, v, Aq::Stage_Decor_Out, Aq::Stage_Dig));
  ASSERT_NO_FATAL_FAILURE(
      Scoop_Passes(h, v, v.Sand_Tub, Aq::Drag_Dig, Aq::Drag_Dig_To_Bucket, Aq::Stage_Dust));

  // The dust: the remover rubbed over the foam until the dust goes.
  testkit::tapOn(h, v.Dust_Remover);
  ASSERT_EQ(v.Drag_Mode, Aq::Drag_Dust);
  const Point foam = Centre(h, v.Foam);
  h.down(foam.x, foam.y);
  // The foam gains 2 of alpha per contact, reaches 250 after 125 and clears at the next, so 200
  // moves are more than enough. The finger swings by 4 to either side so that every move changes
  // its position.
  for (int i = 0; i < 200 && v.Drag_Mode == Aq::Drag_Dust; ++i) {
    h.move(foam.x + (i % 2 ? 4.0f : -4.0f), foam.y);
  }
  h.up(foam.x, foam.y);
  // This tells a loop that ended because the foam cleared from one that used up its moves.
  ASSERT_EQ(v.Drag_Mode, Aq::Drag_None);
  Await(
      h, [&] { return v.Stage == Aq::Stage_Sand_Back; }, 4.0, "the sand back");

  // The sand back: from the bucket into the tub, then from the tub into the tank.
  for (int pass = 1; pass <= 3; ++pass) {
    Await(
        h, [&] { return v.Sand_Tub->tag() == 1; }, 3.0, "the sand tub");
    ASSERT_NO_FATAL_FAILURE(Take_Tub_Or_Net(h, v.Sand_Tub, Aq::Drag_Sand_Back, v));
    // Both drags of this pass share one drag mode. The drop on the bucket suspends it while the
    // tub fills, and its return means that the tub can go to the tank.
    Carry(h, v.Sand_Tub, v.Tool_Hint);
    ASSERT_EQ(v.Sand_Tub->tag(), 3);
    Await(
        h, [&] { return v.Drag_Mode == Aq::Drag_Sand_Back; }, 2.0, "the tub full");
    Carry(h, v.Sand_Tub, v.Tank_Hint);
    ASSERT_EQ(v.Drag_Mode, Aq::Drag_None);
  }
  Await(
      h, [&] { return v.Stage == Aq::Stage_Decor_Back; }, 5.0, "the decorations back");
  ASSERT_NO_FATAL_FAILURE(Decorations(h, v, Aq::Stage_Decor_Back, Aq::Stage_Water_Back));

  // The water back, but for its last pass.
  for (int pass = 1; pass <= 2; ++pass) {
    Await(
        h, [&] { return v.Water_Tub->tag() == 1 && v.Drag_Mode == Aq::Drag_None; }, 3.5,
        "the water tub");
    ASSERT_NO_FATAL_FAILURE(Take_Tub_Or_Net(h, v.Water_Tub, Aq::Drag_Water_Back, v));
    Carry(h, v.Water_Tub, v.Tool_Hint);
    ASSERT_EQ(v.Water_Tub->tag(), 3);
    Await(
        h, [&] { return v.Drag_Mode == Aq::Drag_Water_Back; }, 2.0, "the tub full");
    Carry(h, v.Water_Tub, v.Tank_Hint);
    ASSERT_EQ(v.Drag_Mode, Aq::Drag_None);
  }
  // The tub is left waiting for its tap, so the last pour can begin without a wait. Two passes
  // have taken the water counter from 4 to 2.
  Await(
      h, [&] { return v.Water_Tub->tag() == 1; }, 3.0, "the water tub");
}

// Returns right at the drop, while the pour still runs, so that the caller can time the end of the
// cleaning or leave during it.
void Last_Pour(eng::Headless& h, Aq& v) {
  ASSERT_NO_FATAL_FAILURE(Take_Tub_Or_Net(h, v.Water_Tub, Aq::Drag_Water_Back, v));
  Carry(h, v.Water_Tub, v.Tool_Hint);
  Await(
      h, [&] { return v.Drag_Mode == Aq::Drag_Water_Back; }, 2.0, "the tub full");
  Carry(h, v.Water_Tub, v.Tank_Hint);
  ASSERT_EQ(v.Drag_Mode, Aq::Drag_None);
}

void Net_All_Back(eng::Headless& h, Aq& v) {
  // The count runs down from six, as the scene's net index does in bowl mode, but here it only
  // names the fish in a failure.
  for (int fish = Aq::Fish_Count; fish >= 1; --fish) {
    Await(
        h, [&] { return v.Stage == Aq::Stage_Bowl_Net && v.Net->tag() == 1; }, 4.0, "the net");
    ASSERT_NO_FATAL_FAILURE(Take_Tub_Or_Net(h, v.Net, Aq::Drag_Bowl_Net, v));
    Carry(h, v.Net, v.Bowl_Hint);
    ASSERT_EQ(v.Net->tag(), 3) << "fish " << fish;
    Await(
        h, [&] { return v.Drag_Mode == Aq::Drag_Bowl_Net; }, 3.0, "the net over the tank");
    Carry(h, v.Net, v.Tank_Hint);
    ASSERT_EQ(v.Net->tag(), 4) << "fish " << fish;
  }
  Await(
      h, [&] { return v.Stage == Aq::Stage_Decor_Looks; }, 5.0, "the decoration buttons");
  h.seconds(1.0);  // they come in over 1 s
}

}  // namespace fishplay
