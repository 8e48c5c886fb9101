/*
 * Runs the garden as a row of gates: the litter, then one hot-spot at a time, then the tools in
 * the opened close-up. While the litter is active it gets the touches first, and moves go no
 * further. Next_Sub_Level decides which hot-spot answers, Current_Sub_Level which sub-level is
 * handed the touches, and Stage and Drag_Mode, shared by the sub-levels, how it reacts. Sprite
 * tags hold the rest of the state: 1 is ready, 2 in use or filled, 3 a released tool.
 * Sub_Level_End opens the gate to the next hot-spot, and Garden_End closes the last close-up and
 * the level.
 */
#include "scenes/outdoor/Garden_View.h"

#include "scenes/home/DropTargets.h"

using eng::Point;

Setting_Playarea* Setting_Garden_View = nullptr;

namespace {

constexpr Design_Point kOffScreen{5000, 432};  // where the hint hands wait (design)
constexpr Design_Point kPanelAt{926, 437};

// Index n - 1 belongs to sub-level n, as in kBuilders, Sub_Level and Done_Marks; a new order has
// to be made in all of them.
constexpr Design_Point kHotSpotsAt[Garden_View::Sub_Level_Count] = {
    {142, 532}, {142, 236}, {436, 529}, {691, 557}, {842, 389}, {557, 240}};

const char* const kLitter = "Tidora_bedroom_Garbauge_%d.png";
const std::vector<Design_Point> kLitterAt = {{296, 511}, {608, 478}, {905, 509}, {756, 498},
                                             {615, 392}, {197, 430}, {413, 325}, {768, 312},
                                             {931, 259}, {407, 430}};
void Hide(eng::Sprite* hand) {
  if (hand == nullptr) return;
  hand->stopActions();
  hand->setShown(false);
}

}  // namespace

Garden_View::Garden_View()
    : PlayScene(Look{.background = "Tidora_GARDEN_bg.jpg",
                     .panel_global = &Setting_Garden_View,
                     .hint_hand = false},
                "Garden_View") {}

void Garden_View::Init_Values() {
  // None (100) matches no hot-spot from 1 to 6, and 0 as current sub-level passes no touch on, so
  // only the litter reacts until Litter_Binned.
  Stage = None;
  Drag_Mode = 0;
  Next_Sub_Level = None;
  Current_Sub_Level = 0;
}

void Garden_View::Build() {
  Create_Overview();
  Hint_Hand = Add_Sprite(this, "Hand_Hint.png", kOffScreen, 500, 1);
  Second_Hint_Hand = Add_Sprite(this, "Hand_Hint.png", kOffScreen, 500, 1);
  Create_GarBauge(0);
}

void Garden_View::Create_Overview() {
  // The background is the common one of every play scene.
  Lake = Add_Sprite(this, "Tidora_GARDEN_Lake_BG.png", {469, 372}, 0, 1);
  Lake_Water = Add_Sprite(this, "Tidora_GARDEN_Lake_Water_1.png", {469, 372}, 0, 1);
  Loop_Frames(Lake_Water, Lake_Water_Frames());
  for (int n = 1; n <= Sub_Level_Count; ++n) {
    Hot_Spots[n - 1] =
        Add_Sprite(this, Picture("Tidora_GARDEN_Level_%d.png", n), kHotSpotsAt[n - 1], 0, 1);
  }
  House_Smoke = Add_Sprite(this, "Tidora_GARDEN_horse_smok_1.png", {97, 587}, 0, 1);
  Loop_Frames(House_Smoke, Smoke_Frames());
  Fire = Add_Sprite(this, "Tidora_GARDEN_Fire_1.png", {406, 538}, 0, 1);
  Fire->setScale(0.5f * shell::Fx(), 0.5f * shell::Fy());
  Loop_Frames(Fire, Fire_Frames());
}

// --- litter ---

void Garden_View::Create_GarBauge(float) {
  Litter.on_all_binned = [this] { Litter_Binned(); };
  // The slide-in is over 0.5 + 1.0 = 1.5 s after this call, 0.3 s before the hint asked for below.
  Litter.Build(*this, {.item_pattern = kLitter,
                       .copy_pattern = kLitter,
                       .items = kLitterAt,
                       .copies = LitterPhase::Bin_Places(10),
                       .pick_hint_after = 0.0f,
                       .slide_in_after = 0.5f,
                       .slide_in_time = 1.0f,
                       .slide_out_time = 1.0f});
  // Skipped when item 1 is in the finger or binned by then.
  Hint_Later(1.8f, Litter.Item(0));
}

