/*
 * Runs the bathroom level as a chain of stages, from the floor through the sink and toilet to the
 * tub. Taps are routed by Stage and finger moves by Drag_Mode, so a handler decides what the next
 * touch does by setting those two values. Finishing a step sets Drag_Mode to Hold_Nothing and
 * starts a timed chain, which opens the next stage or button and points the hint hand at it. The
 * sink, toilet and tub share one builder and one set of tool, rub and spray helpers that work on a
 * CloseUp. The sink differs in that its tools are buttons with their own callback, so they bypass
 * the stage table.
 */
#include "scenes/home/BathRoom_View.h"

#include "scenes/home/DropTargets.h"

using eng::Point;

Setting_Playarea* Setting_BathRoom_View = nullptr;

namespace {

// Design points of tools 1 to 3 from the top down, read as kToolPlaces[k - 1].
const Design_Point kToolPlaces[3] = {{96, 541}, {98, 366}, {113, 176}};
const Design_Point kHeldToolAt{846, 578};  // where a taken tool flies in to

// Sink_Rub_3 also takes this step off the second spot's alpha by hand, so both fade at the same
// rate.
const Rubbing kRub2{.step = 2};

const char* const kSinkTool = "Tidora_bathroom_sink_panel_item_%d.png";

// The bobs beside a target: `s`, then `a` and `b` right of it (left when negative).
HintMotion Sideways(float s, float a, float b) {
  return {.start = {s, 0}, .first = {a, 0}, .second = {b, 0}};
}

}  // namespace

BathRoom_View::BathRoom_View()
    : PlayScene(Look{.background = "Tidora_bathroom_bg.jpg",
                     .panel_global = &Setting_BathRoom_View,
                     .finger_z = 0,
                     .hint_rotation = -90.0f},
                "BathRoom_View") {}

void BathRoom_View::Init_Values() {
  // Drag_Mode 0 has no row in the move table, so until a tool is taken a move only carries the
  // finger sprite.
  Stage = Mop_Floor;
  Drag_Mode = 0;
}

void BathRoom_View::Build() {
  Create_World(0);
  Create_Tool_Panel(0);
}

void BathRoom_View::Create_World(float) {
  auto room = [this](const char* picture, Design_Point at) {
    return Add_Sprite(this, picture, at, 0);
  };
  Puddle = room("Tidora_bathroom_water.png", {496, 216});
  // Tag 1 means still to be mopped; Take_Water_Cleaner turns the touch away on any other value.
  Puddle->setTag(1);
  Sink_Picture = room("Tidora_bathroom_SinkDirt.png", {128, 457});
  Toilet_Picture = room("Tidora_bathroom_ToiletDirt.png", {884, 305});
  Tub_Picture = room("Tidora_bathroom_BathTub_Dirt.png", {512, 366});
}

void BathRoom_View::Create_Tool_Panel(float) {
  // One tool, so its picture name has no number.
  Tools.Build(*this, {.item_pattern = "Tidora_bathtub_WaterCleaner.png", .items = {{92, 388}}});
  Water_Cleaner = Tools.Item(1);
  Water_Cleaner->setScale(1.0f);
  Water_Cleaner->setTag(1);
  Tools.Slide_In(1.0f);
  // The cleaner waits 1 + 1.5 s and glides for 0.5 s, and the hint comes at 1 + 2 s, so the hand
  // appears as the cleaner arrives, 3 s after the build.
  Run_Later(1.0f, [this] {
    Move(Water_Cleaner,
         eng::inOrder(eng::pauseFor(1.5f), eng::glideTo(0.5f, shell::Design(300, 388))));
    Bob_Later(2.0f, Water_Cleaner, -100, -100, -50);
  });
}

// --- touches ---

