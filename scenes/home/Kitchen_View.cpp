/*
 * Leads the player through a fridge, a table and a sink, each in a close-up that slides over the
 * room. Stage says which tap or pick-up counts next and Drag_Mode what the finger carries; the
 * touch handlers route by these and by which close-up is open. A finished task starts a timed
 * chain that plays its effects and then sets the next Stage or Drag_Mode, so the next step waits
 * for the chain. One towel serves both the fridge and the table, so it has to be made ready again
 * in between.
 */
#include "scenes/home/Kitchen_View.h"

#include "app/Globals.h"
#include "scenes/home/ToolWork.h"

using eng::Point;

Setting_Playarea* Setting_Kitchen_View = nullptr;

namespace {

// Stages: the tap or pick-up accepted next.
constexpr int kTapFridge = 1;  // also the towel on the fridge once the litter is binned
constexpr int kFreshRow = 2;
constexpr int kTapTable = 3;
constexpr int kTablePlates = 4;
constexpr int kTableTowel = 5;
constexpr int kTapSink = 6;
constexpr int kSinkPlates = 7;
// Written to Stage and Drag_Mode alike; it equals none of the values above, so it blocks the steps
// that test them until a new value is set.
constexpr int kNone = 100;

// Drag modes: what the finger holds.
constexpr int kFridgeTowel = 1;
constexpr int kFreshItem = 2;
constexpr int kTablePlate = 4;
constexpr int kTableTowelMode = 5;
constexpr int kSinkPlate = 7;

constexpr Point kParkedFar{0, 15000};
constexpr Point kParkedAbove{0, 1500};
constexpr Design_Point kBasinHint{477, 316};
constexpr Design_Point kInBasin{491, 313};
constexpr Design_Point kTowelHome{93, 400};

const char* const kTowel = "Tidora_school_classroom_panel_Towel.png";
const Rubbing kTowelRubbing{.hide_hint = true};
const char* const kSpoiled = "Tidora_kitchen_refrigerator_dast_%d.png";
const char* const kFreshPicture = "Tidora_kitchen_refrigerator_panel_item_%d.png";
const char* const kTablePlatePicture = "Tidora_kitchen_table_plat_%d.png";

const std::vector<Design_Point> kRoomPlates = {
    {412, 362}, {472, 371}, {563, 365}, {605, 359}, {392, 361}};
const std::vector<Design_Point> kSpoiledAt = {{736, 613}, {699, 504}, {774, 503}, {736, 420},
                                              {737, 347}, {875, 367}, {930, 361}};
const std::vector<Design_Point> kInBinAt = {{324, 298}, {434, 289}, {402, 307}, {393, 276},
                                            {376, 286}, {442, 259}, {404, 246}};
// Entry i is the slot for entry i of kFreshAt and both use picture i + 1, so the two lists must
// keep the same order and length.
const std::vector<Design_Point> kFridgeSlotsAt = {{736, 607}, {732, 503}, {739, 424}, {735, 350},
                                                  {882, 466}, {937, 463}, {901, 252}};
const std::vector<Design_Point> kFreshAt = {{100, 631}, {100, 568}, {100, 500}, {100, 422},
                                            {100, 338}, {100, 268}, {100, 181}};
const std::vector<Design_Point> kTablePlatesAt = {
    {352, 536}, {453, 539}, {560, 536}, {708, 538}, {247, 542}};
const std::vector<Design_Point> kTraySlotsAt = {
    {614, 245}, {694, 248}, {762, 253}, {891, 259}, {522, 238}};
const std::vector<Design_Point> kSinkPlatesAt = {
    {197, 341}, {197, 304}, {197, 271}, {109, 235}, {212, 205}};
// Paired by index with kSinkPlatesAt, whose length drives the building loop, so this list must not
// be shorter.
const std::vector<Design_Point> kRackSlotsAt = {
    {413, 652}, {513, 659}, {612, 661}, {737, 602}, {857, 593}};

}  // namespace