void Garden_View::Litter_Binned() {
  Litter.End(1.0f);
  Hide(Second_Hint_Hand);
  // The hot-spot answers from 1.8 s but the hand points at it only at 2.3 s, so a quick tap can
  // come before its hint.
  Run_Later(1.8f, [this] {
    Stage = First_Stage;
    Next_Sub_Level = 1;
  });
  // Skipped when the hot-spot has been tapped in the meantime.
  Hint_Later(2.3f, Hot_Spot(1));
}

// --- touches ---

void Garden_View::Touch_Began(Point p, eng::Finger*) {
  if (Litter.Active()) {
    Litter.Pick(p);
    // The rest of this touch is tested at the point the litter was tested at.
    p = p - Litter.Bin_Layer()->position();
  }
  // The result is not used: a tap that opens a sub-level also goes on to that sub-level's Began.
  // During the litter neither call reacts, since no sub-level is next or current.
  Open_Hot_Spot(p);
  if (GardenSubLevel* level = Sub_Level(Current_Sub_Level)) level->Began(p);
}

void Garden_View::Touch_Moved(Point p, eng::Finger*) {
  if (Litter.Active()) {
    Litter.Drag(p);
    return;
  }
  if (GardenSubLevel* level = Sub_Level(Current_Sub_Level)) level->Moved(p);
}

bool Garden_View::Open_Hot_Spot(Point p) {
  using Builder = void (Garden_View::*)(float);
  static constexpr Builder kBuilders[Sub_Level_Count] = {
      &Garden_View::Create_Level_1, &Garden_View::Create_Level_2, &Garden_View::Create_Level_3,
      &Garden_View::Create_Level_4, &Garden_View::Create_Level_5, &Garden_View::Create_Level_6};
  for (int n = 1; n <= Sub_Level_Count; ++n) {
    eng::Sprite* spot = Hot_Spot(n);
    // Tap_Step stands last because a hit uses up the hot-spot's tag 1. With sub-level 3 next, 1
    // and 2 drop out by their marks and 4 to 6 by their number before it is called. The used tag
    // also prevents a second opening while Next_Sub_Level is still n.
    if (Done_Marks[n - 1] || n != Next_Sub_Level || !Tap_Step(spot, p)) continue;
    Hint_Hide();
    const Builder build = kBuilders[n - 1];
    (this->*build)(0);
    // A sub-level whose close-up could not be made has not opened; its hot-spot stays ready.
    if (Current_Sub_Level != n) spot->setTag(1);
    return true;
  }
  return false;
}

// --- sub-levels ---

GardenSubLevel* Garden_View::Sub_Level(int n) {
  GardenSubLevel* levels[Sub_Level_Count] = {&Horse_House, &Horse_Figure, &Slide,
                                             &Swing,       &Rod,          &Seesaw};
  // Null for 0, the value before the first opening, so callers test the result.
  return n >= 1 && n <= Sub_Level_Count ? levels[n - 1] : nullptr;
}

void Garden_View::Create_Level_1(float) {
  Open_Sub_Level(1);
}
void Garden_View::Create_Level_2(float) {
  Open_Sub_Level(2);
}
void Garden_View::Create_Level_3(float) {
  Open_Sub_Level(3);
}
void Garden_View::Create_Level_4(float) {
  Open_Sub_Level(4);
}
void Garden_View::Create_Level_5(float) {
  Open_Sub_Level(5);
}
void Garden_View::Create_Level_6(float) {
  Open_Sub_Level(6);
}

void Garden_View::Open_Sub_Level(int n) {
  GardenSubLevel* level = Sub_Level(n);
  // Returns before Current_Sub_Level changes; that is how Open_Hot_Spot learns that nothing opened
  // and makes the hot-spot ready again.
  if (level == nullptr || !level->Close_Up.Build_Closed(*this, 100)) return;
  Current_Sub_Level = n;
  level->Close_Up.Open();
  level->Close_Up.Add("Tidora_GARDEN_bg.jpg", {512, 384});
  // Runs before the panel is made, so Tool(k) is still null inside a first Build.
  level->Build();
  Create_Tool_Panel(0);
}