void BathRoom_View::Touch_Began(Point p, eng::Finger*) {
  // The lambdas capture nothing and get the scene as an argument, so one static table serves each
  // instance. Busy, the two sink stages and All_Clean have no row, which leaves taps unanswered
  // during them.
  static const Touch_Row<BathRoom_View> kRows[] = {
      {Mop_Floor, [](BathRoom_View& s, Point p) { s.Take_Water_Cleaner(p); }},
      {Tap_Sink, [](BathRoom_View& s,
                    Point p) { s.Open_Fixture(s.Sink_Picture, &BathRoom_View::Sink_Create, p); }},
      {Tap_Toilet,
       [](BathRoom_View& s, Point p) {
         s.Open_Fixture(s.Toilet_Picture, &BathRoom_View::Toilet_Create, p);
       }},
      {Take_Toilet_Tool_1,
       [](BathRoom_View& s, Point p) { s.Take_Fixture_Tool(s.Toilet, 1, Hold_Toilet_Tool_1, p); }},
      {Take_Toilet_Tool_2,
       [](BathRoom_View& s, Point p) { s.Take_Fixture_Tool(s.Toilet, 2, Hold_Toilet_Tool_2, p); }},
      {Take_Toilet_Tool_3,
       [](BathRoom_View& s, Point p) { s.Take_Fixture_Tool(s.Toilet, 3, Hold_Toilet_Tool_3, p); }},
      {Tap_Tub, [](BathRoom_View& s,
                   Point p) { s.Open_Fixture(s.Tub_Picture, &BathRoom_View::BathTub_Create, p); }},
      {Take_Tub_Tool_1,
       [](BathRoom_View& s, Point p) { s.Take_Fixture_Tool(s.Tub, 1, Hold_Tub_Tool_1, p); }},
      {Take_Tub_Tool_2,
       [](BathRoom_View& s, Point p) { s.Take_Fixture_Tool(s.Tub, 2, Hold_Tub_Tool_2, p); }},
      {Take_Tub_Tool_3,
       [](BathRoom_View& s, Point p) { s.Take_Fixture_Tool(s.Tub, 3, Hold_Tub_Tool_3, p); }},
  };
  Dispatch(kRows, Stage, *this, p);
}

void BathRoom_View::Touch_Moved(Point p, eng::Finger*) {
  // The close-ups' tools move in the close-up's own space.
  static const Touch_Row<BathRoom_View> kRows[] = {
      {Hold_Cleaner, [](BathRoom_View& s, Point p) { s.Mop(p); }},
      {Hold_Sink_Tool_1, [](BathRoom_View& s, Point p) { s.Sink_Rub_1(s.Sink.Sheet.To_Local(p)); }},
      {Hold_Sink_Tool_2, [](BathRoom_View& s, Point p) { s.Sink_Spray(s.Sink.Sheet.To_Local(p)); }},
      {Hold_Sink_Tool_3, [](BathRoom_View& s, Point p) { s.Sink_Rub_3(s.Sink.Sheet.To_Local(p)); }},
      {Hold_Toilet_Tool_1,
       [](BathRoom_View& s, Point p) { s.Toilet_Pour(s.Toilet.Sheet.To_Local(p)); }},
      {Hold_Toilet_Tool_2,
       [](BathRoom_View& s, Point p) { s.Toilet_Spray(s.Toilet.Sheet.To_Local(p)); }},
      {Hold_Toilet_Tool_3,
       [](BathRoom_View& s, Point p) { s.Toilet_Rub(s.Toilet.Sheet.To_Local(p)); }},
      {Hold_Tub_Tool_1, [](BathRoom_View& s, Point p) { s.Tub_Rub_1(s.Tub.Sheet.To_Local(p)); }},
      {Hold_Tub_Tool_2, [](BathRoom_View& s, Point p) { s.Tub_Shower(s.Tub.Sheet.To_Local(p)); }},
      {Hold_Tub_Tool_3, [](BathRoom_View& s, Point p) { s.Tub_Rub_3(s.Tub.Sheet.To_Local(p)); }},
  };
  // This has to come before the dispatch: Mop moves the finger sprite on to the mop head, and
  // placing it at p afterwards would undo that.
  Finger_Sprite->place(p);
  Dispatch(kRows, Drag_Mode, *this, p);
}

void BathRoom_View::Open_Fixture(const eng::Sprite* picture, void (BathRoom_View::*create)(float),
                                 Point p) {
  if (!picture->bounds().contains(p)) return;
  shell::Play_Effect("Tap.mp3");
  // Busy stops a second tap from opening the fixture again while it slides in. The toilet and tub
  // leave it when their first tool is offered, the sink only when its first spot is clean.
  Stage = Busy;
  (this->*create)(0);
}

// --- floor ---

void BathRoom_View::Take_Water_Cleaner(Point p) {
  // Tag 1 is the cleaner before its first take. A touch on the panel's picture counts as well, and
  // once the tag is 2 it is the only way to take the cleaner.
  const bool on_cleaner = Water_Cleaner->tag() == 1 && Tools.Hit(1, p);
  // Once the floor is clean the cleaner stays on the panel.
  if (Puddle->tag() != 1 || !(on_cleaner || Tools.Picture()->bounds().contains(p))) return;
  shell::Play_Effect("Tap.mp3");
  Water_Cleaner->setTag(2);
  Drag_Mode = Hold_Cleaner;
  // Taken before its entrance move ended: that move must not pull it out of the finger.
  Move(Water_Cleaner, eng::pauseFor(0.0f));
  Water_Cleaner->place(p);
  Hint_Hide();
  Bob_Later(0.5f, Puddle, -100, -100, -50);
}

