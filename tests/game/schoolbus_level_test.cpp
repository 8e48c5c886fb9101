// Level 3, the school bus, played from the level map through its three scenes to its end as a
// player would: the bus washed outside, the litter and the dust inside it, then the classroom's
// books, litter, dust and floor. Also: a book let go off its silhouette, a wipe finished before
// its mask, leaving during a hand-over, and whether every checkpoint can be reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "scenes/vehicles/SchoolBus_Inside_View.h"
#include "scenes/vehicles/SchoolBus_View.h"
#include "scenes/vehicles/SchoolClassRoom_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;

constexpr Point kCentre{512, 384};
// The in-play settings button: 100 x 100 around (110, 700).
const eng::Box kSettingsButton{60, 650, 100, 100};

// A touch kept inside the window.
Point Inside_Window(Point p) {
  return {std::clamp(p.x, 1.0f, 1023.0f), std::clamp(p.y, 1.0f, 767.0f)};
}

class SchoolBus : public testkit::LevelTest<SchoolBus_View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(3));
    bus = scene;
  }

  void Down(Point p) { game.h().down(p.x, p.y); }
  void Move(Point p) { game.h().move(p.x, p.y); }
  void Up(Point p) { game.h().up(p.x, p.y); }
  // Down on `from` and one move onto `to`: whatever the move does happens in that frame. The
  // lift follows in the next.
  void Carry(Point from, Point to) {
    Down(from);
    Move(to);
    Up(to);
  }
  // One stroke over the task's checkpoints in table order, each touched from where the probe
  // meets it, until the task is complete. Every move marks the checkpoint it aims at.
  int Erase(const CheckpointEraser& eraser, Point probe_from_finger = {0, 0}) {
    auto touch_for = [&](int k) {
      return Inside_Window(eraser.Checkpoint(k)->position() - probe_from_finger);
    };
    // The stroke starts on nothing: a touch that starts on the settings button belongs to it.
    Down(kCentre);
    int moves = 0;
    for (int k = 0; k < eraser.Count() && eraser.Live(); ++k) {
      if (eraser.Checkpoint(k)->tag() == 2) continue;
      Move(touch_for(k));
      ++moves;
      EXPECT_EQ(eraser.Checkpoint(k)->tag(), 2) << "checkpoint " << k + 1;
    }
    Up(kCentre);
    return moves;
  }
  std::size_t Screen_Names(const std::string& name) {
    std::size_t n = 0;
    for (const auto& call : game.rec().hostCalls) {
      n += call.method == "SET_GAME_SCREEN_NAME" &&
           call.args == std::vector<std::string>{"\"" + name + "\""};
    }
    return n;
  }
  bool Ran(const std::string& screen) {
    const auto& scenes = game.rec().scenes;
    return std::find(scenes.begin(), scenes.end(), screen) != scenes.end();
  }

  // Outside the bus, from the scene's start to the front window cleared.
  void Wash_The_Bus();
  // From the front window: the hand-over, and the interior once it runs.
  SchoolBus_Inside_View* Go_Inside();
  void Bin_The_Bus_Litter(SchoolBus_Inside_View* in);
  void Wipe_The_Bus(SchoolBus_Inside_View* in);
  SchoolClassRoom_View* Go_To_Class(SchoolBus_Inside_View* in);
  void Place_Books_In_Order(SchoolClassRoom_View* c);
  void Bin_The_Class_Litter(SchoolClassRoom_View* c);
  void Wipe_The_Dust(SchoolClassRoom_View* c);
  void Take_The_Cleaner(SchoolClassRoom_View* c);

  SchoolBus_View* bus = nullptr;
};