Kitchen_View::Kitchen_View()
    : PlayScene(Look{.background = "Tidora_kitchen_Bg.jpg", .panel_global = &Setting_Kitchen_View},
                "Kitchen_View") {}

void Kitchen_View::Init_Values() {
  Stage = kTapFridge;
  // Rack ends the level at this count, so it must equal the number of entries in kSinkPlatesAt.
  Plate_Count = 5;
  Spoiled_Count = 7;
  Fresh_Count = 7;
}

void Kitchen_View::Build() {
  Create_World(0);
  Create_Refrigrator(0);
  Create_Table(0);
  Create_Platform(0);
  Create_Tool_Panel(0);
  Hint_Run_Action(Hint_Hand, 870 * shell::Fx(), 562 * shell::Fy());
}

// --- building ---

void Kitchen_View::Create_World(float) {
  Sink_Counter = Add_Sprite(this, "Tidora_kitchen_Platform.png", {386, 158}, 0, 1);
  Add_Sprite(this, "Tidora_kitchen_table.png", {521, 158}, 0, 1);
  Fridge_Box = Add_Sprite(this, "Tidora_kitchen_Refrigrator_Dummy.jpg", {879, 545}, 0, 1);
  Sink_Box = Add_Sprite(this, "Tidora_kitchen_Platform_Dummy.jpg", {302, 428}, 0, 1);
  Table_Box = Add_Sprite(this, "Tidora_kitchen_Table_Dummy.jpg", {510, 284}, 0, 1);
  // Hidden, they serve as hit areas in Open_Area, and the table and sink boxes also as targets for
  // the hint.
  for (eng::Sprite* box : {Fridge_Box, Sink_Box, Table_Box}) box->setShown(false);
  Room_Plates = Add_Row(this, "Tidora_kitchen_plat_%d.png", kRoomPlates);
  Room_Pot = Add_Sprite(this, "Tidora_kitchen_table_decoreshon_Pot.png", {306, 521}, 0, 1);
  Room_Basket =
      Add_Sprite(this, "Tidora_kitchen_table_decoreshon_FruitBasket.png", {591, 395}, 0, 1);
  Room_Pot->setShown(false);
  Room_Basket->setShown(false);
  Curtain.Build(*this);
}

void Kitchen_View::Create_Refrigrator(float) {
  Fridge.Build(*this, kParkedFar, 100);
  Fridge.Add("Tidora_kitchen_refrigerator_Bg.jpg", {512, 384}, 0, 1);
  Fridge_Dust = Fridge.Add("Tidora_kitchen_refrigerator_Dust.png", {809, 439}, 0, 1);
  // The bin slides in at once, so it has come to rest by the time the fridge opens.
  Litter.on_all_binned = [this] { Litter_Done(); };
  Litter.Build(*this,
               {.item_pattern = kSpoiled,
                .copy_pattern = kSpoiled,
                .items = kSpoiledAt,
                .copies = kInBinAt,
                .behind = {{"Tidora_kitchen_refrigerator_dastbeen_Back.png", {365, 202}}},
                .in_front = {{"Tidora_kitchen_refrigerator_dastbeen_Front.png", {365, 202}}},
                .drop_at = {389, 301},
                .item_z = 0,
                // Taken on the item's own box, the point unconverted, so the tap that opens
                // the fridge may take an item already; the drag converts into the bin layer.
                .pick_in_bin_space = false,
                .hide_hint_on_pick = false,
                .hide_hint_on_drop = false},
               Fridge.Pane(), Fridge.Pane());
  for (std::size_t i = 0; i < kFridgeSlotsAt.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    eng::Sprite* slot = Fridge.Add(Picture(kFreshPicture, k), kFridgeSlotsAt[i], 0, 1);
    // Invisible until the row previews it at 100 and shows it at 255. Slot_Free also needs the
    // slot to start with tag 1.
    slot->setAlpha(0);
    Fridge_Slots.push_back(slot);
    eng::Sprite* fresh = Fridge.Add(Picture(kFreshPicture, k), kFreshAt[i], 250, 1);
    fresh->setScale(0.0f);
    Fresh.push_back(fresh);
  }
  Fridge.Add("Tidora_kitchen_Refrigrator_Door_Self.png", {906, 337}, 0, 1);
  Fresh_Row.Set(*this,
                {.stage = kFreshRow,
                 .drag_mode = kFreshItem,
                 .condition = DropRow::Condition::Slot_Free,
                 .counter = &Placed},
                Fresh, Ghost_Slots(Fridge_Slots));
  Fresh_Row.on_done = [this] {
    Work_Sound_Stop();
    // Both touch handlers ask for the fridge first, so it must stop counting as open before the
    // table or the sink can get touches.
    Fridge.Clear_Open();
    Fridge_Done();
  };
}

