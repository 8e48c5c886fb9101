#include "scenes/vehicles/CarCleaning_View.h"

#include "scenes/home/DropTargets.h"
#include "scenes/home/ToolWork.h"

using eng::Point;

Setting_Playarea* Setting_CarCleaning_View = nullptr;

namespace {

constexpr Design_Point kBodyAt{519, 437};
constexpr Design_Point kGlassAt{513, 425};
constexpr Design_Point kMirrorAt{665, 463};
constexpr Design_Point kFrontTyreAt{785, 322};
constexpr Design_Point kBackTyreAt{263, 306};
constexpr Design_Point kBigDirtAt{473, 461};
constexpr Design_Point kFoamAt{521, 449};
constexpr Design_Point kRinseAt{513, 460};
const std::vector<Design_Point> kWipeSpotsAt = {{286, 467}, {574, 455}, {480, 558},
                                                {625, 313}, {263, 256}, {783, 289}};
const std::vector<Design_Point> kPanelItemsAt = {{297, 676}, {444, 682}, {597, 673}, {730, 670}};
constexpr Design_Point kPanelPictureAt{512, 674};
constexpr Design_Point kTyreWorkAt{673, 354};  // the tyre tool at work beside the front tyre
constexpr Design_Point kFirstColourAt{90, 678};

// Window units.
constexpr Point kPanelParked{0, 400};  // the items lie above the top edge
constexpr float kColourSpacing = 140.0f;
constexpr float kColoursAbove = 500.0f;  // the colour buttons wait this far above the window

// Timings.
constexpr float kToolHintAfter = 1.2f;  // from the panel's start down
constexpr float kRinseFade = 1.5f;
constexpr float kTyreWork = 2.0f;
constexpr float kColoursAfterTyre = 1.0f;
constexpr float kColourDrop = 0.5f;
constexpr float kColourEvery = 0.6f;

// What the finger shows for each tool (at index k - 1), and the frames of the two that animate.
const char* const kHeld[4] = {"Tidora_car_Use_Item_1.png", "Tidora_car_Tool_1_use_1.png",
                              "Tidora_car_Use_Item_3.png", "Tidora_car_Tool_4_use_1.png"};
const char* const kSprayFrames = "Tidora_car_Tool_1_use_%d.png";
const char* const kTyreFrames = "Tidora_car_Tool_4_use_%d.png";

// The hand is turned to point from the left. At a panel item it swings between 150 and 100 left
// of it; at a wipe spot it rests 1 s at 50 left of it, then swings between 100 and 50.
constexpr HintMotion kToolHint{
    .start = {-150, 0}, .first = {-100, 0}, .second = {-150, 0}, .each = 1.0f};
constexpr HintMotion kSpotHint{
    .start = {-50, 0}, .first = {-50, 0}, .second = {-100, 0}, .each = 1.0f};

// The wipe: the tool wiggles beside the spot while the spot waits, then slides down as it fades;
// the wipe's call-back comes 3 s after the contact.
const OneTouch kWipe{
    .offset = {50, 0},
    .duration = 3.0f,
    .motion =
        [] {
          return eng::loopForever(
              eng::inOrder(eng::glideBy(0.5f, Point(50, 0)), eng::glideBy(0.5f, Point(-50, 0))));
        },
    .spot_exit =
        [] {
          return eng::inOrder(eng::pauseFor(2.5f), eng::together(eng::glideBy(1.0f, Point(0, -50)),
                                                                 eng::fadeDown(1.0f)));
        },
};

// Frames 1 to `last` of a tool at work, 0.1 s each.
std::shared_ptr<eng::Flipbook> Tool_Frames(const char* pattern, int last) {
  return eng::Flipbook::make(PlayScene::Frames(pattern, 1, last), 0.1f);
}

}  // namespace

CarCleaning_View::CarCleaning_View()
    : PlayScene(Look{.background = "Tidora_car_bg.jpg",
                     .panel_global = &Setting_CarCleaning_View,
                     .panel_open_mode = 3,  // the only panel that fans out to the right
                     .panel_at = {-20, 400},
                     .hint_rotation = -90.0f},
                "CarCleaning_View") {}

void CarCleaning_View::Init_Values() {
  Stage = Take_Foam;
  Drag_Mode = Empty_Hand;
  Spot_Count = static_cast<int>(kWipeSpotsAt.size());
  Next_Colour_Button = 2;
}

void CarCleaning_View::Build() {
  Create_World(0);
  Create_Tool_Panel(0);
}

// --- building ---