void SchoolBus::Wash_The_Bus() {
  // The hand points at the scrubber from its left from the start; the other tools wait.
  game.seconds(0.3);
  EXPECT_FLOAT_EQ(bus->Hint_Hand->angle(), -90.0f);
  EXPECT_TRUE(bus->Hint_Hand->isShown());
  EXPECT_FLOAT_EQ(bus->Hint_Hand->y(), 609.0f);
  game.tap(bus->Shower->position());
  game.tap(bus->Window_Tool->position());
  EXPECT_EQ(bus->Drag_Mode, 0);
  EXPECT_EQ(Taps(), 0u);

  // The scrubber: 126 moves raise the foam to 252 while the dirt fades to 3, the 127th
  // completes. Moves off the bus change nothing.
  game.tap(bus->Scrubber->position());
  EXPECT_EQ(bus->Drag_Mode, 1);
  EXPECT_EQ(bus->Scrubber->tag(), 2);
  EXPECT_EQ(Taps(), 1u);
  game.tap(bus->Scrubber->position());  // taken once only
  EXPECT_EQ(Taps(), 1u);
  const Point on_bus{386, 410};
  Down({900, 100});
  Move({900, 100});
  EXPECT_EQ(bus->Foam->alpha(), 0);
  for (int i = 0; i < 126; ++i) Move({on_bus.x + (i % 2 ? 5.0f : -5.0f), on_bus.y});
  EXPECT_EQ(bus->Foam->alpha(), 252);
  EXPECT_EQ(bus->Dirt->alpha(), 3);
  EXPECT_EQ(Effects("Rubbing.mp3"), 1u);
  EXPECT_EQ(bus->Scrubber->position(), on_bus + Point(5, 0));
  Move(on_bus);
  EXPECT_EQ(bus->Foam->alpha(), 255);
  EXPECT_EQ(bus->Dirt->alpha(), 0);
  EXPECT_EQ(bus->Drag_Mode, 100);
  ASSERT_EQ(Bursts(), 1u);
  EXPECT_EQ(Burst(0), Point(386, 410));
  Up(on_bus);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);

  // 0.5 s later the shower may be taken and the scrubber flies out to the right.
  game.seconds(0.45);
  EXPECT_EQ(bus->Stage, 1);
  game.seconds(0.1);
  EXPECT_EQ(bus->Stage, 2);
  EXPECT_FLOAT_EQ(bus->Hint_Hand->x(), 940 - 100.0f);
  game.seconds(0.5);
  EXPECT_FLOAT_EQ(bus->Scrubber->x(), 1500.0f);

  // The shower rinses with the finger sprite 300 left of the finger: 125 moves take the foam
  // from 255 to 5, the 126th completes.
  game.tap(bus->Shower->position());
  EXPECT_EQ(bus->Drag_Mode, 2);
  const Point rinse_from{686, 410};
  Down(rinse_from);
  for (int i = 0; i < 125; ++i) Move(rinse_from + Point(i % 2 ? 5.0f : -5.0f, 0));
  EXPECT_EQ(bus->Foam->alpha(), 5);
  EXPECT_EQ(bus->Finger_Sprite->position(), Point(381, 410));
  EXPECT_EQ(bus->Shower->position(), rinse_from + Point(-5 + 80.0f, -360));
  EXPECT_EQ(Effects("shower_playing.mp3"), 1u);
  Move(rinse_from);
  EXPECT_EQ(bus->Foam->alpha(), 0);
  EXPECT_EQ(bus->Drag_Mode, 100);
  EXPECT_EQ(Bursts(), 2u);
  Up(rinse_from);
  game.seconds(0.55);
  EXPECT_EQ(bus->Stage, 3);

  // The window tool clears the front window at its first touch.
  game.tap(bus->Window_Tool->position());
  EXPECT_EQ(bus->Drag_Mode, 3);
  Down({600, 600});
  Move({600, 600});
  EXPECT_EQ(bus->Front_Window->tag(), 1);
  Move(bus->Front_Window->position());
  EXPECT_EQ(bus->Front_Window->tag(), 2);
  EXPECT_FALSE(bus->Window_Tool->isShown());
  EXPECT_FALSE(bus->Window_Pane->isShown());
  EXPECT_FALSE(bus->Hint_Hand->isShown());
  EXPECT_EQ(bus->Drag_Mode, 100);
  ASSERT_EQ(Bursts(), 3u);
  EXPECT_EQ(Burst(2), Point(282, 527));
  Up(bus->Front_Window->position());
}