void Kitchen_View::Create_Table(float) {
  Table.Build(*this, kParkedAbove, 100);
  Table.Add("Tidora_kitchen_table_Bg.jpg", {512, 384});
  Table.Add("Tidora_kitchen_table.png", {535, 336});
  Table.Add("Tidora_kitchen_table_decoreshon_1.png", {512, 384});
  Table_Dust = Table.Add("Tidora_kitchen_table_Dast.png", {525, 457}, 0, 1);
  Table_Pot = Table.Add("Tidora_kitchen_table_decoreshon_Pot.png", {352, 659}, 0, 1);
  Table_Pot->setScale(0.6f * shell::Fx(), 0.6f * shell::Fy());
  Table_Pot->setAlpha(0);
  Table_Basket = Table.Add("Tidora_kitchen_table_decoreshon_FruitBasket.png", {611, 559}, 0, 1);
  Table_Basket->setScale(0.7f * shell::Fx(), 0.7f * shell::Fy());
  Table_Basket->setAlpha(0);
  Table_Plates = Add_Row(Table.Pane(), kTablePlatePicture, kTablePlatesAt);
  Tray = Table.Add("Tidora_kitchen_table_Tray.png", {716, 236});
  Tray_Slots = Add_Row(Table.Pane(), kTablePlatePicture, kTraySlotsAt);
  for (eng::Sprite* slot : Tray_Slots) slot->setAlpha(0);
  Tray_Row.Set(*this,
               {.stage = kTablePlates,
                .drag_mode = kTablePlate,
                .condition = DropRow::Condition::Slot_Free,
                .idle_after_drop = true,
                .counter = &Trayed},
               Table_Plates, Ghost_Slots(Tray_Slots));
  Tray_Row.on_done = [this] {
    Stage = kNone;
    Plates_On_Tray();
  };
}

void Kitchen_View::Create_Platform(float) {
  Sink.Build(*this, kParkedAbove, 100);
  Sink.Add("Tidora_kitchen_sink_Bg.jpg", {512, 384});
  Sink.Add("Tidora_kitchen_sink_sink.png", {342, 305});
  Sink.Add("Tidora_kitchen_sink_Panel.png", {666, 570});
  for (std::size_t i = 0; i < kSinkPlatesAt.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    Sink_Plates.push_back(
        Sink.Add(Picture("Tidora_kitchen_sink_plat_%d.png", k), kSinkPlatesAt[i], 0, 1));
    eng::Sprite* slot =
        Sink.Add(Picture("Tidora_kitchen_sink_Clean_Plate_%d.png", k), kRackSlotsAt[i], 0, 1);
    slot->setScale(0.7f * shell::Fx(), 0.7f * shell::Fy());
    slot->setAlpha(0);
    Rack_Slots.push_back(slot);
  }
  Tap_Water = Sink.Add("Tidora_kitchen_sink_woter_Off.png", {480, 358});
  Basin.Set(*this, {.drag_mode = kSinkPlate, .point = kBasinHint}, Sink_Plates);
  // HintDrop has already set the drag mode idle, so the plate stays put while it is washed. Tag 3
  // keeps Basin.Follow from dropping it again and is what the rack test looks for.
  Basin.on_drop = [this](int k) {
    eng::Sprite* plate = Sink_Plates[k];
    plate->setTag(3);
    plate->place(shell::Design(kInBasin));
    Wash(k);
  };
}

