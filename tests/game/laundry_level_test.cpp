// Level 4 played from the level map to its end, as a player would: eleven steps over the room,
// the washing machine and the drying line.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/home/Laudry_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

using eng::Point;

namespace {

class LaundryLevelTest : public testkit::LevelTest<Laudry_View> {
 protected:
  // Down on the item, then one move a frame toward `to` until the scene lets it go.
  void Carry_Until_Dropped(const eng::Node* item, Point to) {
    const Point from = At(item);
    game.h().down(from.x, from.y);
    for (int i = 1; i <= 60 && scene->Drag_Mode != 100; ++i) {
      const Point p = from + (to - from) * (i / 60.0f);
      game.h().move(p.x, p.y);
    }
    game.h().up(to.x, to.y);
  }
  void Carry(const eng::Node* item, const eng::Node* place) {
    game.h().drag(At(item), At(place), 0.4);
  }
  // Every cloth of a row carried in the hint's order.
  void Carry_Row(const std::vector<eng::Sprite*>& items, const std::vector<eng::Sprite*>& places,
                 const int& count) {
    for (std::size_t k = 0; k < items.size(); ++k) {
      Carry(items[k], places[k]);
      EXPECT_EQ(items[k]->tag(), 3) << "cloth " << k + 1;
      EXPECT_FALSE(items[k]->isShown());
      EXPECT_EQ(count, static_cast<int>(k) + 1);
    }
  }
};

TEST_F(LaundryLevelTest, FromTheLevelMapToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Enter(4));
  Laudry_View* room = scene;
  const std::size_t ratings_before = game.rec().countHost("showRatingBarDialog");
  EXPECT_TRUE(room->Hint_Hand->isShown());

  // 1, 2: the cupboard opens; its clothes go into the tub, each onto its own place only.
  Tap(room->Cupboard);
  ASSERT_EQ(room->Stage, 2);
  EXPECT_EQ(room->Cupboard->pictureName(), "Tidora_laundry_kbaet_OPEN.png");
  Carry(room->Cupboard_Cloth[0], room->Tub_Cloth[0]);
  const Point tub_1 = room->Tub_Cloth[0]->position();
  game.h().drag(
      {At(room->Cupboard_Cloth[1]), {1000, 547}, {1000, tub_1.y}, {tub_1.x + 18, tub_1.y}}, 0.6);
  EXPECT_EQ(room->Cupboard_Cloth[1]->tag(), 2);
  EXPECT_EQ(room->Tub_Count, 1);
  std::vector<eng::Sprite*> rest(room->Cupboard_Cloth.begin() + 1, room->Cupboard_Cloth.end());
  std::vector<eng::Sprite*> rest_places(room->Tub_Cloth.begin() + 1, room->Tub_Cloth.end());
  for (std::size_t k = 0; k < rest.size(); ++k) {
    Carry(rest[k], rest_places[k]);
    EXPECT_EQ(rest[k]->tag(), 3);
    EXPECT_TRUE(rest_places[k]->isShown());
  }
  EXPECT_EQ(room->Tub_Count, 5);
  EXPECT_EQ(room->Drag_Mode, 100);

  // The first curtain wipe brings the washing machine; the cupboard is gone behind it.
  game.seconds(1.0);
  EXPECT_EQ(room->Curtain.Picture()->position(), Point(512, 384));
  game.seconds(2.7);
  EXPECT_EQ(room->Curtain.Picture()->position(), Point(512, -1500));
  EXPECT_GT(room->Cupboard->x(), 100000.0f);
  EXPECT_EQ(room->Washing.Pane()->position(), Point(0, 0));
  ASSERT_EQ(room->Stage, 3);

  // 3, 4: the clothes into the drum, the door closed.
  Carry_Row(room->Tub_Cloth, room->Drum_Cloth, room->Drum_Count);
  for (eng::Sprite* cloth : room->Drum_Cloth) EXPECT_TRUE(cloth->isShown());
  Tap(room->Door);  // too early: the stage is not there yet
  EXPECT_EQ(room->Door->tag(), 1);
  game.seconds(1.1);
  Tap(room->Door);
  ASSERT_EQ(room->Stage, 5);
  EXPECT_EQ(room->Door->pictureName(), "Tidora_laundry_WashingMachine_Door_Close.png");