SchoolBus_Inside_View* SchoolBus::Go_Inside() {
  game.seconds(1.9);
  EXPECT_EQ(bus->Front_Window->alpha(), 0);
  EXPECT_FALSE(eng::Runtime::instance()->inTransition());
  game.seconds(0.15);
  EXPECT_TRUE(eng::Runtime::instance()->inTransition());
  EXPECT_TRUE(game.waitFor("SchoolBus_Inside_View", 1.1));
  return game.layer<SchoolBus_Inside_View>();
}

void SchoolBus::Bin_The_Bus_Litter(SchoolBus_Inside_View* in) {
  // Nothing but the bin icon reacts, and no hint shows, until the icon is tapped.
  EXPECT_FALSE(in->Hint_Hand->isShown());
  Carry(in->Litter.Item(1)->position(), in->Litter.Drop_Target()->position());
  EXPECT_EQ(in->Litter.Done(), 0);
  // The icon answers at its place on the panel, which is still coming in.
  EXPECT_NE(in->Tool_Panel->position(), Point(0, 0));
  game.tap(shell::Design(931, 518));
  EXPECT_EQ(in->Drag_Mode, 1);
  EXPECT_EQ(in->Bin_Icon->alpha(), 250);
  EXPECT_TRUE(in->Litter.Dustbin()->isShown());
  game.seconds(0.5);
  EXPECT_TRUE(in->Hint_Hand->isShown());

  for (int k = 1; k <= 5; ++k) {
    Carry(in->Litter.Item(k)->position(), in->Litter.Drop_Target()->position());
    EXPECT_EQ(in->Litter.Item(k)->tag(), 2) << k;
    EXPECT_EQ(in->Litter.Held(), RoomLitter::Binned);
  }
  EXPECT_EQ(in->Litter.Done(), 5);
  EXPECT_EQ(in->Stage, 2);
  EXPECT_EQ(in->Drag_Mode, 100);
  EXPECT_EQ(Bursts(), 4u);
  EXPECT_EQ(Burst(3), kCentre);
  game.seconds(1.0);
  EXPECT_FLOAT_EQ(in->Litter.Copy(5)->scale(), 0.5f);  // the last copy has grown
  game.seconds(0.6);
  EXPECT_EQ(in->Litter.Dustbin()->y(), -500.0f);
  EXPECT_EQ(in->Litter.Copy(1)->y(), -500.0f);
  EXPECT_TRUE(in->Litter.Drop_Target()->position() == shell::Design(528, 324));
  game.seconds(1.5);
  EXPECT_EQ(in->Tool_Panel->position(), Point(0, 0));
}

void SchoolBus::Wipe_The_Bus(SchoolBus_Inside_View* in) {
  eng::Canvas* texture = in->Eraser.Texture();
  EXPECT_EQ(texture->pixel(500, 400).a, 0);  // empty until the towel is taken
  game.tap(shell::Design(931, 318));
  EXPECT_EQ(in->Drag_Mode, 2);
  EXPECT_EQ(in->Towel->position(), shell::Design(931, 318));
  EXPECT_FALSE(in->Dust->isShown());
  EXPECT_EQ(texture->pixel(500, 400).a, 255);  // the dusty bus, now in the texture

  // A stroke across the middle wipes the dust where the towel passes, and only there.
  Down({300, 450});
  for (int x = 300; x <= 500; x += 10) Move({static_cast<float>(x), 450});
  Up({500, 450});
  EXPECT_EQ(texture->pixel(400, 450), (eng::Rgba{0, 0, 0, 0}));
  EXPECT_EQ(texture->pixel(400, 700).a, 255);
  EXPECT_TRUE(in->Eraser.Live());

  const std::size_t bursts = Bursts();
  Erase(in->Eraser);
  EXPECT_FALSE(in->Eraser.Live());
  EXPECT_EQ(in->Eraser.Done(), 95);
  EXPECT_EQ(in->Drag_Mode, 100);
  EXPECT_EQ(Bursts(), bursts + 1);
  EXPECT_EQ(Burst(bursts), kCentre);
  // All the dust goes at once, also where checkpoints were never reached.
  const auto& px = texture->rgba();
  EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 0; }));
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_FALSE(in->Hint_Hand->isShown());
}