void Kitchen_View::Create_Tool_Panel(float) {
  Tools.Build(*this, {.item_pattern = kTowel, .items = {kTowelHome}});
}

// --- touches ---

void Kitchen_View::Touch_Began(Point p, eng::Finger*) {
  // Opening the fridge leaves Stage at kTapFridge, so it is the Is_Open test in Open_Area that
  // stops a second opening. The slide ends at 0.5 + 0.5 = 1 s, before the hint at 1.5 s.
  if (Stage == kTapFridge && Open_Area(Fridge, Fridge_Box, p, kTapFridge, 0.5f)) {
    Hint_Later(1.5f, Litter.Item(0));
  } else if (Stage == kTapTable && Open_Area(Table, Table_Box, p, kTablePlates, 0.0f)) {
    Hint_Later(0.7f, Table_Plates[0]);
  } else if (Stage == kTapSink && Open_Area(Sink, Sink_Box, p, kSinkPlates, 0.0f)) {
    Hint_Later(0.7f, Sink_Plates[0]);
  }
  // The opening tap goes on: a child's box is in its close-up's own space, so the tap may
  // already take an item of the area while the close-up is still sliding in.
  Pick_In_Open_Area(p);
}

bool Kitchen_View::Open_Area(SlideCloseUp& area, eng::Sprite* box, Point p, int stage,
                             float delay) {
  if (area.Is_Open() || !SlideCloseUp::Hit(box, p)) return false;
  shell::Play_Effect("Tap.mp3");
  Hint_Hide();
  area.Open(delay, 0.5f);
  Stage = stage;
  return true;
}

void Kitchen_View::Pick_In_Open_Area(Point p) {
  if (Fridge.Is_Open()) {
    // Active litter takes the touch whatever the Stage, so the towel, which shares kTapFridge, has
    // to wait for Litter.End.
    if (Litter.Active()) {
      Litter.Pick(p);
    } else if (Stage == kTapFridge) {
      Take_Towel(p, Fridge_Dust, kFridgeTowel);
    } else if (Stage == kFreshRow) {
      Fresh_Row.Pick(p);
    }
  } else if (Table.Is_Open() && Stage == kTableTowel) {
    Take_Towel(p, Table_Dust, kTableTowelMode);
  } else if (Table.Is_Open() && Stage == kTablePlates) {
    Tray_Row.Pick(p);
  } else if (Sink.Is_Open() && Stage == kSinkPlates) {
    Basin.Pick(p);
  }
}

void Kitchen_View::Take_Towel(Point p, eng::Sprite* dust, int mode) {
  // Tag 1 means ready and 2 in use; the test refuses another take until Plates_On_Tray sets the
  // tag back to 1.
  if (Towel()->tag() != 1 || !Tools.Hit(1, p)) return;
  Tools.Take(1, p);
  Towel()->setTag(2);
  Hint_At(dust);
  Drag_Mode = mode;
}

void Kitchen_View::Touch_Moved(Point p, eng::Finger*) {
  if (!Fridge.Is_Open()) {
    if (Table.Is_Open() && Drag_Mode == kTableTowelMode) {
      Finger_Sprite->place(p);
      Towel_Rub(Table_Dust, &Kitchen_View::Table_Wiped);
    } else if (Table.Is_Open() && Drag_Mode == kTablePlate) {
      Tray_Row.Follow(p);
    } else if (Sink.Is_Open() && Drag_Mode == kSinkPlate) {
      Sink_Plate_Moved(p);
    }
  } else if (Litter.Active()) {
    Litter.Drag(p);
  } else if (Drag_Mode == kFreshItem) {
    Fresh_Row.Follow(p);
  } else if (Drag_Mode == kFridgeTowel) {
    Finger_Sprite->place(p);
    Towel_Rub(Fridge_Dust, &Kitchen_View::Fridge_Wiped);
  }
}

