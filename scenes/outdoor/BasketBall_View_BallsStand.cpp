// The court's balls and racks, the stand and the level end.
#include <algorithm>

#include "scenes/outdoor/BasketBall_View.h"

using eng::Point;

namespace {

const std::vector<Design_Point> kBasketballsAt = {{705, 372}, {248, 499}, {946, 334}, {536, 566}};
const std::vector<Design_Point> kFootballsAt = {{48, 561}, {158, 327}, {536, 373}, {360, 632}};
const std::vector<Design_Point> kBasketCopiesAt = {{891, 223}, {840, 225}, {799, 227}, {752, 228}};
const std::vector<Design_Point> kFootCopiesAt = {{134, 226}, {189, 225}, {239, 230}, {281, 225}};
const float kDropHeight = 1000;  // window units above its rest place where a ball waits

// The stand's checkpoints over the wood, in scan order: the right edge's middle, the top edge
// leftwards, down the left edge, along the bottom, up the right edge, back leftwards through the
// upper middle, rows through the middle, three last.
const std::vector<Design_Point> kStandCheckpoints = {
    {792, 530}, {724, 693}, {642, 685}, {564, 672}, {504, 660}, {444, 648}, {377, 627}, {380, 575},
    {383, 520}, {385, 465}, {387, 411}, {460, 415}, {535, 420}, {610, 425}, {680, 430}, {751, 435},
    {765, 490}, {770, 545}, {758, 600}, {736, 652}, {670, 630}, {600, 625}, {530, 615}, {470, 610},
    {426, 605}, {440, 570}, {500, 572}, {560, 575}, {620, 578}, {680, 580}, {730, 575}, {720, 522},
    {660, 520}, {600, 518}, {540, 515}, {480, 512}, {430, 510}, {440, 470}, {500, 468}, {560, 466},
    {620, 468}, {680, 470}, {730, 472}, {660, 600}, {500, 590}, {600, 490}, {520, 490}, {474, 538},
    {606, 600}, {628, 547}};

const std::vector<Design_Point> kSlatsAt = {{564, 550}, {556, 620}, {556, 540}, {570, 433}};
const Design_Point kStandToolHome{177, 253};
const Design_Point kNewNetAt{513, 360};
const float kScrubTop = 588;  // a touch higher up scrubs along this line

// The stand task's bob on the stand itself: from the stand's point down 100 and 150 units.
const HintMotion kOnStand{.start = {0, 0}, .first = {0, 100}, .second = {0, 150}, .each = 1.0f};
// The stand bob: the hand turned to point right, left of the target.
const HintMotion kFromLeft{.start = {0, 0}, .first = {-300, 0}, .second = {-200, 0}, .each = 1.0f};
// Its mirror for the stand tool, which rests near the left edge.
const HintMotion kFromRight{.start = {0, 0}, .first = {300, 0}, .second = {200, 0}, .each = 1.0f};

}  // namespace

Point BasketBall_View::Stand_Probe_At(Point p) {
  return {p.x + 90, std::min(p.y, kScrubTop) + 70};
}

void BasketBall_View::Stand_Bob(const eng::Node* target) {
  Hint_Hand->setAngle(-90.0f);
  Hint_At(target, kFromLeft);
}

// --- building ---

void BasketBall_View::Build_Ball_Layer() {
  Ball_Layer = Add_Sheet(this, {2000, 0}, 100);
  auto ball = [this](const char* pattern, int k, Design_Point rest) {
    eng::Sprite* b = Add_Sprite(Ball_Layer, Picture(pattern, k), rest, 150, 1);
    b->place(b->position() + Point(0, kDropHeight));
    return b;
  };
  auto copy = [this](const char* pattern, int k, Design_Point at) {
    eng::Sprite* c = Add_Sprite(Ball_Layer, Picture(pattern, k), at, 125, 1);
    c->setScale(0.0f);
    return c;
  };
  for (int i = 0; i < Balls_Per_Kind; ++i) {
    const int k = i + 1;
    Basketballs.Balls.push_back(ball("Tidora_BasketBall_%d.png", k, kBasketballsAt[i]));
    Footballs.Balls.push_back(ball("Tidora_FootBall_%d.png", k, kFootballsAt[i]));
    Basketballs.Copies.push_back(copy("Tidora_BasketBall_%d.png", k, kBasketCopiesAt[i]));
    Footballs.Copies.push_back(copy("Tidora_FootBall_%d.png", k, kFootCopiesAt[i]));
  }
  Basketballs.Back =
      Add_Sprite(Ball_Layer, "Tidora_basketball_BasketBall_Back.png", {814, 120}, 120, 1);
  Footballs.Back =
      Add_Sprite(Ball_Layer, "Tidora_basketball_FootBall_Back.png", {210, 120}, 120, 1);
  Basketballs.Front =
      Add_Sprite(Ball_Layer, "Tidora_basketball_BasketBall_Front.png", {814, 120}, 130, 1);
  Footballs.Front =
      Add_Sprite(Ball_Layer, "Tidora_basketball_FootBall_Front.png", {210, 120}, 130, 1);
  for (auto [rack, at] :
       {std::pair{&Basketballs, Design_Point(810, 230)}, {&Footballs, Design_Point(210, 230)}}) {
    rack->Target = Add_Sprite(Ball_Layer, "DustbinDummy.png", at, 130, 1);
    rack->Target->setScale(0.5f * shell::Fx(), 0.2f * shell::Fy());
    rack->Target->setShown(false);
  }
  Basketballs.Copy_Scale = 0.6f;
  Footballs.Copy_Scale = 0.7f;
}

