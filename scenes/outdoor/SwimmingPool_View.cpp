#include "scenes/outdoor/SwimmingPool_View.h"

#include "scenes/home/ToolWork.h"

using eng::Point;

Setting_Playarea* Setting_SwimmingPool_View = nullptr;

namespace {

const char* const kNetPicture = "Tidora_SwimmingPool_panel_item_2.png";
const char* const kNetHolding = "Tidora_swimmingpool_stand_%d.png";  // the net with item %d

const LitterPhase::Data kLitter = {
    .item_pattern = "Tidora_swimmingpool_Garbauge_%d.png",
    .copy_pattern = "Tidora_swimmingpool_Garbauge_%d.png",
    .items = {{916, 284}, {916, 504}, {617, 595}, {137, 610}, {324, 462}},
    .copies = LitterPhase::Bin_Places(5),
    .hide_hint_on_pick = false,
    .hide_hint_on_drop = false};

const std::vector<Design_Point> kPoolItemsAt = {{599, 522}, {69, 361},  {855, 451},
                                                {437, 377}, {361, 508}, {724, 356}};
// The pile at the pool's edge.
const std::vector<Design_Point> kPileAt = {{462, 270}, {457, 270}, {454, 278},
                                           {450, 259}, {453, 268}, {464, 268}};
const std::vector<Design_Point> kDirtAt = {
    {453, 548}, {800, 565}, {190, 646}, {523, 276}, {290, 282}};

const ToolPanel::Data kPanel = {.item_pattern = "Tidora_SwimmingPool_panel_item_%d.png",
                                .items = {{93, 545}, {80, 274}},
                                .take_once = true};

// A clean spot is marked taken, not finished: no burst is given per spot.
constexpr Rubbing kScrub{.clean_tag = 2};

// The probe stands below and left of the finger, where the net's mesh is drawn; window units.
constexpr Point kProbeOffset{-70, -40};
constexpr float kProbeScale = 2.0f;
// The net snaps beside the item it scoops (window units) and rests here between catches.
constexpr Point kScoopOffset{90, 0};
constexpr Design_Point kNetRest{786, 230};

// A finished tool leaves 1500 design units to the right, at its height.
eng::Point Exit_Point(const eng::Node* tool) {
  return tool->position() + Point(1500.0f * shell::Fx(), 0.0f);
}

}  // namespace

SwimmingPool_View::SwimmingPool_View()
    : PlayScene(Look{.background = "Tidora_swimmingpool_Bg.jpg",
                     .panel_global = &Setting_SwimmingPool_View},
                "SwimmingPool_View") {}

void SwimmingPool_View::Init_Values() {
  Dirt_Count = static_cast<int>(kDirtAt.size());
  Pool_Item_Count = static_cast<int>(kPoolItemsAt.size());
  // No tool answers until the litter chain has brought the panel.
  Stage = Take_Nothing;
  Drag_Mode = 0;
}

void SwimmingPool_View::Build() {
  Create_World(0);
  Create_Tool_Panel(0);
}

void SwimmingPool_View::Create_World(float) {
  Net_Probe = Add_Sprite(this, "Image_Moving.png", {512, 384}, 5000);
  Net_Probe->setShown(false);

  Litter.on_all_binned = [this] { Litter_Done(); };
  Litter.Build(*this, kLitter);
  for (std::size_t i = 0; i < kPoolItemsAt.size(); ++i) {
    const std::string picture =
        Picture("Tidora_swimmingpool_dast_InsideItem_%d.png", static_cast<int>(i) + 1);
    Pool_Items.push_back(Add_Sprite(this, picture, kPoolItemsAt[i], 5, 1));
    eng::Sprite* copy = Add_Sprite(this, picture, kPileAt[i], 5, 1);
    copy->setShown(false);
    Pile_Copies.push_back(copy);
  }
  Dirt = Add_Row(this, "Tidora_swimmingpool_dast_%d.png", kDirtAt, 5);
  Hint_Later(2.0f, Litter.Item(0));
}

void SwimmingPool_View::Create_Tool_Panel(float) {
  Tools.Build(*this, kPanel);
}

// --- touches ---

void SwimmingPool_View::Touch_Began(Point p, eng::Finger*) {
  if (Litter.Active()) {
    Litter.Pick(p);
    return;
  }
  if (Stage == Take_Brush && Tools.Hit(1, p)) {
    Take_Tool(1, Brush, p, Dirt[0]);
  } else if (Stage == Take_Net && Tools.Hit(2, p)) {
    Take_Tool(2, Net, p, Pool_Items[0]);
  }
}

void SwimmingPool_View::Touch_Moved(Point p, eng::Finger*) {
  if (Litter.Active()) {
    Litter.Drag(p);
    return;
  }
  if (Drag_Mode == Brush) {
    Scrub(p);
  } else if (Drag_Mode == Net) {
    Net_Moved(p);
  }
}