void Garden_View::Create_Tool_Panel(float) {
  // A replaced panel hint hand stays where it is, out of play.
  Panel_Hint_Hand = Add_Sprite(this, "Hand_Hint.png", kOffScreen, 500, 1);
  GardenSubLevel* level = Sub_Level(Current_Sub_Level);
  if (level == nullptr) return;
  const GardenSubLevel::Panel_Data panel = level->Panel();
  Panel_Picture = level->Close_Up.Add("Tidora_Tool_Panel.png", kPanelAt);
  Tool_Count = static_cast<int>(panel.tools.size());
  level->Tools.clear();
  for (int k = 1; k <= Tool_Count; ++k) {
    const GardenSubLevel::Panel_Tool& t = panel.tools[k - 1];
    eng::Sprite* tool = level->Close_Up.Add(Picture(panel.tool_pattern, k), t.at);
    if (tool != nullptr) tool->setPivot(t.anchor);
    // A tool that could not be made is stored as null, so tool k keeps index k - 1.
    level->Tools.push_back(tool);
  }
  Panel_Hint_At(level->Tool(1));
}

void Garden_View::Pop_Close(PopCloseUp& close_up) {
  close_up.Close(0.0f, 0.5f);
}

// --- the shared forms ---

bool Garden_View::Take_Tool(eng::Sprite* tool, Point p, Point hint_at, int mode,
                            const std::vector<std::string>& frames) {
  // A miss changes nothing. For a sub-level that drops on the scene hint hand, as the swing does,
  // `hint_at` below is also what puts the drop target in place.
  if (!Tap_Step(tool, p)) return false;
  Hide(Panel_Hint_Hand);
  Hint_Over(hint_at);
  if (!frames.empty()) Loop_Frames(tool, frames);
  tool->place(p);
  Drag_Mode = mode;
  return true;
}

void Garden_View::Glide_To(eng::Sprite* tool, Design_Point at) {
  Move(tool, eng::glideTo(0.5f, shell::Design(at)));
}

bool Garden_View::Drag_Onto(eng::Sprite* tool, Point p, const eng::Node* target) {
  if (tool == nullptr) return false;
  // Moved before the test, so the boxes are compared where the finger now is. A released tool (tag
  // 3) can no longer count as dropped.
  tool->place(p);
  return tool->tag() == 2 && Drop_Meets(tool, target);
}

void Garden_View::Release(eng::Sprite* tool) {
  // Needs a tool that is not null, which a true Drag_Onto has proved. None equals the swing's
  // Idle, so no row of its Moved matches afterwards.
  tool->setTag(3);
  Drag_Mode = None;
  Hint_Hide();
}

void Garden_View::Leave(eng::Sprite* tool) {
  // 1500 window units to the right, on the tool's own line.
  Tool_Exit(tool, 1.0f, tool->position() + Point(1500.0f, 0.0f));
}

bool Garden_View::Take_Part(eng::Sprite* piece, eng::Sprite* slot, Point p, int mode) {
  if (!Take_Tool(piece, p, slot->position(), mode)) return false;
  slot->setAlpha(100);
  return true;
}

bool Garden_View::Place_Part(eng::Sprite* piece, eng::Sprite* slot, Point p) {
  if (piece == nullptr) return false;
  piece->place(p);
  // A slot is filled once: the first drop sets its tag to 2, and a later call only moves the
  // piece.
  if (slot->tag() != 1 || !Drop_Meets(piece, slot)) return false;
  Drag_Mode = None;
  Hint_Hide();
  slot->setTag(2);
  slot->setAlpha(255);
  piece->setShown(false);
  Burst_On(slot);
  return true;
}

void Garden_View::Rub_Pair(eng::Sprite* tool, Point p, const Rubbing& rub,
                           const std::array<eng::Sprite*, 2>& targets, int& count,
                           bool point_at_left, const std::function<void(int)>& out,
                           const std::function<void()>& done) {
  if (tool == nullptr) return;
  tool->place(p);
  rub.Rub(*this, tool, {targets.begin(), targets.end()}, [&](int k) {
    // The caller keeps `count` between moves. The first target out makes it 1 and the hand may go
    // to the one still at tag 1; the second makes it 2 and `done` runs.
    ++count;
    if (out) out(k);
    if (point_at_left) {
      for (eng::Sprite* left : targets) {
        if (left->tag() == 1) Hint_At(left);
      }
    }
    if (count < 2) return;
    Work_Sound_Stop();
    done();
  });
}

void Garden_View::Panel_Hint_At(const eng::Sprite* tool) {
  // A hint that comes late must not point at a tool the player has taken meanwhile.
  if (tool == nullptr || tool->tag() != 1) return;
  Hint_Run_Action(Panel_Hint_Hand, tool->x(), tool->y());
}

void Garden_View::Hint_Over(Point at) {
  Hint_Run_Action(Hint_Hand, at.x, at.y);
}

void Garden_View::Burst_Over(Point at) {
  // partice takes no argument, so the point has to be in Burst_Point before the call.
  Burst_Point = at;
  partice();
}