void CarCleaning_View::Create_World(float) {
  Car_Layer = Add_Sheet(this, {0, 0}, 100);
  auto part = [this](const std::string& picture, Design_Point at) {
    eng::Sprite* s = Add_Sprite(Car_Layer, picture, at, 0, 1);
    s->setScale(1.0f);
    return s;
  };
  Body = part(Picture("Tidora_car_Color_%d.png", 1), kBodyAt);
  Glass = part("Tidora_car_gllas.png", kGlassAt);
  Mirror = part(Picture("Tidora_car_gllas_Mirror_Color_%d.png", 1), kMirrorAt);
  Front_Tyre = part("Tidora_car_tyre_Front.png", kFrontTyreAt);
  Back_Tyre = part("Tidora_car_tyre_Back.png", kBackTyreAt);
  Big_Dirt = part("Tidora_Car_Tool_1_Dust_1.png", kBigDirtAt);
  for (std::size_t i = 0; i < kWipeSpotsAt.size(); ++i) {
    Wipe_Spots.push_back(
        part(Picture("Tidora_Car_Tool_3_Dust_%d.png", static_cast<int>(i) + 1), kWipeSpotsAt[i]));
  }
  Foam = part("Tidora_Car_Tool_1_Fin.png", kFoamAt);
  Foam->setAlpha(0);
  Rinse_Water = part("Tidora_Car_Tool_2_Water.png", kRinseAt);
  Rinse_Water->setAlpha(0);
}

void CarCleaning_View::Create_Tool_Panel(float) {
  Tools.Build(*this, {.item_pattern = "Tidora_car_ToolPanel_item_%d.png",
                      .items = kPanelItemsAt,
                      .picture_at = kPanelPictureAt,
                      .parked_at = kPanelParked});
  Tools.Picture()->setAngle(90.0f);
  Tools.Slide_In(0.0f);
  Hint_Tool_Later(Take_Foam);

  for (int n = 1; n <= Colour_Count; ++n) {
    const std::string picture = Picture("Tidora_car_color_btn_%d.png", n);
    eng::TapItem* button = eng::TapItem::make(
        picture, picture, [this](eng::Node* sender) { Btn_Car_Color_Clicked(sender); });
    button->setScale(shell::Mean_Scale());
    button->setTag(n);
    eng::TapMenu* menu = eng::TapMenu::make(button);
    menu->place(Window_Size.width / 2, Window_Size.height + kColoursAbove);
    attach(menu, 100);
    Colour_Buttons.push_back(button);
    Colour_Menus.push_back(menu);
  }
}

// --- touches ---

void CarCleaning_View::Touch_Began(Point p, eng::Finger*) {
  // Only the current stage's item answers, on its resting place, whether the panel is in, on
  // its way or away, and also once the item has been taken (a retake starts the take afresh).
  if (Stage >= Take_Foam && Stage <= Take_Tyre && Tools.Hit(Stage, p)) Take_Tool(Stage, p);
}

void CarCleaning_View::Take_Tool(int k, Point p) {
  // The take stops the finger's running moves, so a tool still on its way out cannot carry the
  // new one off.
  Tools.Take(k, p);
  Finger_Sprite->setPicture(kHeld[k - 1]);
  if (k == Take_Spray) {
    Finger_Sprite->animate(eng::loopForever(eng::flipThrough(Tool_Frames(kSprayFrames, 11))));
  }
  Drag_Mode = k;
  Hint_Hide();
}

void CarCleaning_View::Touch_Moved(Point p, eng::Finger*) {
  static const Touch_Row<CarCleaning_View> kRows[] = {
      {Foaming, [](CarCleaning_View& s, Point p) { s.Foam_Moved(p); }},
      {Spraying, [](CarCleaning_View& s, Point p) { s.Spray_Moved(p); }},
      {Wiping, [](CarCleaning_View& s, Point p) { s.Wipe_Moved(p); }},
      {Fitting_Tyre, [](CarCleaning_View& s, Point p) { s.Tyre_Moved(p); }},
  };
  Dispatch(kRows, Drag_Mode, *this, p);
}

void CarCleaning_View::Foam_Moved(Point p) {
  Finger_Sprite->place(p);
  if (!Drop_Meets(Finger_Sprite, Big_Dirt)) return;
  if (Foam->alpha() < 250) {
    Hint_Hide();
    Foam->setAlpha(Foam->alpha() + 2);
    Work_Sound_Start("Bubble_playing.mp3");
    return;
  }
  Work_Sound_Stop();
  Foam->setAlpha(255);
  Burst_On(Big_Dirt);
  Step_Done(Take_Spray);
}

