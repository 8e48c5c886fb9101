// Reward burst, work sound, hint hand and level end.
#include <map>

#include "playscene_fixture.h"

using playscene_test::BedroomFixture;

namespace {

// Runs the bedroom scene on the headless driver and checks the behaviour it shares with other play
// scenes: the reward burst, the hint hand, the level end, node moves and step chains. A test calls
// Start() first, since the scene and the settings it works with are reached after launch. It then
// calls the scene's methods directly and advances time by frames or seconds. Results are read from
// the driver's record of sounds, bursts and host calls, or from the nodes themselves.
class MechanicsTest : public BedroomFixture {
 protected:
  void EffectsOff() {
    eng::Settings::instance().storeBool("IS_VFX_Sound", false);
    eng::Settings::instance().flush();
  }
  std::size_t Emitters() const { return h->findByKind("Emitter").size(); }
};

TEST_F(MechanicsTest, BurstPairsEachParticleFileWithItsVoice) {
  eng::Headless::Options o;
  // A fixed seed repeats the same draws on every run, so the check for all five files below cannot
  // pass or fail by luck.
  o.seed = 7;
  Start(o);
  BedRoom_View* room = Room();
  const std::map<std::string, std::string> voice_of = {{"ToolComplete_1.plist", "I like it.mp3"},
                                                       {"ToolComplete_2.plist", "good.mp3"},
                                                       {"ToolComplete_3.plist", "nice.mp3"},
                                                       {"ToolComplete_4.plist", "nice1.mp3"},
                                                       {"ExplodingRing.plist", "owsome.mp3"}};
  std::map<std::string, int> seen;
  for (int i = 0; i < 60; ++i) {
    h->rec().sounds.clear();
    h->rec().bursts.clear();
    // The point shifts by one each round, from x 100 to x 159, so a burst placed at an earlier
    // round's point is caught.
    room->Burst_Point = eng::Point(100.0f + i, 200.0f);
    room->partice();
    ASSERT_EQ(h->rec().bursts.size(), 1u);
    const eng::Record::Burst& b = h->rec().bursts[0];
    EXPECT_EQ(b.x, 100.0f + i);
    EXPECT_EQ(b.y, 200.0f);
    ASSERT_EQ(voice_of.count(b.file), 1u) << b.file;
    std::vector<std::string> played;
    for (const eng::SoundEvent& e : h->rec().sounds) {
      if (e.op == "effect") played.push_back(e.file);
    }
    // The stop has to come before the two effects; after them it would cut off the glitter and the
    // voice just started.
    EXPECT_EQ(h->rec().sounds.front().op, "stop_all");
    EXPECT_EQ(played, (std::vector<std::string>{"spa_glitter.mp3", voice_of.at(b.file)}));
    ++seen[b.file];
  }
  EXPECT_EQ(seen.size(), 5u);

  // The emitters go away by themselves once they have finished.
  EXPECT_GT(Emitters(), 0u);
  h->seconds(10);
  EXPECT_EQ(Emitters(), 0u);
}

TEST_F(MechanicsTest, EffectsOffBurstIsSilentAndStrokeStartsNoLoop) {
  Start();
  EffectsOff();
  BedRoom_View* room = Room();
  h->rec().sounds.clear();
  room->partice();
  EXPECT_EQ(h->rec().bursts.size(), 1u);
  room->Work_Sound_Start("Rubbing.mp3");
  // The flag is set even though no effect plays: it marks the work as under way, not a sound as
  // audible.
  EXPECT_TRUE(Is_Effect_Sound_Playing);
  for (const eng::SoundEvent& e : h->rec().sounds) EXPECT_NE(e.op, "effect") << e.file;
}

TEST_F(MechanicsTest, HintHandBobsAboveItsTarget) {
  Start();
  BedRoom_View* room = Room();
  eng::Sprite* hand = room->Hint_Hand;
  h->seconds(2.5);  // the scene's first hint is up by now, on litter item 1
  ASSERT_TRUE(hand->isShown());
  EXPECT_EQ(hand->x(), room->Litter.Item(0)->x());

  // The hand starts 50 above the given point, so y 200 becomes 250, and stays hidden until its
  // motion runs.
  room->Hint_Run_Action(hand, 300, 200);
  EXPECT_FALSE(hand->isShown());
  EXPECT_EQ(hand->position(), eng::Point(300, 250));
  // The motion starts with the next frame: 0.5 s up, 0.5 s down, forever.
  h->frames(1);
  EXPECT_TRUE(hand->isShown());
  // With the frame above this makes 30 frames, half a second: the top of the bob at 300. Thirty
  // more bring it back to 250, and 15 more reach 275, halfway up again.
  h->frames(29);
  EXPECT_NEAR(hand->y(), 300.0f, 1e-3);
  h->frames(30);
  EXPECT_NEAR(hand->y(), 250.0f, 1e-3);
  h->frames(15);
  EXPECT_NEAR(hand->y(), 275.0f, 1e-3);
  EXPECT_EQ(hand->x(), 300.0f);

  // Hiding also ends the motion. Were it still running, ten more frames would lift the hand from
  // 275 to about 292.
  room->Hint_Hide();
  EXPECT_FALSE(hand->isShown());
  h->frames(10);
  EXPECT_FALSE(hand->isShown());
  EXPECT_NEAR(hand->y(), 275.0f, 1e-3);
}

struct LevelEndCase {
  bool panel_open_before;
  bool rated;
};

class LevelEndTest : public MechanicsTest, public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEndTest, OpensThePanelAndAsksForARatingUnlessRated) {
  const LevelEndCase c = GetParam();
  Start();
  // Stored after the scene has started, so a value read once during set-up would miss it.
  eng::Settings::instance().storeBool("Rate_Once", c.rated);
  eng::Settings::instance().flush();
  Setting_Playarea* panel = Setting_BedRoom_View;
  ASSERT_NE(panel, nullptr);
  // Level_End() must leave a panel that is already open as it is; toggling it would close it.
  if (c.panel_open_before) {
    panel->panel_clicked(panel->setting_button);
    h->seconds(1.5);
  }
  ASSERT_EQ(panel->panel_open, c.panel_open_before);