void Garden_View::Loop_Frames(eng::Sprite* sprite, const std::vector<std::string>& frames) {
  Loop_Frames(sprite, eng::Flipbook::make(frames, 0.1f));
}

void Garden_View::Loop_Frames(eng::Sprite* sprite, std::shared_ptr<eng::Flipbook> frames) {
  if (sprite == nullptr || frames == nullptr) return;
  // Endless until stopActions on the sprite, which ends its moves too. At 0.1 s a frame the 16
  // fire frames come round every 1.6 s.
  sprite->animate(eng::loopForever(eng::flipThrough(std::move(frames))));
}

std::vector<PlayScene::Step> Garden_View::Tool_Done(eng::Sprite* tool, const eng::Node* burst_on,
                                                    const eng::Sprite* next_tool, int next_stage,
                                                    Chain_Times t) {
  // With the default times the steps fall at 0, 0.5, 1.7, 2.9 and 3.4 s. The stage changes last,
  // after the hint for the next tool.
  return {
      {0.0f, [this] { Drag_Mode = None; }},
      On<eng::Sprite>(t.leave, tool, [this](eng::Sprite& s) { Leave(&s); }),
      On<const eng::Node>(t.burst, burst_on, [this](const eng::Node& n) { Burst_On(&n); }),
      On<const eng::Sprite>(t.hint, next_tool, [this](const eng::Sprite& s) { Panel_Hint_At(&s); }),
      {t.stage, [this, next_stage] { Stage = next_stage; }},
  };
}

void Garden_View::Sub_Level_End() {
  Point_To_Next_Hot_Spot(true);
  Close_Sub_Level();
}

void Garden_View::Point_To_Next_Hot_Spot(bool mark_done) {
  const int n = Current_Sub_Level;
  // The sixth has no next one, and Hot_Spot(7) would read past the array. After sub-level 4 the
  // hand goes to hot-spot 5, Done_Marks[3] is set if asked and Next_Sub_Level becomes 5;
  // Current_Sub_Level stays 4, which Close_Sub_Level still needs.
  if (n < 1 || n >= Sub_Level_Count) return;
  Hint_At(Hot_Spot(n + 1));
  if (mark_done) Done_Marks[n - 1] = true;
  Stage = First_Stage;
  Next_Sub_Level = n + 1;
}

void Garden_View::Close_Sub_Level() {
  if (GardenSubLevel* level = Sub_Level(Current_Sub_Level)) Pop_Close(level->Close_Up);
}

void Garden_View::Garden_End() {
  Work_Sound_Stop();
  Close_Sub_Level();
  Run_Later(0.5f, [this] { Level_End(); });
}

// --- frame lists ---

std::vector<std::string> Garden_View::Fire_Frames() {
  return Frames("Tidora_GARDEN_Fire_%d.png", 1, 16);
}

std::vector<std::string> Garden_View::Smoke_Frames() {
  return Frames("Tidora_GARDEN_horse_smok_%d.png", 1, 6);
}

std::vector<std::string> Garden_View::Lake_Water_Frames() {
  return Frames("Tidora_GARDEN_Lake_Water_%d.png", 1, 8);
}

std::vector<std::string> Garden_View::Shower_Frames() {
  return Frames("Tidora_GARDEN_horse_shower_%d.png", 1, 4);
}

std::vector<std::string> Garden_View::Steamer_Frames() {
  return Frames("Tidora_GARDEN_horse_steem_%d.png", 1, 3);
}

// Nine frames take 0.9 s a round, so the swing's hammer, stopped after 4 s, is in its fifth round.
std::vector<std::string> Garden_View::Hammer_Frames() {
  return Frames("Tidora_GARDEN_horse_Tool_3_Anim_%d.png", 1, 9);
}

std::vector<std::string> Garden_View::Spray_Frames() {
  return Frames("Tidora_GARDEN_Slide_Spray_Anim_%d.png", 1, 7);
}

// --- the sub-levels' shared bits ---

eng::Sprite* GardenSubLevel::Tool(int k) const {
  return k >= 1 && k <= static_cast<int>(Tools.size()) ? Tools[k - 1] : nullptr;
}

eng::Sprite* GardenSubLevel::Add(const std::string& picture, Design_Point at, float scale) {
  eng::Sprite* s = Close_Up.Add(picture, at);
  // The window factors multiply the scale on each axis: scale 2 with factors 1.5 and 1.25 gives
  // 3.0 and 2.5.
  if (s != nullptr) s->setScale(scale * shell::Fx(), scale * shell::Fy());
  return s;
}