  // 5, 6: powder and liquid, each dropped onto the hand bobbing over the machine; after its
  // frames each shows its own picture again (the powder waits on its last frame until then).
  struct Pour {
    eng::Sprite* item;
    Point over;  // where the hand bobs
    const char* last_frame;
    const char* picture;
    float picture_back;
    int next;
  };
  for (const Pour& pour : {Pour{room->Powder,
                                {565, 541},
                                "Tidora_laundry_powder_16.png",
                                "Tidora_laundry_WashingMachine_Powder.png",
                                3.0f,
                                6},
                           Pour{room->Liquid,
                                {397, 541},
                                nullptr,
                                "Tidora_laundry_WashingMachine_Liquide.png",
                                2.6f,
                                7}}) {
    SCOPED_TRACE(pour.picture);
    Carry_Until_Dropped(pour.item, pour.over + Point(0, 75));
    EXPECT_EQ(room->Drag_Mode, 100);
    EXPECT_FALSE(room->Hint_Hand->isShown());
    EXPECT_EQ(pour.item->tag(), 2);
    if (pour.last_frame != nullptr) {
      game.seconds(pour.picture_back - 0.2);
      EXPECT_EQ(pour.item->pictureName(), pour.last_frame);
      game.seconds(0.3);
    } else {
      game.seconds(pour.picture_back + 0.1);
    }
    EXPECT_EQ(pour.item->pictureName(), pour.picture);
    game.seconds(5.1 - pour.picture_back);
    EXPECT_GT(pour.item->x(), 1024.0f);
    ASSERT_EQ(room->Stage, pour.next);
  }

  // 7: the machine washes for 4 s; nothing can be tapped meanwhile.
  Tap(room->Button);
  EXPECT_EQ(room->Button->tag(), 2);
  game.seconds(2.0);
  Tap(room->Door);
  Tap(room->Button);
  EXPECT_EQ(room->Door->tag(), 2);
  EXPECT_NE(room->Drum_Cloth[0]->angle(), 0.0f);
  game.seconds(3.0);
  ASSERT_EQ(room->Stage, 8);
  for (int k = 0; k < Laudry_View::Cloth_Count; ++k) {
    EXPECT_FLOAT_EQ(std::fmod(room->Drum_Cloth[k]->angle(), 360.0f), 0.0f);
    EXPECT_EQ(room->Drum_Cloth[k]->pictureName(),
              "Tidora_laundry_Clean_Cloth_" + std::to_string(k + 1) + ".png");
  }

  // 8, 9, 10: door open, the clean clothes back into the tub, door closed.
  Tap(room->Door);
  ASSERT_EQ(room->Stage, 9);
  EXPECT_EQ(room->Tub_Count, 0);
  Carry_Row(room->Drum_Cloth, room->Tub_Cloth, room->Tub_Count);
  for (int k = 0; k < Laudry_View::Cloth_Count; ++k) {
    EXPECT_TRUE(room->Tub_Cloth[k]->isShown());
    EXPECT_EQ(room->Tub_Cloth[k]->pictureName(),
              "Tidora_laundry_Clean_Cloth_" + std::to_string(k + 1) + ".png");
  }
  game.seconds(1.1);
  ASSERT_EQ(room->Stage, 10);
  Tap(room->Door);
  EXPECT_EQ(room->Door->tag(), 4);

  // The second wipe rises from below and goes back down; the drying line comes after it.
  game.seconds(1.0);
  EXPECT_EQ(room->Curtain.Picture()->position(), Point(512, 384));
  EXPECT_EQ(room->Washing.Pane()->position(), Point(0, 1500));
  game.seconds(2.6);
  EXPECT_EQ(room->Curtain.Picture()->position(), Point(512, -1500));
  EXPECT_EQ(room->Drying.Pane()->position(), Point(0, 0));
  ASSERT_EQ(room->Stage, 11);

  // 11: each cloth hung by its peg; the cloth and peg show faintly while the cloth is held.
  game.h().down(At(room->Tub_Cloth[0]).x, At(room->Tub_Cloth[0]).y);
  EXPECT_EQ(room->Line_Cloth[0]->alpha(), 100);
  EXPECT_EQ(room->Peg[0]->alpha(), 100);
  EXPECT_EQ(room->Line_Cloth[1]->alpha(), 0);
  game.h().up(At(room->Tub_Cloth[0]).x, At(room->Tub_Cloth[0]).y);
  game.h().drag(At(room->Tub_Cloth[0]), At(room->Peg[0]), 0.4);
  EXPECT_EQ(room->Line_Cloth[0]->alpha(), 255);
  EXPECT_EQ(room->Peg[0]->alpha(), 255);
  EXPECT_EQ(Point(game.rec().bursts.back().x, game.rec().bursts.back().y),
            room->Line_Cloth[0]->position());
  for (int k = 1; k < Laudry_View::Cloth_Count - 1; ++k) Carry(room->Tub_Cloth[k], room->Peg[k]);
  // Cupboard, 5 + 5 + 5 + 4 picks, powder and liquid, three taps on the door and the button.
  EXPECT_EQ(Taps(), 1u + 19 + 2 + 4);
  Carry(room->Tub_Cloth[4], room->Peg[4]);
  EXPECT_EQ(room->Line_Count, 5);

  // The level end: the panel opens, and half a second later one rating request.
  ASSERT_NE(Setting_Laudry_View, nullptr);
  EXPECT_TRUE(Setting_Laudry_View->panel_open);
  game.seconds(0.6);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);
  game.seconds(2.0);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);

  // Cupboard, 5 tub, 5 drum, door, powder, liquid, wash, door, 5 tub, door, 5 line.
  EXPECT_EQ(Bursts(), 27u);
  EXPECT_EQ(Effects("spa_glitter.mp3"), 27u);
}

}  // namespace