  Room()->Level_End();
  EXPECT_TRUE(panel->panel_open);
  // The two waits bracket the half-second delay: nothing at 0.45 s, the request by 0.55 s.
  h->seconds(0.45);
  EXPECT_EQ(h->rec().countHost("showRatingBarDialog"), 0u);
  h->seconds(0.1);
  EXPECT_EQ(h->rec().countHost("showRatingBarDialog"), c.rated ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelEndTest,
                         ::testing::Values(LevelEndCase{false, false}, LevelEndCase{true, false},
                                           LevelEndCase{false, true}));

}  // namespace

namespace {

TEST_F(MechanicsTest, ADelayedHintIsCancelledByANewMotionAndSkippedOnceItsTargetIsUsed) {
  Start();
  BedRoom_View* room = Room();
  eng::Sprite* hand = room->Hint_Hand;
  eng::Sprite* item = room->Litter.Item(1);
  h->seconds(2.5);

  // Used before its hint was due: the hand does not come back to it.
  room->Hint_Hide();
  room->Hint_Later(0.5f, item);
  // The tag changes after the hint is scheduled, so the item's state has to be looked at when the
  // hint falls due.
  item->setTag(2);
  h->seconds(1.0);
  EXPECT_FALSE(hand->isShown());

  // A hint motion in the meantime wins over the hint still to come.
  item->setTag(1);
  // With the tag back at 1 the item can be hinted again, so a hand still at x 300 shows the
  // cancelling, not the skip tested above.
  room->Hint_Later(0.5f, item);
  room->Hint_Run_Action(hand, 300, 200);
  h->seconds(1.0);
  EXPECT_EQ(hand->x(), 300.0f);
}

TEST_F(MechanicsTest, ANewMoveStopsTheNodesEarlierMovesOnly) {
  Start();
  BedRoom_View* room = Room();
  eng::Sprite* s = room->Add_Sprite(room, "Image_Moving.png", {100, 100});
  // Left running, this move would glide from 1.0 s to 1.5 s, after the second move has ended at
  // 1.0 s, and leave the sprite at 900, 100. The separate fade must survive the replacement and
  // reach 0 at 2.0 s.
  PlayScene::Move(s, eng::inOrder(eng::pauseFor(1.0f), eng::glideTo(0.5f, {900, 100})));
  s->animate(eng::fadeTo(2.0f, 0));
  h->seconds(0.5);
  PlayScene::Move(s, eng::glideTo(0.5f, {100, 600}));
  h->seconds(2.0);
  EXPECT_EQ(s->position(), eng::Point(100, 600));
  EXPECT_EQ(s->alpha(), 0);
}

}  // namespace

namespace {

TEST_F(MechanicsTest, AChainStepOnANodeDetachedMeanwhileDoesNothing) {
  Start();
  BedRoom_View* room = Room();
  eng::Sprite* kept = room->Add_Sprite(room, "Image_Moving.png", {100, 100});
  eng::Sprite* gone = room->Add_Sprite(room, "Image_Moving.png", {200, 100});
  int touched = 0;
  room->Run_Chain({PlayScene::On<eng::Sprite>(0.5f, gone, [&](eng::Sprite&) { ++touched; }),
                   PlayScene::On<eng::Sprite>(0.5f, kept, [&](eng::Sprite& s) {
                     s.setTag(42);
                     ++touched;
                   })});
  h->frames(2);
  // Detached while the chain is already waiting, before its 0.5 s step is due. The later step must
  // still run, hence one touch and not zero.
  gone->detach();
  h->seconds(1.5);
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(kept->tag(), 42);
}

}  // namespace

namespace {

TEST_F(MechanicsTest, ADelayedHintOnAPanelItemNumberedTwoShowsUntilTheItemIsTaken) {
  Start();
  BedRoom_View* room = Room();
  eng::Sprite* hand = room->Hint_Hand;
  eng::Sprite* item = room->Tools.Item(2);
  ASSERT_EQ(item->tag(), 2);  // a panel item's tag is its tool number, not a state
  room->Hint_Hide();
  // Tag 2 means used on a litter item, but here it is the tool's number, so the hint must still
  // appear. For a panel item, being hidden is what cancels it.
  room->Hint_Later(0.5f, item);
  h->seconds(1.0);
  EXPECT_TRUE(hand->isShown());
  EXPECT_EQ(hand->x(), item->x());

  room->Hint_Hide();
  room->Hint_Later(0.5f, item);
  item->setShown(false);  // taken into the finger
  h->seconds(1.0);
  EXPECT_FALSE(hand->isShown());
}

}  // namespace