void BasketBall_View::Build_Stand() {
  Stand_CloseUp = Add_Sheet(this, {0, 0}, 200);
  Stand_CloseUp->setScale(0.0f);
  Stand_Backdrop = Add_Sprite(Stand_CloseUp, "Tidora_basketball_stand_Bg.jpg", {512, 384}, 130, 1);
  Clean_Wood =
      Add_Sprite(Stand_CloseUp, "Tidora_basketball_stand_CleanWood.png", {561, 552}, 130, 1);
  Dirty_Wood =
      Add_Sprite(Stand_CloseUp, "Tidora_basketball_stand_DirtyWood.png", {561, 552}, 130, 1);
  // Right after the dirty wood, so the erasing shows over the wood and under all that follows.
  Wood_Eraser.on_complete = [this] { Wood_Clean(); };
  Wood_Eraser.Build(
      *this,
      {.capacity = 50, .points = kStandCheckpoints, .parent = Stand_CloseUp, .texture_z = 130});
  Slats = Add_Row(Stand_CloseUp, "Tidora_basketball_stand_Wood_%d.png", kSlatsAt, 130);
  Net = Add_Sprite(Stand_CloseUp, "Tidora_basketball_stand_BrokenJali.png", {549, 253}, 130, 1);
}

// --- the balls ---

void BasketBall_View::Ball_Task_Start() {
  Current = Task::Balls;
  Move(Ball_Layer,
       eng::inOrder(eng::pauseFor(1.0f), eng::backInOut(eng::glideTo(2.0f, Point(0, 0)))));
  for (int i = 0; i < Balls_Per_Kind; ++i) {
    for (eng::Sprite* ball : {Footballs.Balls[i], Basketballs.Balls[i]}) {
      const float fall = 0.9f + 0.6f * static_cast<float>(eng::random32()) / 4294967295.0f;
      const Point rest = ball->position() - Point(0, kDropHeight);
      Move(ball, eng::inOrder(eng::pauseFor(3.5f), eng::bounceOut(eng::glideTo(fall, rest))));
    }
  }
  Hint_Hide();
}

void BasketBall_View::Ball_Hint() {
  eng::Sprite* first = Basketballs.Balls[0];
  // A player quick enough to have taken it already needs no hint.
  if (first->tag() != 1) return;
  // A drag from just below basketball 1 to its rack.
  Hint_At(first, {.start = {0, 100},
                  .first = {0, 100},
                  .second = Basketballs.Target->position() - first->position(),
                  .each = 1.0f,
                  .snap_back = true});
}

void BasketBall_View::Ball_Began(Point p) {
  // One ball per touch, the first under the finger in the order basketball k, football k.
  for (int i = 0; i < Balls_Per_Kind; ++i) {
    for (Rack* rack : {&Basketballs, &Footballs}) {
      eng::Sprite* ball = rack->Balls[i];
      if (ball->tag() != 1 || !ball->bounds().contains(p)) continue;
      // A ball let go short of its rack is ready again where it lies, so no ball is ever
      // stuck in the finger's keeping while another is carried.
      for (Rack* r : {&Basketballs, &Footballs}) {
        for (eng::Sprite* b : r->Balls) {
          if (b->tag() == 2) b->setTag(1);
        }
      }
      shell::Play_Effect("Tap.mp3");
      Held_Rack = rack;
      Held = i;
      ball->setTag(2);
      ball->stopActions();  // one still falling stays in the finger
      ball->place(p);
      Hint_Hide();
      Court_Bob(rack->Target);
      return;
    }
  }
}

void BasketBall_View::Ball_Moved(Point p, eng::Finger*) {
  if (Held_Rack == nullptr) return;
  eng::Sprite* ball = Held_Rack->Balls[Held];
  if (ball->tag() != 2) return;
  ball->place(p);
  if (ball->bounds().overlaps(Held_Rack->Target->bounds())) Place_Ball(*Held_Rack, Held);
}

void BasketBall_View::Place_Ball(Rack& rack, int k) {
  eng::Sprite* ball = rack.Balls[k];
  eng::Sprite* copy = rack.Copies[k];
  const float m = shell::Mean_Scale();
  ball->setTag(100);
  Hint_Hide();
  Move(ball, eng::together(eng::growTo(0.5f, 0.6f * m), eng::glideTo(0.5f, copy->position()),
                           eng::conceal()));
  copy->animate(eng::growTo(0.5f, rack.Copy_Scale * m));
  // The burst shows at this ball's copy, whatever is picked in the meantime.
  Run_Later(1.0f, [this, &rack, copy = eng::NodeRef(copy)] {
    if (eng::Sprite* at = copy.get()) Ball_Placed(rack, at);
  });
}

