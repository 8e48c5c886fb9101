// Carrying items to their places and the curtain wipe, on a bare play scene of their own.
#include "scenes/home/DropTargets.h"

#include <gtest/gtest.h>

#include "scenes/home/CurtainWipe.h"
#include "scenes/home/PlayScene.h"
#include "support/GameDriver.h"

using eng::Vec2;

namespace {

constexpr int kRowStage = 1, kRowMode = 7;
constexpr int kSingleStage = 2, kSingleMode = 8;
constexpr int kWipeStage = 3;

// A play scene that only hands its touches to one row, one single item or the curtain.
class CarryScene : public PlayScene {
 public:
  static CarryScene* create() { return Create_Layer<CarryScene>(); }
  CarryScene() : PlayScene(Look{.finger = false}, "CarryScene") {}

  std::vector<eng::Sprite*> Sprites(const char* picture, std::vector<Vec2> at) {
    std::vector<eng::Sprite*> row;
    for (Vec2 p : at) row.push_back(Add_Sprite(this, picture, p, 0, 1));
    return row;
  }

  DropRow Row;
  HintDrop Single;
  CurtainWipe Curtain;

 protected:
  void Touch_Began(Vec2 p, eng::Touch*) override {
    if (Stage == kRowStage) Row.Pick(p);
    if (Stage == kSingleStage) Single.Pick(p);
    if (Stage == kWipeStage) Curtain.Run(CurtainWipe::Below);
  }
  void Touch_Moved(Vec2 p, eng::Touch*) override {
    if (Drag_Mode == kRowMode) Row.Follow(p);
    if (Drag_Mode == kSingleMode) Single.Follow(p);
  }
};

class DropTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.launch();
    eng::PictureCatalogue& pictures = eng::PictureCatalogue::instance();
    pictures.declare("Test_Item.png", {40, 40});
    pictures.declare("Test_Place.png", {40, 40});
    pictures.declare("Hand_Hint.png", {64, 64});
    eng::Scene* scene = eng::Scene::create();
    room = CarryScene::create();
    scene->addChild(room);
    eng::Director::getInstance()->replaceScene(scene);
    game.frames(1);
    room->Stage = kRowStage;
    room->Drag_Mode = 100;
    items = room->Sprites("Test_Item.png", {{200, 200}, {400, 200}, {600, 200}});
    places = room->Sprites("Test_Place.png", {{200, 500}, {400, 500}, {600, 500}});
  }

  void Down(Vec2 p) { game.h().down(p.x, p.y); }
  void Move(Vec2 p) { game.h().move(p.x, p.y); }
  void Up(Vec2 p) { game.h().up(p.x, p.y); }
  void Carry(eng::Sprite* item, Vec2 to) {
    const Vec2 from = item->getPosition();
    game.h().drag(from, to, 0.3);
  }
  std::size_t Taps() { return game.rec().countEffect("Tap.mp3"); }

  testkit::GameDriver game;
  CarryScene* room = nullptr;
  std::vector<eng::Sprite*> items, places;
};