void BathRoom_View::Mop(Point p) {
  // The cleaner hangs below the finger so that the hand does not cover the work. A touch at (500,
  // 500) puts the cleaner at (480, 360) and the rubbing sprite at (480, 230).
  Water_Cleaner->place(p + Point(-20, -140));
  // The finger sprite, five times its size, is the mop head under the cleaner.
  Finger_Sprite->place(p + Point(-20, -270));
  Finger_Sprite->setScale(5.0f);
  kRub2.Rub(*this, Finger_Sprite, {Puddle}, [this](int) { Floor_Done(); });
}

void BathRoom_View::Floor_Done() {
  Spot_Clean(Puddle);
  Move(Water_Cleaner, eng::glideTo(0.5f, shell::Design(92, 388)));
  // Delays count from the step before, so the sink opens 4 s after the puddle is clean. Stage is
  // still Mop_Floor until then, and it is the puddle's tag that has to turn new takes away.
  Run_Chain({{1.0f,
              [this] {
                Tools.Slide_Out(1.0f, 1.0f);
                Hint_Off();
              }},
             {3.0f, [this] {
                Stage = Tap_Sink;
                Bob(Sink_Picture, 100, 100, 50);
              }}});
}

// --- what the close-ups share ---

bool BathRoom_View::Build_CloseUp(CloseUp& c, const CloseUp_Data& d) {
  // False tells the caller to skip its own set-up too; otherwise its 3 s timer would offer tool 1
  // a second time.
  if (c.Built()) return false;
  c.Sheet.Build(*this, {0, -500}, 100);
  c.Sheet.Open(0.0f, 1.0f);
  auto unscaled = [&c](const std::string& picture, Design_Point at) {
    eng::Sprite* s = c.Sheet.Add(picture, at);
    s->setScale(1.0f);
    return s;
  };
  c.Backdrop = c.Sheet.Add("Tidora_Black_BG.jpg", {512, 384});
  c.Backdrop->setAlpha(100);
  // Placed again in window units, so that it is centred on the real window whatever its shape;
  // only the shift differs between fixtures.
  c.Backdrop->place(Window_Size.width / 2 + d.backdrop_shift, Window_Size.height / 2);
  c.Picture = unscaled(d.picture, d.picture_at);
  for (std::size_t i = 0; i < d.spots.size(); ++i) {
    c.Spots.push_back(unscaled(Picture(d.spot_pattern, static_cast<int>(i) + 1), d.spots[i]));
    c.Spots.back()->setTag(1);
  }
  c.Side_Panel = unscaled("Tidora_bathroom_sink_panel.png", {92, 388});
  for (int k = 1; k <= 3; ++k) {
    const std::string picture = Picture(d.tool_pattern, k);
    if (!d.buttons) {
      // Stored as a plain sprite, which Take_Fixture_Tool relies on when it casts the node back.
      c.Tools.push_back(c.Sheet.Add(picture, kToolPlaces[k - 1]));
      continue;
    }
    eng::TapItem* item = eng::TapItem::make(
        picture, picture, [this](eng::Node* sender) { Btn_Sink_Tool_Clicked(sender); });
    item->setTag(k);
    // The button is not made through the sheet, so its scale and its design position are converted
    // here.
    item->setScale(shell::Mean_Scale());
    eng::TapMenu* menu = eng::TapMenu::make(item);
    menu->place(shell::Design(kToolPlaces[k - 1]));
    c.Sheet.Pane()->attach(menu, 100);
    // The menu carries the position, so the hint points at it; the item inside is kept apart in
    // Sink_Buttons because enabling, hiding and the tag belong to it.
    c.Tools.push_back(menu);
    Sink_Buttons.push_back(item);
  }
  c.Held = unscaled(d.held, d.held_at);
  c.Drop = unscaled(d.drop, d.drop_at);
  // Scale 0 keeps the drop out of sight until Drop_Cycle grows it.
  c.Drop->setScale(0.0f);
  Hint_Off();
  return true;
}

// One sprite plays all three tools in turn: it takes the new tool's picture and is sent to the
// holding place in 0.5 s.
void BathRoom_View::Take_Held_Tool(CloseUp& c, const std::string& picture) {
  shell::Play_Effect("Tap.mp3");
  // A take while the previous tool still leaves must not fly off with it.
  c.Held->stopActions();
  c.Held->setPicture(picture);
  Tool_Exit(c.Held, 0.5f, shell::Design(kHeldToolAt));
}

