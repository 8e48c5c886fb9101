#include "scenes/vehicles/SchoolBus_Inside_View.h"

#include "scenes/vehicles/SchoolBus_Chain.h"
#include "scenes/vehicles/SchoolClassRoom_View.h"

using eng::Point;

Setting_Playarea* Setting_SchoolBus_Inside_View = nullptr;

namespace {

// clang-format off
constexpr Design_Point kCheckpoints[] = {
    // 1-9: down the left edge; 10: the top-left corner.
    {64, 688}, {62, 624}, {60, 560}, {63, 496}, {58, 432}, {61, 368}, {64, 304}, {60, 240},
    {59, 176}, {65, 739},
    // 11-23: along the top, left to right.
    {148, 686}, {215, 690}, {281, 683}, {348, 692}, {415, 679}, {481, 688}, {548, 684},
    {614, 691}, {681, 680}, {748, 687}, {814, 682}, {881, 689}, {947, 677},
    // 24-32: down the right edge.
    {947, 621}, {945, 566}, {943, 511}, {946, 456}, {942, 401}, {944, 346}, {947, 291},
    {943, 236}, {942, 181},
    // 33-45: along the bottom, left to right.
    {117, 178}, {180, 170}, {244, 175}, {307, 167}, {370, 172}, {433, 177}, {497, 169},
    {560, 174}, {623, 168}, {686, 176}, {750, 171}, {813, 173}, {876, 177},
    // 46-55: an inner row below the top.
    {143, 597}, {225, 601}, {306, 592}, {388, 606}, {469, 589}, {551, 603}, {633, 595},
    {714, 599}, {796, 590}, {877, 604},
    // 56-59: an inner column on the right; 60-62: a short column.
    {875, 525}, {871, 439}, {866, 354}, {868, 268}, {755, 505}, {755, 389}, {755, 275},
    // 63-100: over the middle, clear of the settings button.
    {644, 267}, {138, 240}, {250, 236}, {362, 245}, {475, 238}, {560, 250},
    {138, 320}, {238, 330}, {338, 318}, {438, 326}, {538, 322}, {638, 330}, {738, 320},
    {150, 400}, {250, 408}, {350, 398}, {450, 405}, {550, 396}, {650, 402}, {816, 400},
    {138, 480}, {238, 488}, {338, 476}, {438, 484}, {538, 478}, {638, 486}, {738, 480},
    {150, 560}, {250, 552}, {350, 566}, {450, 555}, {550, 562}, {650, 550},
    {300, 640}, {450, 632}, {600, 638}, {720, 630}, {816, 274},
};
// clang-format on

constexpr const char* kLitter = "Tidora_SchoolBus_Inside_View_Garbauge_%d.png";
constexpr const char* kTowel = "Tidora_SchoolBus_Inside_View_tawel.png";
const std::vector<Design_Point> kLitterAt = {
    {150, 257}, {935, 254}, {685, 517}, {143, 426}, {271, 493}};
const std::vector<Design_Point> kInBinAt = {
    {460, 303}, {509, 289}, {532, 300}, {584, 302}, {559, 287}};

// The panel's places, in window units: away to the right, and in.
constexpr Point kPanelOut{400, 0};
constexpr Point kPanelIn{0, 0};

constexpr int kBinIconReady = 255;
constexpr int kBinIconUsed = 250;
constexpr float kTowelGoneX = 2000;              // window units
constexpr Design_Point kWindowCentre{512, 384};  // where both bursts show

// The first litter hint comes from above item 1 and starts from wherever the hand is.
constexpr HintMotion kFromAbove{.stop_first = false, .place_first = false};

}  // namespace

std::span<const Design_Point> SchoolBus_Inside_View::Checkpoints() {
  return kCheckpoints;
}

SchoolBus_Inside_View::SchoolBus_Inside_View()
    : PlayScene(Look{.background = "Tidora_SchoolBus_Inside_View_Bg.jpeg",
                     .panel_global = &Setting_SchoolBus_Inside_View,
                     .finger_z = 0},
                "SchoolBus_Inside_View") {}

void SchoolBus_Inside_View::Init_Values() {
  Stage = Bin_The_Litter;
  Drag_Mode = Before_The_Bin;
}

void SchoolBus_Inside_View::Build() {
  Create_Tool_Panel(0);
  Create_World(0);
}