TEST_F(DropTargetsTest, GoalCopiesTakeEachItemOnlyOnItsOwnPlace) {
  int ends = 0;
  for (eng::Sprite* p : places) p->setVisible(false);
  room->Row.Set(*room, {.stage = kRowStage, .drag_mode = kRowMode}, items, Goal_Copies(places));
  room->Row.on_done = [&] { ++ends; };

  // A touch beside every item takes nothing.
  Down({300, 300});
  Up({300, 300});
  EXPECT_EQ(room->Stage, kRowStage);
  EXPECT_EQ(Taps(), 0u);

  Down(items[1]->getPosition());
  EXPECT_EQ(items[1]->getTag(), 2);
  EXPECT_EQ(room->Stage, 100);
  EXPECT_EQ(room->Drag_Mode, kRowMode);
  EXPECT_EQ(Taps(), 1u);
  EXPECT_TRUE(room->Hint_Hand->isVisible());
  EXPECT_EQ(room->Hint_Hand->getPosition(), Vec2(400, 550));  // over its place
  // Let go short of its place: it stays there, taken.
  Move({400, 350});
  Up({400, 350});
  EXPECT_EQ(items[1]->getPosition(), Vec2(400, 350));
  EXPECT_EQ(items[1]->getTag(), 2);

  // While it is held no other item is taken, and a tap on it does not take it again.
  game.h().tap(200, 200);
  game.h().tap(400, 350);
  EXPECT_EQ(items[0]->getTag(), 1);
  EXPECT_EQ(Taps(), 1u);

  // The next stroke anywhere carries it on; another item's place does not take it.
  Down({900, 700});
  Move({880, 680});
  EXPECT_EQ(items[1]->getPosition(), Vec2(880, 680));
  Move({200, 500});
  EXPECT_TRUE(items[1]->isVisible());
  EXPECT_FALSE(places[0]->isVisible());
  game.rec().bursts.clear();
  Move({400, 510});
  EXPECT_FALSE(items[1]->isVisible());
  EXPECT_EQ(items[1]->getTag(), 3);
  EXPECT_TRUE(places[1]->isVisible());
  ASSERT_EQ(game.rec().bursts.size(), 1u);
  EXPECT_EQ(Vec2(game.rec().bursts[0].x, game.rec().bursts[0].y), Vec2(400, 500));
  EXPECT_EQ(room->Row.Done(), 1);
  EXPECT_EQ(room->Stage, kRowStage);
  EXPECT_EQ(room->Hint_Hand->getPosition(), Vec2(200, 250));  // the first ready item
  Up({400, 510});

  Carry(items[2], places[2]->getPosition());
  Carry(items[0], places[0]->getPosition());
  EXPECT_EQ(room->Row.Done(), 3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(room->Drag_Mode, 100);
  EXPECT_FALSE(room->Hint_Hand->isVisible());
  EXPECT_EQ(game.rec().bursts.size(), 3u);
}

TEST_F(DropTargetsTest, GhostSlotsPreviewFillAndRefuseAFilledSlot) {
  for (eng::Sprite* p : places) p->setOpacity(0);
  room->Row.Set(*room,
                {.stage = kRowStage,
                 .drag_mode = kRowMode,
                 .condition = DropRow::Condition::Slot_Free,
                 .idle_after_drop = true},
                items, Ghost_Slots(places));

  Down(items[1]->getPosition());
  EXPECT_EQ(places[1]->getOpacity(), 100);
  EXPECT_EQ(places[0]->getOpacity(), 0);
  // A slot already filled takes nothing.
  places[1]->setTag(2);
  Move(places[1]->getPosition());
  EXPECT_TRUE(items[1]->isVisible());
  EXPECT_EQ(places[1]->getOpacity(), 100);
  EXPECT_EQ(room->Row.Done(), 0);

  places[1]->setTag(1);
  Move(places[1]->getPosition() + Vec2(5, 5));
  EXPECT_FALSE(items[1]->isVisible());
  EXPECT_EQ(items[1]->getTag(), 2);  // the slot changes, not the item
  EXPECT_EQ(places[1]->getTag(), 2);
  EXPECT_EQ(places[1]->getOpacity(), 255);
  EXPECT_EQ(room->Drag_Mode, 100);
  EXPECT_EQ(room->Stage, kRowStage);
  EXPECT_EQ(game.rec().bursts.size(), 1u);
}

TEST_F(DropTargetsTest, HintHandIsHitWhereItIsAtThatMoment) {
  int drops = 0;
  room->Stage = kSingleStage;
  room->Single.Set(*room, {.drag_mode = kSingleMode, .point = {500, 300}}, {items[2]});
  room->Single.on_drop = [&](int) { ++drops; };

  Down(items[2]->getPosition());
  ASSERT_EQ(room->Drag_Mode, kSingleMode);
  EXPECT_EQ(room->Hint_Hand->getPosition(), Vec2(500, 350));
  // Held still just below the hand while it is up: no drop until the hand comes down onto it.
  game.seconds(0.25);
  const Vec2 under{500, 320};
  int frames = 0;
  while (drops == 0 && frames < 90) {
    Move(under);
    ++frames;
  }
  EXPECT_EQ(drops, 1);
  EXPECT_GT(frames, 25);
  EXPECT_LT(frames, 45);
  EXPECT_EQ(room->Drag_Mode, 100);
  EXPECT_FALSE(room->Hint_Hand->isVisible());
  EXPECT_EQ(items[2]->getTag(), 2);
  EXPECT_EQ(room->Stage, 100);
}

TEST_F(DropTargetsTest, CurtainCoversForOneSecondAndStaysWhereItLeft) {
  room->Curtain.Build(*room);
  eng::Sprite* curtain = room->Curtain.Picture();
  EXPECT_EQ(curtain->getPosition(), Vec2(512, 1500));
  EXPECT_LT(curtain->getLocalZOrder(), room->Hint_Hand->getLocalZOrder());
  room->Stage = kWipeStage;

  for (int wipe = 0; wipe < 2; ++wipe) {
    SCOPED_TRACE(wipe);
    Down({10, 10});  // starts the wipe in this frame
    Up({10, 10});
    room->Stage = 100;
    game.seconds(0.5 - 1.0 / 60);
    EXPECT_EQ(curtain->getPosition(), Vec2(512, 384));
    game.seconds(1.0);
    EXPECT_EQ(curtain->getPosition(), Vec2(512, 384));
    game.seconds(0.25);
    EXPECT_LT(curtain->getPositionY(), 384.0f);
    EXPECT_GT(curtain->getPositionY(), -1500.0f);
    game.seconds(0.25);
    EXPECT_EQ(curtain->getPosition(), Vec2(512, -1500));
    room->Stage = kWipeStage;
  }
}

}  // namespace