SchoolClassRoom_View* SchoolBus::Go_To_Class(SchoolBus_Inside_View* in) {
  // The towel leaves from 0.8 s; the classroom is made at 2.3 s, while it is still moving.
  const float towel_x = in->Towel->x();
  game.seconds(2.25);
  EXPECT_FALSE(eng::Runtime::instance()->inTransition());
  EXPECT_GT(in->Towel->x(), towel_x);
  EXPECT_NE(in->Towel->x(), 2000.0f);  // on its way, overshooting under its ease
  game.seconds(0.1);
  EXPECT_TRUE(eng::Runtime::instance()->inTransition());
  EXPECT_TRUE(game.waitFor("SchoolClassRoom_View", 1.1));
  return game.layer<SchoolClassRoom_View>();
}

void SchoolBus::Place_Books_In_Order(SchoolClassRoom_View* c) {
  for (int n = 1; n <= 3; ++n) {
    Carry(c->Books[n - 1]->position(), c->Silhouettes[n - 1]->position() + Point(20, 10));
    EXPECT_EQ(c->Books[n - 1]->tag(), 3) << n;
    EXPECT_EQ(c->Books[n - 1]->position(), c->Silhouettes[n - 1]->position());
  }
}

void SchoolBus::Bin_The_Class_Litter(SchoolClassRoom_View* c) {
  // Litter does not react before the bin has been called in.
  Carry(c->Litter.Item(1)->position(), {100, 283});
  EXPECT_EQ(c->Litter.Done(), 0);
  game.tap(shell::Design(931, 573));
  EXPECT_EQ(c->Drag_Mode, 2);
  EXPECT_EQ(c->Bin_Item->tag(), 2);
  EXPECT_FLOAT_EQ(c->Hint_Hand->angle(), 0.0f);
  game.seconds(0.75);
  EXPECT_EQ(c->Litter.Drop_Target()->position(), shell::Design(100, 283));
  EXPECT_TRUE(c->Hint_Hand->isShown());
  for (int k = 1; k <= 5; ++k) {
    Carry(c->Litter.Item(k)->position(), c->Litter.Drop_Target()->position());
    EXPECT_EQ(c->Litter.Item(k)->tag(), 2) << k;
  }
  EXPECT_EQ(c->Litter.Done(), 5);
  EXPECT_EQ(c->Drag_Mode, 100);
  game.seconds(1.0);
  EXPECT_FLOAT_EQ(c->Litter.Copy(5)->scale(), 0.7f);
  // The hand stays upright: a hint from the left still due for the bin item does not come.
  EXPECT_FLOAT_EQ(c->Hint_Hand->angle(), 0.0f);
  game.seconds(3.0);
  EXPECT_EQ(c->Tool_Panel->position(), Point(0, 0));
  EXPECT_EQ(c->Stage, 2);
  game.seconds(0.25);
  EXPECT_EQ(c->Stage, 3);
  EXPECT_FLOAT_EQ(c->Hint_Hand->angle(), -90.0f);
  EXPECT_FLOAT_EQ(c->Hint_Hand->y(), 382.0f);
}

void SchoolBus::Wipe_The_Dust(SchoolClassRoom_View* c) {
  game.tap(shell::Design(934, 382));
  EXPECT_EQ(c->Drag_Mode, 3);
  EXPECT_FALSE(c->Dust_1->isShown());
  EXPECT_FALSE(c->Hint_Hand->isShown());
  EXPECT_EQ(c->Eraser.Count(), 60);
  const std::size_t bursts = Bursts();
  Erase(c->Eraser);
  EXPECT_EQ(c->Eraser.Done(), 55);
  EXPECT_EQ(c->Drag_Mode, 100);
  EXPECT_EQ(Bursts(), bursts + 1);
  EXPECT_EQ(c->Eraser.Texture()->pixel(500, 400).a, 0);
  EXPECT_TRUE(c->Dust_2->isShown());  // the floor is still dusty

  // 1.2 s later the benches move aside, the books go and the cleaner may be taken.
  game.seconds(1.15);
  EXPECT_EQ(c->Stage, 3);
  game.seconds(0.1);
  EXPECT_EQ(c->Stage, 4);
  EXPECT_EQ(c->Eraser.Count(), 50);
  EXPECT_FALSE(c->Books[0]->isShown());
  game.seconds(0.5);
  EXPECT_EQ(c->Benches[0]->position(), shell::Design(324 - 500, 310));
  EXPECT_EQ(c->Benches[1]->position(), shell::Design(710 + 500, 324));
}