void BathRoom_View::Fly_Out(eng::Sprite* held) {
  // Only x is scaled from design units; y is the sprite's own position and is already in window
  // units.
  held->animate(eng::elasticOut(eng::glideTo(0.5f, Point(1200.0f * shell::Fx(), held->y()))));
}

void BathRoom_View::Spray_Exit(eng::Sprite* held) {
  // Turning back to 0 first undoes the spray's tilt, as the same sprite comes back as tool 3.
  held->animate(eng::inOrder(eng::turnTo(0.5f, 0.0f),
                             eng::glideTo(0.5f, Point(10000.0f * shell::Fx(), held->y()))));
}

void BathRoom_View::Drop_Cycle(eng::Sprite* drop) {
  // One round takes 4 x 0.3 = 1.2 s: wait, grow, fall by 80, fade. The three instant steps then
  // lift the drop by 80, shrink it to 0 and make it opaque again, so the next round starts from
  // the same state. Three rounds last 3.6 s, a little longer than the 3 s the tool stays.
  drop->animate(eng::repeatTimes(
      eng::inOrder(eng::pauseFor(0.3f), eng::growTo(0.3f, 1.0f), eng::glideBy(0.3f, Point(0, -80)),
                   eng::fadeDown(0.3f), eng::glideBy(0.0f, Point(0, 80)), eng::growTo(0.0f, 0.0f),
                   eng::fadeUp(0.0f)),
      3));
}

void BathRoom_View::Leave(CloseUp& c) {
  // The sheet is only moved away, so Built() stays true and the close-up cannot be built twice.
  c.Sheet.Close({0, -1500}, 0.0f, 1.0f);
}

void BathRoom_View::Spot_Clean(const eng::Sprite* spot) {
  Burst_On(spot);
  Hint_Hide();
  Drag_Mode = Hold_Nothing;
}

void BathRoom_View::Spray_Start(CloseUp& c, Point to, float turn, std::vector<Step> then) {
  // Set at the first contact and not when the spray ends, because the callers test it to keep
  // later moves from starting the spray again.
  c.Step_Done[1] = true;
  Drag_Mode = Hold_Nothing;
  Hint_Hide();
  // The fly-in may still run when the target is met at once; the tool stays where it sprays.
  c.Held->stopActions();
  c.Held->animate(eng::together(eng::glideTo(0.5f, to), eng::turnBy(0.5f, turn)));
  Drop_Cycle(c.Drop);
  // The chain keeps c by reference for 3 s, so c must be one of the scene's own close-ups and not
  // a local copy.
  Run_Chain(Steps({{{3.0f,
                     [this, &c] {
                       Spray_Exit(c.Held);
                       Spot_Clean(c.Spots[1]);
                     }}},
                   std::move(then)}));
}

void BathRoom_View::Rub_With(CloseUp& c, int k, eng::Sprite* spot, const Rubbing& rub,
                             std::vector<Step> then) {
  // `then` is captured by reference and moved from, so this callback must run inside the Rub call
  // and must not be kept for later. The callers build a fresh list on each move, and only the move
  // that finishes the spot uses it.
  rub.Rub(*this, c.Held, {spot}, [this, &c, k, spot, &then](int) {
    c.Step_Done[k - 1] = true;
    Spot_Clean(spot);
    Run_Chain(std::move(then));
  });
}

std::vector<PlayScene::Step> BathRoom_View::Rubbed_Out(CloseUp& c) {
  return {{0.5f, [this, &c] { Fly_Out(c.Held); }}};
}

void BathRoom_View::Offer_Tool(CloseUp& c, int stage, int k) {
  Stage = stage;
  Bob(c.Tools[k - 1], 100, 100, 50);
}

void BathRoom_View::Hint_Off() {
  Hint_Hide();
  Hint_Hand->setAngle(90.0f);
}

void BathRoom_View::Bob(const eng::Node* target, float s, float a, float b) {
  Hint_At(target, Sideways(s, a, b));
}

void BathRoom_View::Bob_Later(float delay, const eng::Node* target, float s, float a, float b) {
  Hint_Later(delay, target, Sideways(s, a, b));
}

// --- sink ---