void Kitchen_View::Towel_Rub(eng::Sprite* dust, void (Kitchen_View::*wiped)()) {
  if (Towel()->tag() != 2) return;
  // The one dust sprite goes in as a list of one, so the callback ignores the index. Drag_Mode is
  // cleared before the chain starts, so later moves cannot pull the towel back while it leaves.
  kTowelRubbing.Rub(*this, Finger_Sprite, {dust}, [this, wiped](int) {
    Drag_Mode = kNone;
    (this->*wiped)();
  });
}

// Basin.Follow moves the held plate to p whether it is washed or not and returns -1 for a washed
// one, so the same call also carries the plate to the rack.
void Kitchen_View::Sink_Plate_Moved(Point p) {
  // Into the basin first (a plate still to wash); a washed plate goes to its rack slot.
  if (Basin.Follow(p) >= 0) return;
  const int k = Basin.Held();
  // Only slot k takes plate k. The plate's tag stays 3 afterwards, so clearing the mode below is
  // what stops the next move from racking it twice.
  if (k < 0 || Sink_Plates[k]->tag() != 3 || !Drop_Meets(Sink_Plates[k], Rack_Slots[k])) return;
  Drag_Mode = kNone;
  Rack(k);
}

// --- chains ---

void Kitchen_View::Litter_Done() {
  // Each delay counts from the step before: the litter ends at 1 s, the panel is called at 3.5 s
  // and the towel gets its hint at 5.5 s.
  Run_Chain({
      {1.0f, [this] { Litter.End(0.0f); }},
      {2.5f, [this] { Tools.Slide_In(0.5f); }},
      {2.0f,
       [this] {
         Stage = kTapFridge;
         Hint_At(Towel());
       }},
  });
}

// Gives the steps both wipes share, the burst at 0.5 s and the towel's exit at 1 s; the caller
// appends its own and runs the chain. The exit point is worked out when its step runs, from where
// the towel is then.
std::vector<PlayScene::Step> Kitchen_View::Wiped(eng::Sprite* dust) {
  return {{0.5f, [this, dust] { Burst_On(dust); }},
          {0.5f, [this] {
             Tool_Exit(Finger_Sprite, 1.0f, Finger_Sprite->position() + Point(1500.0f, 0.0f));
           }}};
}

void Kitchen_View::Fridge_Wiped() {
  std::vector<Step> chain = Wiped(Fridge_Dust);
  // After the shared steps, the items grow from 2 s to 2.5 s; picking opens at 3 s, when their
  // boxes have full size.
  chain.push_back({1.0f, [this] {
                     for (eng::Sprite* item : Fresh)
                       item->animate(eng::growTo(0.5f, shell::Mean_Scale()));
                   }});
  chain.push_back({1.0f, [this] {
                     Stage = kFreshRow;
                     Hint_At(Fresh[0]);
                   }});
  Run_Chain(std::move(chain));
}

void Kitchen_View::Fridge_Done() {
  // The curtain covers the screen from 1 s, the fridge slides away behind it from 1.2 to 1.7 s,
  // and the curtain lifts at 2 s. Changed delays must keep the slide inside the covered time.
  Run_Chain({
      {0.5f, [this] { Curtain.Cover(); }},
      {0.7f, [this] { Fridge.Close(kParkedAbove, 0.0f, 0.5f); }},
      {0.8f, [this] { Curtain.Uncover(CurtainWipe::Above); }},
      {0.7f,
       [this] {
         Stage = kTapTable;
         Hint_At(Table_Box);
       }},
  });
}

void Kitchen_View::Plates_On_Tray() {
  Run_Chain({
      {0.5f,
       [this] {
         // Tray and slots are separate sprites, so they share one pause and one offset to leave
         // together, from 1 to 1.5 s after the last drop. The panel is called at 1.3 s with a
         // delay of 0.5 s, so it comes once they have gone.
         Tray->animate(eng::inOrder(eng::pauseFor(0.5f), eng::glideBy(0.5f, Point(1500, 0))));
         for (eng::Sprite* slot : Tray_Slots) {
           slot->animate(eng::inOrder(eng::pauseFor(0.5f), eng::glideBy(0.5f, Point(1500, 0))));
         }
       }},
      {0.8f,
       [this] {
         Stage = kTableTowel;
         // The fridge step left the tag at 2 and Take_Towel accepts only 1, so the towel must be
         // made ready, visible and back home before the table can be wiped.
         Towel()->setTag(1);
         Towel()->setShown(true);
         Towel()->place(shell::Design(kTowelHome));
         Tools.Slide_In(0.5f);
       }},
  });
}