void SchoolBus_Inside_View::Create_Tool_Panel(float) {
  Tool_Panel = Add_Sheet(this, kPanelOut, 100);
  Add_Sprite(Tool_Panel, "Tidora_Tool_Panel.png", {931, 418}, 0, 1);
  Bin_Icon = Add_Sprite(Tool_Panel, "Tidora_Dustbin.png", {931, 518}, 0, 1);
  Bin_Icon->setScale(0.5f * shell::Fx(), 0.5f * shell::Fy());
  Towel_Icon = Add_Sprite(Tool_Panel, kTowel, {931, 318}, 0, 1);
  Slide_Panel(1.0f, kPanelIn);
}

void SchoolBus_Inside_View::Create_World(float) {
  Dust = Add_Sprite(this, "Tidora_SchoolBus_Inside_View_Dust.jpeg", {512, 384}, 0);
  Dust->setAlpha(100);
  Litter.Build(*this, {.item_pattern = kLitter,
                       .items = kLitterAt,
                       .copies = kInBinAt,
                       .bin_at = {524, 199},
                       .bin_top_at = {524, 305},
                       .drop_at = {528, 324},
                       .copy_scale = 0.5f});
  Litter.Dustbin()->setShown(false);
  Litter.Dustbin_Top()->setShown(false);
  Litter.on_all_binned = [this] { All_Binned(); };

  Towel = Add_Sprite(this, kTowel, {15000, 324}, 10);
  Eraser.Build(*this, {.points = kCheckpoints});
  Eraser.on_complete = [this] { Towel_Done(); };
}

void SchoolBus_Inside_View::setMask() {
  Eraser.Mask({Background, Dust}, Dust);
}

void SchoolBus_Inside_View::Slide_Panel(float delay, Point to) {
  Move(Tool_Panel, eng::inOrder(eng::pauseFor(delay), eng::glideTo(1.0f, to)));
}

// --- touches ---

void SchoolBus_Inside_View::Touch_Began(Point p, eng::Finger*) {
  // The icons are tested in the panel's own space: they answer where they stand with the panel
  // in, also while it is away or moving.
  if (Bin_Icon->alpha() == kBinIconReady && Bin_Icon->bounds().contains(p)) {
    Tap_Bin_Icon();
  } else if (Drag_Mode == Litter_Mode) {
    Litter.Pick(p);
  } else if (Stage == Wipe_The_Bus && Towel_Icon->tag() == 1 && Towel_Icon->bounds().contains(p)) {
    Take_Towel(p);
  }
}

void SchoolBus_Inside_View::Tap_Bin_Icon() {
  shell::Play_Effect("Tap.mp3");
  Bin_Icon->setAlpha(kBinIconUsed);
  Slide_Panel(0.0f, kPanelOut);
  Litter.Dustbin()->setShown(true);
  Litter.Dustbin_Top()->setShown(true);
  Hint_At(Litter.Item(1), kFromAbove);
  Drag_Mode = Litter_Mode;
}

void SchoolBus_Inside_View::Take_Towel(Point p) {
  shell::Play_Effect("Tap.mp3");
  Towel->place(p);
  Towel_Icon->setTag(2);
  Drag_Mode = Towel_Mode;
  Slide_Panel(0.0f, kPanelOut);
  Eraser.Start();
  setMask();
}

void SchoolBus_Inside_View::Touch_Moved(Point p, eng::Finger* touch) {
  Finger_Sprite->place(p);
  if (Drag_Mode == Litter_Mode) {
    Litter.Follow(p);
  } else if (Drag_Mode == Towel_Mode) {
    Towel->place(p);
    Eraser.Erase(Towel, touch->point(), touch->previousPoint());
  }
}

// --- chains ---

void SchoolBus_Inside_View::All_Binned() {
  Burst_At(kWindowCentre);
  Slide_Panel(2.0f, kPanelIn);
  Drag_Mode = No_Tool;
  Stage = Wipe_The_Bus;
}

void SchoolBus_Inside_View::Towel_Done() {
  Drag_Mode = No_Tool;
  Burst_At(kWindowCentre);
  // The next scene is made while the towel is still on its way out.
  Run_Chain({
      {0.3f, [this] { Leave_Right(Towel, 0.5f, 2.0f, kTowelGoneX); }},
      {2.0f, [this] { Hand_Over(*this, &SchoolClassRoom_View::createScene); }},
  });
}