void BathRoom_View::Sink_Create(float) {
  if (!Build_CloseUp(Sink, {.picture = "Tidora_bathroom_sink.png",
                            .picture_at = {516, 486},
                            .spot_pattern = "Tidora_bathroom_sink_dast_%d.png",
                            .spots = {{518, 497}, {513, 491}, {515, 498}},
                            .tool_pattern = kSinkTool,
                            .buttons = true,
                            .held = "Tidora_bathroom_sink.png",
                            .held_at = {150000, 486},
                            .drop = "Tidora_bathroom_sink_bottel_drop.png",
                            .drop_at = {589, 511}})) {
    return;
  }
  // With all three off, the tools can only be taken in order: button 1 comes on after 3 s, and 2
  // and 3 when the step before them is done.
  for (eng::TapItem* button : Sink_Buttons) button->setEnabled(false);
  Run_Later(3.0f, [this] { Enable_Sink_Button(1); });
}

// k runs from 1 to 3, and the sink must have been built, since that is what fills both lists
// indexed here.
void BathRoom_View::Enable_Sink_Button(int k) {
  Sink_Buttons[k - 1]->setEnabled(true);
  if (k == 2) {
    Bob(Sink.Tools[k - 1], 50, 100, 50);
  } else {
    Bob(Sink.Tools[k - 1], 100, 100, 50);
  }
}

void BathRoom_View::Btn_Sink_Tool_Clicked(eng::Node* sender) {
  // A null sender gives 0, which the range check below rejects before it is used as an index.
  const int k = sender != nullptr ? sender->tag() : 0;
  if (k < 1 || k > 3 || Sink.Step_Done[k - 1]) return;
  static constexpr int kHold[3] = {Hold_Sink_Tool_1, Hold_Sink_Tool_2, Hold_Sink_Tool_3};
  Take_Held_Tool(Sink, Picture(kSinkTool, k));
  Drag_Mode = kHold[k - 1];
  Sink_Buttons[k - 1]->setShown(false);
  // The other buttons go off too, so no second tool can be taken before this one's chain enables
  // the next.
  for (eng::TapItem* button : Sink_Buttons) button->setEnabled(false);
  Hint_Off();
  // In the sink tool k works on spot k, unlike the toilet and tub, where tools 2 and 3 share a
  // spot.
  Bob_Later(1.0f, Sink.Spots[k - 1], 300, 300, 200);
}

void BathRoom_View::Sink_Rub_1(Point local) {
  Sink.Held->place(local);
  // Button 2 comes on 0 + 0.5 + 1 = 1.5 s after the spot is clean, when the first tool has had
  // time to fly out.
  Rub_With(Sink, 1, Sink.Spots[0], kRub2,
           Steps({{{0.0f, [this] { Stage = Sink_Tool_1_Done; }}},
                  Rubbed_Out(Sink),
                  {{1.0f, [this] { Enable_Sink_Button(2); }}}}));
}

void BathRoom_View::Sink_Spray(Point local) {
  Sink.Held->place(local);
  eng::Sprite* spot2 = Sink.Spots[1];
  if (Sink.Step_Done[1] || !Drop_Meets(Sink.Held, spot2)) return;
  // The bottle glides on to the spot itself. Button 3 follows 3 + 0 + 1 = 4 s after the contact.
  Spray_Start(
      Sink, spot2->position(), 60.0f,
      {{0.0f, [this] { Stage = Sink_Tool_2_Done; }}, {1.0f, [this] { Enable_Sink_Button(3); }}});
}

void BathRoom_View::Sink_Rub_3(Point local) {
  Sink.Held->place(local);
  eng::Sprite* spot2 = Sink.Spots[1];
  eng::Sprite* spot3 = Sink.Spots[2];
  // Read before the rub, to tell afterwards whether this move really took a step off. If spot 3
  // goes from 200 to 198, spot 2 loses 2 as well; a move that misses changes neither.
  const int before = spot3->alpha();
  Rub_With(Sink, 3, spot3, kRub2,
           Steps({{{0.0f,
                    [this, spot2] {
                      spot2->setAlpha(0);
                      spot2->setTag(100);
                      Stage = Tap_Toilet;
                      Sink_Picture->setPicture("Tidora_bathroom_SinkClean.png");
                    }}},
                  Rubbed_Out(Sink),
                  {{1.0f, [this] {
                      Leave(Sink);
                      Bob(Toilet_Picture, 100, 100, 50);
                    }}}}));
  // The sprayed spot fades with the one under the cloth, step by step.
  if (spot3->tag() == 1 && spot3->alpha() < before) {
    // Skipped on the move that finishes spot 3, as its tag is no longer 1; the chain's first step
    // then clears spot 2 to 0 whatever is left of it.
    spot2->setAlpha(spot2->alpha() - kRub2.step);
  }
}