void SchoolBus::Take_The_Cleaner(SchoolClassRoom_View* c) {
  game.tap(shell::Design(928, 216));
  EXPECT_EQ(c->Drag_Mode, 4);
  EXPECT_EQ(c->Cleaner_Item->tag(), 2);
  EXPECT_EQ(c->Eraser.Done(), 0);
}

TEST_F(SchoolBus, PlaysFromTheLevelMapThroughItsThreeScenesToItsEnd) {
  EXPECT_EQ(Screen_Names("Tidora_SchoolBus_View"), 1u);
  ASSERT_NO_FATAL_FAILURE(Wash_The_Bus());

  SchoolBus_Inside_View* in = Go_Inside();
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(Screen_Names("Tidora_SchoolBus_Inside_View"), 1u);
  EXPECT_TRUE(IS_KeyBack_Enabled);
  EXPECT_NE(Setting_SchoolBus_Inside_View, nullptr);
  EXPECT_EQ(Level_no, 3);
  ASSERT_NO_FATAL_FAILURE(Bin_The_Bus_Litter(in));
  ASSERT_NO_FATAL_FAILURE(Wipe_The_Bus(in));

  SchoolClassRoom_View* c = Go_To_Class(in);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Screen_Names("Tidora_SchoolClassRoom_View"), 1u);
  const std::size_t taps = Taps();
  // Books go onto their own silhouettes only.
  Carry(c->Books[0]->position(), c->Silhouettes[1]->position());
  EXPECT_EQ(c->Books[0]->tag(), 2);
  EXPECT_EQ(c->Book_Done, 0);
  ASSERT_NO_FATAL_FAILURE(Place_Books_In_Order(c));
  EXPECT_EQ(c->Stage, 2);
  EXPECT_EQ(Taps(), taps + 4);
  EXPECT_EQ(Bursts(), 6u);
  // The hint goes to the bin item 2.5 s after the last book.
  game.seconds(2.45);
  EXPECT_FALSE(c->Hint_Hand->isShown());
  game.seconds(0.1);
  EXPECT_TRUE(c->Hint_Hand->isShown());
  EXPECT_FLOAT_EQ(c->Hint_Hand->angle(), -90.0f);
  ASSERT_NO_FATAL_FAILURE(Bin_The_Class_Litter(c));
  EXPECT_EQ(Bursts(), 7u);
  ASSERT_NO_FATAL_FAILURE(Wipe_The_Dust(c));
  EXPECT_EQ(Bursts(), 8u);

  // The cleaner's hint comes 3.2 s after the benches began to move, while the panel comes in.
  game.seconds(2.7);
  EXPECT_TRUE(c->Hint_Hand->isShown());
  EXPECT_FLOAT_EQ(c->Hint_Hand->y(), 216.0f);
  ASSERT_NO_FATAL_FAILURE(Take_The_Cleaner(c));
  EXPECT_FALSE(c->Hint_Hand->isShown());
  // The floor goes into the texture 1.5 s after the take.
  game.seconds(1.4);
  EXPECT_TRUE(c->Dust_2->isShown());
  EXPECT_EQ(c->Eraser.Texture()->pixel(536, 237).a, 0);
  game.seconds(0.15);
  EXPECT_FALSE(c->Dust_2->isShown());
  EXPECT_EQ(c->Eraser.Texture()->pixel(536, 237).a, 255);
  // The cleaner's own picture marks nothing: its probe is 80 left of and 250 below the finger.
  Down({536, 237});
  Move({536, 237});
  Up({536, 237});
  EXPECT_EQ(c->Eraser.Done(), 0);
  Erase(c->Eraser, SchoolClassRoom_View::Cleaner_Probe_Offset);
  EXPECT_EQ(c->Eraser.Done(), 45);
  EXPECT_EQ(Bursts(), 9u);
  EXPECT_EQ(Burst(8), kCentre);
  EXPECT_FALSE(Setting_SchoolClassRoom_View->panel_open);

  // The end: the benches come back and the books show, the panel opens at 0.8 s, the rating
  // request comes at 1.3 s.
  game.seconds(0.35);
  EXPECT_EQ(c->Stage, 100);
  EXPECT_TRUE(c->Books[2]->isShown());
  game.seconds(0.5);
  EXPECT_EQ(c->Benches[0]->position(), shell::Design(324, 310));
  EXPECT_TRUE(Setting_SchoolClassRoom_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  game.seconds(0.5);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
  game.seconds(2.0);
  EXPECT_EQ(c->Cleaner->x(), 2000.0f);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
  EXPECT_EQ(Effects("spa_glitter.mp3"), Bursts());
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_FALSE(Is_Effect_Sound_Playing);
  EXPECT_EQ(game.screen(), "SchoolClassRoom_View");

  // Home on the opened panel leads back to the level map.
  Tap(Setting_SchoolClassRoom_View->panel_items[1]);
  EXPECT_TRUE(game.waitFor("Level_Screen", 12.0));
}

