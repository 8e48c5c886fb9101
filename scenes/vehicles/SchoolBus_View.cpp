#include "scenes/vehicles/SchoolBus_View.h"

#include "scenes/vehicles/SchoolBus_Chain.h"
#include "scenes/vehicles/SchoolBus_Inside_View.h"

using eng::Point;

Setting_Playarea* Setting_SchoolBus_View = nullptr;

namespace {

// Foam rises and dirt fades by this much in every scrubbing move that meets the foam; rinsing
// takes the foam down by as much.
constexpr int kStep = 2;
constexpr int kFoamFull = 250;  // above it the foam is complete
constexpr int kFoamGone = 5;    // at or below it the rinse is complete

// The shower is drawn beside the finger, and what rinses is the finger sprite far to its left.
constexpr Point kShowerFromFinger{80, -360};
constexpr Point kRinseFromFinger{-300, 0};

constexpr float kToolGoneX = 1500;  // design x the scrubber and the shower leave to

// The first hint starts from where the hand was made, and the hint on the bus from the bus.
constexpr HintMotion From_Where_It_Is(HintMotion m) {
  m.stop_first = false;
  m.place_first = false;
  return m;
}
constexpr HintMotion At_The_Target(HintMotion m) {
  m.start = {0, 0};
  return m;
}

}  // namespace

SchoolBus_View::SchoolBus_View()
    : PlayScene(Look{.background = "Tidora_SchoolBus_View_Bg.jpg",
                     .panel_global = &Setting_SchoolBus_View,
                     .finger_z = 0,
                     .hint_rotation = -90.0f},
                "SchoolBus_View") {}

void SchoolBus_View::Init_Values() {
  Stage = Take_Scrubber;
  Drag_Mode = Nothing_Taken;
}

void SchoolBus_View::Build() {
  Create_Bus(0);
  Create_Tool_Panel(0);
  Hint_At(Scrubber, From_Where_It_Is(From_The_Left));
}

void SchoolBus_View::Create_Bus(float) {
  Bus_Layer = Add_Sheet(this, {0, 0}, 100);
  Bus = Add_Sprite(Bus_Layer, "Tidora_school_bus_Bus.png", {386, 410}, 0, 1);
  Dirt = Add_Sprite(Bus_Layer, "Tidora_school_bus_Dast.png", {386, 410}, 0, 1);
  Foam = Add_Sprite(Bus_Layer, "Tidora_school_bus_bubbles.png", {386, 410}, 0, 1);
  Foam->setAlpha(0);
  Front_Window = Add_Sprite(Bus_Layer, "Tidora_school_bus_Kanch.png", {282, 527}, 0, 1);
  Window_Pane = Add_Sprite(Bus_Layer, "Tidora_school_bus_KanchPano.png", {282, 527}, 0, 1);
}

void SchoolBus_View::Create_Tool_Panel(float) {
  Tool_Panel = Add_Sheet(this, {0, 0}, 100);
  Add_Sprite(Tool_Panel, "Tidora_Tool_Panel.png", {931, 418}, 0, 1);
  Scrubber = Add_Sprite(Tool_Panel, "Tidora_school_bus_panel_item_2.png", {929, 609}, 0, 1);
  Scrubber_Probe = Add_Sprite(Tool_Panel, "Image_Moving.png", {929, 609}, 0, 1);
  Scrubber_Probe->setScale(5.0f);
  Scrubber_Probe->setShown(false);
  Window_Tool = Add_Sprite(Tool_Panel, "Tidora_school_bus_panel_item_3.png", {929, 420}, 0, 1);
  Shower = Add_Sprite(Tool_Panel, "Tidora_school_bus_panel_item_1.png", {940, 230}, 0, 1);
}

// --- touches ---

eng::Sprite* SchoolBus_View::Stage_Tool() const {
  switch (Stage) {
    case Take_Scrubber:
      return Scrubber;
    case Take_Shower:
      return Shower;
    case Take_Window_Tool:
      return Window_Tool;
    default:
      return nullptr;
  }
}