void BasketBall_View::Ball_Placed(Rack& rack, eng::Sprite* copy) {
  ++Balls_Done;
  Burst_On(copy);
  if (Balls_Done == 2 * Balls_Per_Kind) {
    Hint_Hide();
    Run_Chain({
        {1.0f, [this] { Balls_All_Placed(); }},
        {4.0f, [this] { Stand_Task_Start(); }},
    });
  }
  // The hint moves on to the other kind.
  const Rack& other = Other(rack);
  const int next = First_Ready(other.Balls);
  if (next >= 0) Court_Bob(other.Balls[next]);
}

void BasketBall_View::Balls_All_Placed() {
  Burst_Point = Point(512, 384);  // window point
  partice();
  Current = Task::None;
  Move(Ball_Layer,
       eng::inOrder(eng::pauseFor(2.0f), eng::backInOut(eng::glideTo(2.0f, Point(2000, 0)))));
}

// --- the stand ---

void BasketBall_View::Stand_Task_Start() {
  Current = Task::Stand;
  Hint_At(Stand, kOnStand);
}

void BasketBall_View::Stand_Began(Point p) {
  // Nothing in the close-up answers before the stand has been tapped and the close-up opens.
  if (Stand->tag() == 1) {
    if (Stand->bounds().contains(p)) Open_Stand();
    return;
  }
  for (std::size_t i = 0; i < Slats.size(); ++i) {
    eng::Sprite* slat = Slats[i];
    if (!Tap_Step(slat, p)) continue;
    slat->animate(eng::fadeDown(0.5f));
    Hint_Hide();
    Stand_Bob(i + 1 < Slats.size() ? static_cast<eng::Node*>(Slats[i + 1]) : Net);
    return;
  }
  const bool slats_off =
      std::all_of(Slats.begin(), Slats.end(), [](const eng::Sprite* s) { return s->tag() == 2; });
  if (slats_off && Tap_Step(Net, p)) {
    Net->setPicture("Tidora_basketball_stand_Jali.png");
    Net->place(shell::Design(kNewNetAt));
    Move(Stand_Tool, eng::backInOut(eng::glideTo(1.0f, shell::Design(kStandToolHome))));
    Hint_Hide();
    // The hand waits for the tool to come to rest and points at it from the right, on screen.
    Hint_Hand->setAngle(90.0f);
    Hint_Later(1.0f, Stand_Tool, kFromRight);
    return;
  }
  if (Net->tag() == 2 && Stand_Tool->tag() == 1 && Stand_Tool->bounds().contains(p)) {
    Take_Stand_Tool();
  }
}

void BasketBall_View::Open_Stand() {
  shell::Play_Effect("Tap.mp3");
  Stand->setTag(2);
  Stand_CloseUp->animate(eng::growTo(0.5f, shell::Mean_Scale()));
  Hint_Hide();
  Hint_Hand->setAngle(-90.0f);
  Hint_Later(1.0f, Slats[0], kFromLeft);
}

void BasketBall_View::Take_Stand_Tool() {
  shell::Play_Effect("Tap.mp3");
  Stand_Tool->setTag(2);
  setMask();
  Current = Task::Scrubbing;
  Stand_Tool->animate(eng::loopForever(eng::flipThrough(eng::Flipbook::make(
      Frames("Tidora_basketball_stand_Cleaning_Tool_Anim_%d.png", 1, 5), 0.2f))));
  Hint_Hide();
  Stand_Bob(Clean_Wood);
}

void BasketBall_View::Scrub_Moved(Point p, eng::Finger* touch) {
  if (Stand_Tool->tag() != 2) return;
  const Point probe = Stand_Probe_At(p);
  Stand_Tool->place({p.x + 80, std::min(p.y, kScrubTop) - 220});
  Stand_Probe->place(probe);
  Wood_Eraser.Erase(Stand_Probe, touch->point(), touch->previousPoint());
}

void BasketBall_View::Wood_Clean() {
  Hint_Hide();
  Current = Task::None;
  Run_Chain({
      {1.5f, [this] { Stand_Done(); }},
      {3.0f, [this] { Closing(); }},
  });
}

void BasketBall_View::Stand_Done() {
  Stand->setPicture("Tidora_basketball_stand_Final.png");
  // Its frames keep playing on the way out.
  Move(Stand_Tool,
       eng::inOrder(eng::pauseFor(1.0f), eng::backInOut(eng::glideTo(2.0f, Point(2000, 0)))));
}

void BasketBall_View::Closing() {
  Stand_CloseUp->animate(eng::growTo(0.2f, 0.0f));
  Level_End();
}