// A book let go away from its silhouette can be taken again after another one is placed; a
// wipe finished before its mask is drawn leaves no dust behind.
TEST_F(SchoolBus, ABookLetGoOffItsSilhouetteCanBeTakenAgain) {
  ASSERT_NO_FATAL_FAILURE(Wash_The_Bus());
  SchoolBus_Inside_View* in = Go_Inside();
  ASSERT_NE(in, nullptr);
  ASSERT_NO_FATAL_FAILURE(Bin_The_Bus_Litter(in));
  ASSERT_NO_FATAL_FAILURE(Wipe_The_Bus(in));
  SchoolClassRoom_View* c = Go_To_Class(in);
  ASSERT_NE(c, nullptr);

  // Book 1 let go halfway, book 2 placed, then book 1 again, and book 3.
  Carry(c->Books[0]->position(), {450, 500});
  EXPECT_EQ(c->Books[0]->tag(), 2);
  EXPECT_EQ(c->Books[0]->position(), Point(450, 500));
  EXPECT_EQ(c->Held_Book, 1);
  Carry(c->Books[1]->position(), c->Silhouettes[1]->position());
  EXPECT_EQ(c->Books[1]->tag(), 3);
  EXPECT_EQ(c->Held_Book, 2);
  // The hint goes to the book let go, which is not placed yet.
  EXPECT_FLOAT_EQ(c->Hint_Hand->x(), 450.0f);
  Carry({450, 500}, c->Silhouettes[0]->position());
  EXPECT_EQ(c->Books[0]->tag(), 3);
  Carry(c->Books[2]->position(), c->Silhouettes[2]->position());
  EXPECT_EQ(c->Book_Done, 3);
  EXPECT_EQ(c->Stage, 2);

  // The bin item tapped before its hint: the hint that was due then does not come.
  game.seconds(1.0);
  ASSERT_NO_FATAL_FAILURE(Bin_The_Class_Litter(c));
  ASSERT_NO_FATAL_FAILURE(Wipe_The_Dust(c));

  // The floor cleaned within 1.5 s of the take: the dust still live goes at the completion and
  // the delayed mask copies nothing over the finished room.
  game.seconds(0.5);
  ASSERT_NO_FATAL_FAILURE(Take_The_Cleaner(c));
  Erase(c->Eraser, SchoolClassRoom_View::Cleaner_Probe_Offset);
  EXPECT_EQ(c->Eraser.Done(), 45);
  EXPECT_FALSE(c->Dust_2->isShown());
  game.seconds(1.5);
  EXPECT_FALSE(c->Dust_2->isShown());
  const auto& px = c->Eraser.Texture()->rgba();
  EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 0; }));
  EXPECT_TRUE(Setting_SchoolClassRoom_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
}

