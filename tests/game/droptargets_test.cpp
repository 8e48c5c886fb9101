// Carrying items to their places and the curtain wipe, on a bare play scene of their own.
#include "scenes/home/DropTargets.h"

#include <gtest/gtest.h>

#include "scenes/home/CurtainWipe.h"
#include "scenes/home/PlayScene.h"
#include "support/GameDriver.h"

using eng::Point;

namespace {

constexpr int kRowStage = 1, kRowMode = 7;
constexpr int kSingleStage = 2, kSingleMode = 8;
constexpr int kWipeStage = 3;

// A play scene that only hands its touches to one row, one single item or the curtain.
class CarryScene : public PlayScene, public Scene_Factories<CarryScene> {
 public:
  CarryScene() : PlayScene(Look{.finger = false}, "CarryScene") {}

  std::vector<eng::Sprite*> Sprites(const char* picture, std::vector<Design_Point> at) {
    std::vector<eng::Sprite*> row;
    for (Design_Point p : at) row.push_back(Add_Sprite(this, picture, p, 0, 1));
    return row;
  }

  DropRow Row;
  HintDrop Single;
  CurtainWipe Curtain;

 protected:
  void Touch_Began(Point p, eng::Finger*) override {
    if (Stage == kRowStage) Row.Pick(p);
    if (Stage == kSingleStage) Single.Pick(p);
    if (Stage == kWipeStage) Curtain.Run(CurtainWipe::Below);
  }
  void Touch_Moved(Point p, eng::Finger*) override {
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
    eng::Scene* scene = eng::Scene::make();
    room = CarryScene::create();
    scene->attach(room);
    eng::Runtime::instance()->switchTo(scene);
    game.frames(1);
    room->Stage = kRowStage;
    room->Drag_Mode = 100;
    items = room->Sprites("Test_Item.png", {{200, 200}, {400, 200}, {600, 200}});
    places = room->Sprites("Test_Place.png", {{200, 500}, {400, 500}, {600, 500}});
  }

  void Down(Point p) { game.h().down(p.x, p.y); }
  void Move(Point p) { game.h().move(p.x, p.y); }
  void Up(Point p) { game.h().up(p.x, p.y); }
  void Carry(eng::Sprite* item, Point to) {
    const Point from = item->position();
    game.h().drag(from, to, 0.3);
  }
  std::size_t Taps() { return game.rec().countEffect("Tap.mp3"); }