// --- litter ---

void SwimmingPool_View::Litter_Done() {
  Run_Chain({
      {1.0f, [this] { Litter.End(0.0f); }},
      {2.5f, [this] { Tools.Slide_In(0.5f); }},
      {2.0f,
       [this] {
         Stage = Take_Brush;
         Hint_At(Tools.Item(1));
       }},
  });
}

// --- the tools ---

void SwimmingPool_View::Take_Tool(int k, int mode, Point p, const eng::Node* first_target) {
  Tools.Take(k, p);
  Hint_At(first_target);
  Drag_Mode = mode;
  Stage = Take_Nothing;
}

void SwimmingPool_View::Scrub(Point p) {
  Finger_Sprite->place(p);
  kScrub.Rub(*this, Finger_Sprite, Dirt, [this](int) { Spot_Clean(); });
}

void SwimmingPool_View::Spot_Clean() {
  ++Dirt_Done;
  const int next = First_Ready(Dirt);
  if (next >= 0) Hint_At(Dirt[next]);
  if (Dirt_Done < Dirt_Count) return;

  Drag_Mode = Held;
  Run_Chain({
      {0.5f,
       [this] {
         Hint_Hide();
         Tool_Exit(Finger_Sprite, 1.0f, Exit_Point(Finger_Sprite));
       }},
      {1.5f,
       [this] {
         Burst_At({512, 384});
       }},
      {0.5f, [this] { Tools.Slide_In(0.5f); }},
      {1.0f,
       [this] {
         Stage = Take_Net;
         Hint_At(Tools.Item(2));
       }},
  });
}

void SwimmingPool_View::Net_Moved(Point p) {
  Finger_Sprite->place(p);
  Net_Probe->setScale(kProbeScale);
  Net_Probe->place(p + kProbeOffset);
  const eng::Box probe = Net_Probe->bounds();
  // Every ready item the probe meets in this move is caught; the catches run side by side.
  for (std::size_t i = 0; i < Pool_Items.size(); ++i) {
    if (Pool_Items[i]->tag() == 1 && probe.overlaps(Pool_Items[i]->bounds())) {
      Catch(static_cast<int>(i));
    }
  }
}

void SwimmingPool_View::Catch(int i) {
  eng::Sprite* net = Finger_Sprite;
  Drag_Mode = Held;
  net->stopActions();
  net->place(Pool_Items[i]->position() + kScoopOffset);
  Hint_Hide();
  const Point pile_at = Pile_Copies[i]->position();
  Run_Chain({
      // The scoop: down to -45 degrees and back.
      On<eng::Sprite>(0.5f, net,
                      [](eng::Sprite& n) {
                        n.animate(eng::inOrder(eng::turnTo(0.5f, -45.0f), eng::turnTo(0.5f, 0.0f)));
                      }),
      // The item is in the net.
      On<eng::Sprite>(1.2f, Pool_Items[i],
                      [](eng::Sprite& item) {
                        item.setTag(2);
                        item.setShown(false);
                      }),
      On<eng::Sprite>(0.0f, net,
                      [i](eng::Sprite& n) {
                        n.setPicture(Picture(kNetHolding, i + 1));
                        shell::Play_Effect("digging.mp3");
                      }),
      On<eng::Sprite>(0.5f, net,
                      [pile_at](eng::Sprite& n) { Move(&n, eng::glideTo(0.5f, pile_at)); }),
      // Landed on the pile.
      On<eng::Sprite>(0.5f, Pile_Copies[i], [](eng::Sprite& pile) { pile.setShown(true); }),
      On<eng::Sprite>(0.0f, net,
                      [](eng::Sprite& n) {
                        n.setPicture(kNetPicture);
                        shell::Play_Effect("digging.mp3");
                      }),
      {0.5f, [this] { Catch_Ended(); }},
  });
}

void SwimmingPool_View::Catch_Ended() {
  eng::Sprite* net = Finger_Sprite;
  if (++Catch_Counter < Pool_Item_Count) {
    Move(net, eng::glideTo(0.5f, shell::Design(kNetRest)));
    const int next = First_Ready(Pool_Items);
    if (next >= 0) Hint_At(Pool_Items[next]);
    // Two catches that end together can be the last two: the earlier one's give-back must not
    // put the net back under the finger once the last item has landed.
    Run_Later(0.7f, [this] {
      if (Catch_Counter < Pool_Item_Count) Drag_Mode = Net;
    });
    return;
  }

  Work_Sound_Stop();
  Drag_Mode = Held;
  // The net may still be on its way to the rest place after an earlier catch.
  net->stopActions();
  Tool_Exit(net, 1.0f, Exit_Point(net));
  for (eng::Sprite* copy : Pile_Copies) copy->animate(eng::fadeDown(1.0f));
  Burst_At({512, 384});
  Run_Later(2.5f, [this] { Level_End(); });
}