void SchoolBus_View::Touch_Began(Point p, eng::Finger*) {
  // Only the current stage's tool answers, and only once.
  eng::Sprite* tool = Stage_Tool();
  if (tool == nullptr || tool->tag() != 1 || !tool->bounds().contains(p)) return;
  Take(tool, p);
  switch (Stage) {
    case Take_Scrubber:
      Hint_At(Bus, At_The_Target(From_The_Left));
      break;
    case Take_Shower:
      Shower->animate(eng::loopForever(eng::flipThrough(
          eng::Flipbook::make(Frames("Tidora_school_bus_sawer_%d.png", 1, 5), 0.2f))));
      Hint_At(Bus, From_The_Left);
      break;
    case Take_Window_Tool:
      Hint_At(Front_Window, From_The_Left);
      break;
    default:
      break;
  }
}

void SchoolBus_View::Take(eng::Sprite* tool, Point p) {
  shell::Play_Effect("Tap.mp3");
  tool->setTag(2);
  tool->place(p);
  Drag_Mode = Stage;
}

void SchoolBus_View::Touch_Moved(Point p, eng::Finger*) {
  Finger_Sprite->place(p);
  if (Drag_Mode != Stage) return;
  static const Touch_Row<SchoolBus_View> kRows[] = {
      {Scrubbing, [](SchoolBus_View& s, Point p) { s.Scrub(p); }},
      {Rinsing, [](SchoolBus_View& s, Point p) { s.Rinse(p); }},
      {Wiping_Window, [](SchoolBus_View& s, Point p) { s.Wipe_Window(p); }},
  };
  Dispatch(kRows, Drag_Mode, *this, p);
}

void SchoolBus_View::Scrub(Point p) {
  const Point at = Bus_Layer->worldToLocal(localToWorld(p));
  Scrubber->place(at);
  Scrubber_Probe->place(at);
  if (!Scrubber_Probe->bounds().overlaps(Foam->bounds())) return;
  if (Foam->alpha() <= kFoamFull) {
    Foam->setAlpha(Foam->alpha() + kStep);
    Dirt->setAlpha(Dirt->alpha() - kStep);
    Work_Sound_Start("Rubbing.mp3");
    return;
  }
  Work_Sound_Stop();
  Foam->setAlpha(255);
  Dirt->setAlpha(0);
  Tool_Finished(Bus, 0.5f, [this] { Scrubbed(); });
}

void SchoolBus_View::Rinse(Point p) {
  Shower->place(p + kShowerFromFinger);
  Finger_Sprite->place(p + kRinseFromFinger);
  if (!Finger_Sprite->bounds().overlaps(Foam->bounds())) return;
  if (Foam->alpha() > kFoamGone) {
    Foam->setAlpha(Foam->alpha() - kStep);
    Work_Sound_Start("shower_playing.mp3");
    return;
  }
  Work_Sound_Stop();
  Foam->setAlpha(0);
  Tool_Finished(Bus, 0.5f, [this] { Rinsed(); });
}

void SchoolBus_View::Wipe_Window(Point p) {
  Window_Tool->place(p);
  Finger_Sprite->place(p);
  if (Front_Window->tag() != 1 || !Finger_Sprite->bounds().overlaps(Front_Window->bounds())) {
    return;
  }
  Front_Window->setTag(2);
  Window_Tool->setShown(false);
  Window_Pane->setShown(false);
  Front_Window->animate(eng::fadeDown(0.5f));
  Hint_Hide();
  Tool_Finished(Front_Window, 2.0f,
                [this] { Hand_Over(*this, &SchoolBus_Inside_View::createScene); });
}

void SchoolBus_View::Tool_Finished(const eng::Node* where, float delay,
                                   std::function<void()> then) {
  // The bus layer stands at the origin, so its children's places are window points.
  Burst_On(where);
  Drag_Mode = Tool_Done;
  Run_Later(delay, std::move(then));
}

// --- chains ---

void SchoolBus_View::Scrubbed() {
  Stage = Take_Shower;
  Hint_At(Shower, From_The_Left);
  Leave_Right(Scrubber, 0.0f, 0.5f, shell::Design(kToolGoneX, 0).x);
}

void SchoolBus_View::Rinsed() {
  Stage = Take_Window_Tool;
  Hint_At(Window_Tool, From_The_Left);
  // Its frames keep playing on its way out.
  Leave_Right(Shower, 0.0f, 0.5f, shell::Design(kToolGoneX, 0).x);
}