  testkit::GameDriver game;
  CarryScene* room = nullptr;
  std::vector<eng::Sprite*> items, places;
};

TEST_F(DropTargetsTest, GoalCopiesTakeEachItemOnlyOnItsOwnPlace) {
  int ends = 0;
  for (eng::Sprite* p : places) p->setShown(false);
  room->Row.Set(*room, {.stage = kRowStage, .drag_mode = kRowMode}, items, Goal_Copies(places));
  room->Row.on_done = [&] { ++ends; };

  // A touch beside every item takes nothing.
  Down({300, 300});
  Up({300, 300});
  EXPECT_EQ(room->Stage, kRowStage);
  EXPECT_EQ(Taps(), 0u);

  Down(items[1]->position());
  EXPECT_EQ(items[1]->tag(), 2);
  EXPECT_EQ(room->Stage, 100);
  EXPECT_EQ(room->Drag_Mode, kRowMode);
  EXPECT_EQ(Taps(), 1u);
  EXPECT_TRUE(room->Hint_Hand->isShown());
  EXPECT_EQ(room->Hint_Hand->position(), Point(400, 550));  // over its place
  // Let go short of its place: it stays there, taken.
  Move({400, 350});
  Up({400, 350});
  EXPECT_EQ(items[1]->position(), Point(400, 350));
  EXPECT_EQ(items[1]->tag(), 2);

  // While it is held no other item is taken, and a tap on it does not take it again.
  game.h().tap(200, 200);
  game.h().tap(400, 350);
  EXPECT_EQ(items[0]->tag(), 1);
  EXPECT_EQ(Taps(), 1u);

  // The next stroke anywhere carries it on; another item's place does not take it.
  Down({900, 700});
  Move({880, 680});
  EXPECT_EQ(items[1]->position(), Point(880, 680));
  Move({200, 500});
  EXPECT_TRUE(items[1]->isShown());
  EXPECT_FALSE(places[0]->isShown());
  game.rec().bursts.clear();
  Move({400, 510});
  EXPECT_FALSE(items[1]->isShown());
  EXPECT_EQ(items[1]->tag(), 3);
  EXPECT_TRUE(places[1]->isShown());
  ASSERT_EQ(game.rec().bursts.size(), 1u);
  EXPECT_EQ(Point(game.rec().bursts[0].x, game.rec().bursts[0].y), Point(400, 500));
  EXPECT_EQ(room->Row.Done(), 1);
  EXPECT_EQ(room->Stage, kRowStage);
  EXPECT_EQ(room->Hint_Hand->position(), Point(200, 250));  // the first ready item
  Up({400, 510});

  Carry(items[2], places[2]->position());
  Carry(items[0], places[0]->position());
  EXPECT_EQ(room->Row.Done(), 3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(room->Drag_Mode, 100);
  EXPECT_FALSE(room->Hint_Hand->isShown());
  EXPECT_EQ(game.rec().bursts.size(), 3u);
}

TEST_F(DropTargetsTest, GhostSlotsPreviewFillAndRefuseAFilledSlot) {
  for (eng::Sprite* p : places) p->setAlpha(0);
  room->Row.Set(*room,
                {.stage = kRowStage,
                 .drag_mode = kRowMode,
                 .condition = DropRow::Condition::Slot_Free,
                 .idle_after_drop = true},
                items, Ghost_Slots(places));

  Down(items[1]->position());
  EXPECT_EQ(places[1]->alpha(), 100);
  EXPECT_EQ(places[0]->alpha(), 0);
  // A slot already filled takes nothing.
  places[1]->setTag(2);
  Move(places[1]->position());
  EXPECT_TRUE(items[1]->isShown());
  EXPECT_EQ(places[1]->alpha(), 100);
  EXPECT_EQ(room->Row.Done(), 0);

  places[1]->setTag(1);
  Move(places[1]->position() + Point(5, 5));
  EXPECT_FALSE(items[1]->isShown());
  EXPECT_EQ(items[1]->tag(), 2);  // the slot changes, not the item
  EXPECT_EQ(places[1]->tag(), 2);
  EXPECT_EQ(places[1]->alpha(), 255);
  EXPECT_EQ(room->Drag_Mode, 100);
  EXPECT_EQ(room->Stage, kRowStage);
  EXPECT_EQ(game.rec().bursts.size(), 1u);
}

TEST_F(DropTargetsTest, HintHandIsHitWhereItIsAtThatMoment) {
  int drops = 0;
  room->Stage = kSingleStage;
  room->Single.Set(*room, {.drag_mode = kSingleMode, .point = {500, 300}}, {items[2]});
  room->Single.on_drop = [&](int) { ++drops; };

  Down(items[2]->position());
  ASSERT_EQ(room->Drag_Mode, kSingleMode);
  EXPECT_EQ(room->Hint_Hand->position(), Point(500, 350));
  // Held still just below the hand while it is up: no drop until the hand comes down onto it.
  game.seconds(0.25);
  const Point under{500, 320};
  int frames = 0;
  while (drops == 0 && frames < 90) {
    Move(under);
    ++frames;
  }
  EXPECT_EQ(drops, 1);
  EXPECT_GT(frames, 25);
  EXPECT_LT(frames, 45);
  EXPECT_EQ(room->Drag_Mode, 100);
  EXPECT_FALSE(room->Hint_Hand->isShown());
  EXPECT_EQ(items[2]->tag(), 2);
  EXPECT_EQ(room->Stage, 100);
}

TEST_F(DropTargetsTest, CurtainCoversForOneSecondAndStaysWhereItLeft) {
  room->Curtain.Build(*room);
  eng::Sprite* curtain = room->Curtain.Picture();
  EXPECT_EQ(curtain->position(), Point(512, 1500));
  EXPECT_LT(curtain->depth(), room->Hint_Hand->depth());
  room->Stage = kWipeStage;

  for (int wipe = 0; wipe < 2; ++wipe) {
    SCOPED_TRACE(wipe);
    Down({10, 10});  // starts the wipe in this frame
    Up({10, 10});
    room->Stage = 100;
    game.seconds(0.5 - 1.0 / 60);
    EXPECT_EQ(curtain->position(), Point(512, 384));
    game.seconds(1.0);
    EXPECT_EQ(curtain->position(), Point(512, 384));
    game.seconds(0.25);
    EXPECT_LT(curtain->y(), 384.0f);
    EXPECT_GT(curtain->y(), -1500.0f);
    game.seconds(0.25);
    EXPECT_EQ(curtain->position(), Point(512, -1500));
    room->Stage = kWipeStage;
  }
}

}  // namespace