// Leaving during a hand-over's delay: the leaving overlay leads to the level map, no next scene
// is made, and level 3 starts again at the bus outside.
TEST_F(SchoolBus, LeavingDuringAHandOverReachesTheLevelMap) {
  ASSERT_NO_FATAL_FAILURE(Wash_The_Bus());
  game.seconds(1.0);
  game.key(6);
  EXPECT_EQ(game.h().findByKind("PlayArea_Exit_Loading").size(), 1u);
  EXPECT_TRUE(game.waitFor("Level_Screen", 12.0));
  EXPECT_FALSE(Ran("SchoolBus_Inside_View"));
  ASSERT_FALSE(game.rec().hostCalls.empty());
  std::string last_banner;
  for (const auto& call : game.rec().hostCalls) {
    if (call.method.find("RectAngle_BannerAd") != std::string::npos) last_banner = call.method;
  }
  EXPECT_EQ(last_banner, "hide_RectAngle_BannerAd");

  // Again, into the bus this time, and out by the panel's home while the towel leaves.
  ASSERT_NO_FATAL_FAILURE(Enter(3));
  bus = scene;
  ASSERT_NO_FATAL_FAILURE(Wash_The_Bus());
  SchoolBus_Inside_View* in = Go_Inside();
  ASSERT_NE(in, nullptr);
  ASSERT_NO_FATAL_FAILURE(Bin_The_Bus_Litter(in));
  ASSERT_NO_FATAL_FAILURE(Wipe_The_Bus(in));
  game.tap(game.h().worldCentre(Setting_SchoolBus_Inside_View->setting_button));
  game.seconds(1.1);
  game.tap(game.h().worldCentre(Setting_SchoolBus_Inside_View->panel_items[1]));
  EXPECT_FALSE(IS_KeyBack_Enabled);
  EXPECT_TRUE(game.waitFor("Level_Screen", 12.0));
  EXPECT_FALSE(Ran("SchoolClassRoom_View"));

  ASSERT_NO_FATAL_FAILURE(Enter(3));
}

// Every checkpoint row of the three wipes can be reached by its probe from a touch inside the
// window and off the settings button, with the pictures' declared sizes; so each threshold can.
TEST(SchoolBusCheckpoints, EveryRowCanBeReachedFromInsideTheWindow) {
  testkit::GameDriver game;
  game.launch();
  eng::PictureCatalogue& pictures = eng::PictureCatalogue::instance();
  const eng::Extent checkpoint = pictures.sizeOf("Quillmoor_fire.png");
  struct Wipe {
    const char* name;
    std::span<const Design_Point> rows;
    const char* probe;
    Point probe_from_finger;
    int threshold;
  };
  const Wipe wipes[] = {
      {"bus towel",
       SchoolBus_Inside_View::Checkpoints(),
       "Tidora_SchoolBus_Inside_View_tawel.png",
       {0, 0},
       95},
      {"classroom towel",
       SchoolClassRoom_View::Towel_Checkpoints(),
       "Tidora_school_classroom_panel_Towel.png",
       {0, 0},
       55},
      {"classroom cleaner", SchoolClassRoom_View::Cleaner_Checkpoints(), "Image_Moving.png",
       SchoolClassRoom_View::Cleaner_Probe_Offset, 45},
  };
  auto box_at = [](Point centre, eng::Extent size) {
    return eng::Box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
  };
  for (const Wipe& w : wipes) {
    SCOPED_TRACE(w.name);
    const eng::Extent probe = pictures.sizeOf(w.probe);
    int reachable = 0;
    for (std::size_t k = 0; k < w.rows.size(); ++k) {
      const eng::Box target = box_at(shell::Design(w.rows[k]), checkpoint);
      // Touches from which the probe's box can meet the checkpoint's lie around this one.
      const Point aim =
          target.origin + Point(checkpoint.width / 2, checkpoint.height / 2) - w.probe_from_finger;
      const float reach_x = (probe.width + checkpoint.width) / 2;
      const float reach_y = (probe.height + checkpoint.height) / 2;
      bool found = false;
      for (float x = aim.x - reach_x; x <= aim.x + reach_x && !found; x += 1) {
        for (float y = aim.y - reach_y; y <= aim.y + reach_y && !found; y += 1) {
          const Point touch{x, y};
          found = x >= 0 && x <= 1024 && y >= 0 && y <= 768 && !kSettingsButton.contains(touch) &&
                  box_at(touch + w.probe_from_finger, probe).overlaps(target);
        }
      }
      EXPECT_TRUE(found) << "row " << k + 1;
      reachable += found;
    }
    EXPECT_GE(reachable, w.threshold);
  }
}

}  // namespace