void Kitchen_View::Table_Wiped() {
  std::vector<Step> chain = Wiped(Table_Dust);
  chain.push_back({2.0f, [this] {
                     Table_Pot->animate(eng::fadeUp(1.0f));
                     Table_Basket->animate(eng::fadeUp(1.0f));
                     // The room is changed at 3 s, while the table close-up is still open; that
                     // leaves at 5 s, so the room is already tidy when it comes back into view.
                     for (eng::Sprite* plate : Room_Plates) plate->place(15000, 15000);
                     Room_Pot->setShown(true);
                     Room_Basket->setShown(true);
                   }});
  chain.push_back({2.0f, [this] {
                     Table.Clear_Open();
                     Table.Close(kParkedAbove, 0.0f, 1.0f);
                   }});
  chain.push_back({1.5f, [this] {
                     Stage = kTapSink;
                     Hint_At(Sink_Box);
                   }});
  Run_Chain(std::move(chain));
}

void Kitchen_View::Wash(int k) {
  // The plate's frames start at 0.5 s, the water runs from 1 to 2 s, when the sound stops, and the
  // drag mode returns at 2.5 s. Basin still holds plate k, so the next move carries it on without
  // a new pick.
  Run_Chain({
      {0.5f,
       [this, k] {
         auto frames = eng::Flipbook::make(
             Frames("Tidora_kitchen_sink_Plate_%d_Anim_%d.png", 1, 11, k + 1), 0.1f);
         Sink_Plates[k]->animate(eng::flipThrough(frames));
         shell::Play_Effect("Bubble_playing.mp3");
       }},
      {0.5f,
       [this] {
         Tap_Water->animate(eng::flipThrough(
             eng::Flipbook::make(Frames("Tidora_kitchen_sink_woter_%d.png", 1, 10), 0.1f)));
         if (shell::Vfx_On()) {
           Effect_sound =
               eng::Audio::instance().playSound("shower_playing.mp3", false, 1.0f, 0.0f, 1.0f);
         }
       }},
      {1.0f,
       [this, k] {
         Work_Sound_Stop();
         // The rack has no DropRow behind it, so this preview, the full 255 in Rack and the count
         // are set by hand.
         Rack_Slots[k]->setAlpha(100);
         Hint_At(Rack_Slots[k]);
       }},
      {0.5f, [this] { Drag_Mode = kSinkPlate; }},
  });
}

void Kitchen_View::Rack(int k) {
  Run_Chain({
      {0.0f,
       [this, k] {
         Hint_Hide();
         Rack_Slots[k]->setAlpha(255);
         Sink_Plates[k]->setShown(false);
       }},
      {0.5f,
       [this, k] {
         Burst_On(Rack_Slots[k]);
         ++Racked;
       }},
      {0.5f,
       [this] {
         // Racked went up in the step before: after the fourth plate 4 < 5 reopens the stage for
         // another pick, after the fifth the level ends.
         if (Racked < Plate_Count) {
           Stage = kSinkPlates;
           const int next = First_Ready(Sink_Plates);
           if (next >= 0) Hint_At(Sink_Plates[next]);
           return;
         }
         // Only the last plate ends the level.
         Sink_Counter->setPicture("Tidora_kitchen_Platform_Clean.png");
         // Counted from this step, the sink leaves from 1 to 1.5 s and the level ends at 2 s,
         // which leaves a moment to see the clean counter.
         Run_Chain({
             {1.0f, [this] { Sink.Close(kParkedAbove, 0.0f, 0.5f); }},
             {1.0f, [this] { Level_End(); }},
         });
       }},
  });
}