void CarCleaning_View::Spray_Moved(Point p) {
  Finger_Sprite->place(p);
  if (!Drop_Meets(Finger_Sprite, Big_Dirt)) return;
  if (Foam->alpha() > 5) {
    Work_Sound_Start("shower_playing.mp3");
    Hint_Hide();
    Foam->setAlpha(Foam->alpha() - 2);
    Big_Dirt->setAlpha(Big_Dirt->alpha() - 2);
    Rinse_Water->setAlpha(Rinse_Water->alpha() + 2);
    return;
  }
  Work_Sound_Stop();
  Foam->setAlpha(0);
  Big_Dirt->setAlpha(0);
  Rinse_Water->setAlpha(255);
  Burst_On(Big_Dirt);
  Finger_Sprite->stopActions();  // the spray's frames end before it leaves
  Step_Done(Take_Wipe);
  Run_Chain({On<eng::Sprite>(kToolHintAfter, Rinse_Water, [](eng::Sprite& water) {
    water.animate(eng::fadeDown(kRinseFade));
  })});
}

void CarCleaning_View::Wipe_Moved(Point p) {
  // Each contact keeps its own spot: a retake during a wipe lets the next spot be wiped before
  // the first call-back comes.
  kWipe.Touch(*this, p, Wipe_Spots, [this](int i) { Spot_Wiped(i); });
}

void CarCleaning_View::Spot_Wiped(int i) {
  kWipe.Give_Back(*this, Wiping);
  ++Wipe_Counter;
  Burst_On(Wipe_Spots[i]);  // where the spot has slid to by now
  eng::logf("Tool_3_Complete_counter=%d", Wipe_Counter);
  const int next = First_Ready(Wipe_Spots);
  if (next >= 0) Hint_At(Wipe_Spots[next], kSpotHint);
  if (Wipe_Counter >= Spot_Count) Step_Done(Take_Tyre);
}

void CarCleaning_View::Tyre_Moved(Point p) {
  Finger_Sprite->place(p);
  if (!Drop_Meets(Finger_Sprite, Front_Tyre)) return;
  Drag_Mode = Busy;
  Stage = Colours;
  Finger_Sprite->stopActions();
  Finger_Sprite->place(shell::Design(kTyreWorkAt));
  Finger_Sprite->animate(eng::loopForever(eng::flipThrough(Tool_Frames(kTyreFrames, 14))));
  Run_Chain({
      On<eng::Sprite>(kTyreWork, Front_Tyre,
                      [this](eng::Sprite& tyre) {
                        Finger_Sprite->stopActions();
                        tyre.setPicture(Back_Tyre->pictureName());
                        Burst_On(Big_Dirt);  // in the middle of the car, not at the tyre
                        Tool_Leaves();
                      }),
      {kColoursAfterTyre, [this] { Colours_Begin(); }},
  });
}

// --- steps ---

void CarCleaning_View::Step_Done(int next_stage) {
  Drag_Mode = Busy;
  Stage = next_stage;
  Tool_Leaves();
  Tools.Slide_In(0.0f);
  Hint_Tool_Later(next_stage);
}

void CarCleaning_View::Hint_Tool_Later(int k) {
  eng::Sprite* item = Tools.Item(k);
  // A tool taken before its hint is due keeps the hand away; it would bob at an empty slot. The
  // take hides the item, and that is what tells: a panel item's tag is its tool number, not a
  // state.
  Run_Chain({On<eng::Sprite>(kToolHintAfter, item, [this](eng::Sprite& tool) {
    if (tool.isShown()) Hint_At(&tool, kToolHint);
  })});
}

void CarCleaning_View::Tool_Leaves() {
  // Off the right edge, still shown, until the next tool is taken.
  Move(Finger_Sprite,
       eng::inOrder(eng::pauseFor(1.0f),
                    eng::glideTo(0.5f, Point(1500.0f * shell::Fx(), Finger_Sprite->y()))));
}

// --- colours ---

Point CarCleaning_View::Colour_Place(int n) const {
  // Each place is worked out from n, never read off the neighbour's menu, which a late frame
  // could catch short of its place.
  return shell::Design(kFirstColourAt) + Point(kColourSpacing * static_cast<float>(n - 1), 0);
}

void CarCleaning_View::Colours_Begin() {
  Move(Colour_Menus[0], eng::glideTo(kColourDrop, Colour_Place(1)));
  tickEvery(&CarCleaning_View::CarButton_Position, kColourEvery);
}

void CarCleaning_View::CarButton_Position(float) {
  const int n = Next_Colour_Button;
  if (n >= 2 && n <= Colour_Count) {
    Move(Colour_Menus[n - 1],
         eng::inOrder(eng::pauseFor(0.0f), eng::glideTo(kColourDrop, Colour_Place(n))));
    ++Next_Colour_Button;
  }
  if (n >= Colour_Count) stopTicking(&CarCleaning_View::CarButton_Position);
}

void CarCleaning_View::Btn_Car_Color_Clicked(eng::Node* sender) {
  if (sender == nullptr) return;
  const int t = sender->tag();
  if (t < 1 || t > Colour_Count) return;
  Burst_On(Body);
  Body->setPicture(Picture("Tidora_car_Color_%d.png", t));
  Mirror->setPicture(Picture("Tidora_car_gllas_Mirror_Color_%d.png", t));
}
