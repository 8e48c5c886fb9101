#include "scenes/vehicles/SchoolClassRoom_View.h"

#include "scenes/vehicles/SchoolBus_Chain.h"

using eng::Point;

Setting_Playarea* Setting_SchoolClassRoom_View = nullptr;

namespace {

// clang-format off
constexpr Design_Point kTowelCheckpoints[] = {
    // 1-23, the upper band: down the left side, along the bottom, up the right side, back along
    // the top, then an inner loop.
    {337, 691}, {335, 645}, {340, 600}, {342, 555},
    {400, 530}, {460, 524}, {520, 528}, {580, 532}, {640, 540}, {721, 565},
    {715, 610}, {700, 650}, {683, 693},
    {620, 690}, {560, 688}, {500, 686}, {450, 684}, {404, 685},
    {402, 630}, {450, 640}, {520, 640}, {600, 615}, {505, 570},
    // 24-48, a ring around the middle band, then two points inside its left end.
    {225, 407}, {200, 352}, {185, 296}, {175, 241},
    {260, 218}, {350, 226}, {440, 220}, {530, 230}, {620, 222}, {710, 228}, {822, 234},
    {849, 300}, {830, 355}, {812, 409},
    {760, 420}, {700, 426}, {640, 418}, {580, 424}, {520, 416}, {460, 422}, {400, 418},
    {340, 426}, {277, 416},
    {258, 364}, {249, 295},
    // 49-60, six columns of two, left to right.
    {340, 368}, {330, 303}, {432, 371}, {432, 297}, {504, 366}, {498, 298},
    {579, 361}, {591, 301}, {686, 269}, {680, 368}, {766, 369}, {777, 296},
};

constexpr Design_Point kCleanerCheckpoints[] = {
    // 1-25, a ring round the floor: down the left side, along the bottom, up the right side,
    // back along the top.
    {225, 406}, {200, 350}, {185, 295}, {173, 239},
    {250, 200}, {340, 192}, {430, 205}, {520, 196}, {610, 210}, {700, 198}, {790, 206},
    {870, 194}, {951, 209},
    {937, 283}, {845, 340}, {842, 400},
    {770, 398}, {700, 404}, {630, 400}, {560, 402}, {490, 398}, {420, 404}, {360, 400},
    {330, 402}, {298, 404},
    // 26-43, nine columns of two, left to right; 44-50, single points.
    {280, 324}, {271, 275}, {335, 340}, {330, 282}, {390, 330}, {385, 270},
    {445, 345}, {440, 285}, {500, 335}, {495, 278}, {555, 350}, {550, 290},
    {610, 338}, {605, 272}, {660, 352}, {665, 288}, {714, 355}, {725, 298},
    {751, 365}, {784, 312}, {791, 268}, {836, 274}, {738, 265}, {508, 240}, {474, 313},
};
// clang-format on

constexpr const char* kLitter = "Tidora_school_classroom_GarBauge_%d.png";
constexpr const char* kBook = "Tidora_school_classroom_book_%d.png";
constexpr const char* kBench = "Tidora_school_classroom_banch_%d.png";
constexpr const char* kDust = "Tidora_school_classroom_dast_%d.png";
constexpr const char* kTowel = "Tidora_school_classroom_panel_Towel.png";

const std::vector<Design_Point> kBenchAt = {{324, 310}, {710, 324}, {300, 148}, {730, 160}};
const std::vector<Design_Point> kLitterAt = {
    {424, 371}, {312, 273}, {930, 322}, {548, 308}, {768, 429}};
const std::vector<Design_Point> kInBinAt = {
    {64, 278}, {88, 251}, {142, 263}, {121, 267}, {134, 228}};
const std::vector<Design_Point> kSilhouetteAt = {{327, 403}, {672, 415}, {75, 399}};
const std::vector<Design_Point> kBookAt = {{582, 366}, {111, 279}, {510, 188}};
constexpr Design_Point kToolsParked{15000, 324};

// Window units: the panel away to the right and in; the bin parked off the left edge, and how
// far it comes in; how far the benches move aside; where a finished tool leaves to.
constexpr Point kPanelOut{400, 0};
constexpr Point kPanelIn{0, 0};
constexpr float kBinParkedX = -500;
constexpr Point kBinComesIn{600, 0};
constexpr float kBenchesAside = 500;
constexpr float kToolGoneX = 2000;

constexpr int kBookSilhouetteOpacity = 150;

// The set-up's first hint starts from the window's centre; the litter bob after the bin's tap
// and after each drop starts from wherever the hand stands.
constexpr HintMotion kFromWhereItIs{.stop_first = false, .place_first = false};
constexpr Point kAbove{0, 50};

}  // namespace

std::span<const Design_Point> SchoolClassRoom_View::Towel_Checkpoints() {
  return kTowelCheckpoints;
}

std::span<const Design_Point> SchoolClassRoom_View::Cleaner_Checkpoints() {
  return kCleanerCheckpoints;
}

SchoolClassRoom_View::SchoolClassRoom_View()
    : PlayScene(Look{.background = "Tidora_school_classroom_bg.jpg",
                     .panel_global = &Setting_SchoolClassRoom_View,
                     .finger_z = 0},
                "SchoolClassRoom_View") {}

void SchoolClassRoom_View::Init_Values() {
  Stage = Place_Books;
  Drag_Mode = Nothing_Yet;
  Book_Count = 3;
  Book_Done = 0;
}

void SchoolClassRoom_View::Build() {
  Create_World(0);
  Create_Tool_Panel(0);
  Hint_At(Books[0], kFromWhereItIs);
}

// --- building ---

void SchoolClassRoom_View::Create_World(float) {
  Eraser.Build(*this, {.points = kTowelCheckpoints});
  Eraser.on_mark = [this](int) { Hint_Hide(); };
  Eraser.on_complete = [this] {
    if (Stage == Wipe_Dust) {
      Towel_Done();
    } else {
      Cleaner_Done();
    }
  };

  Dust_1 = Add_Sprite(this, Picture(kDust, 1), {508, 430}, 3, 1);
  Dust_2 = Add_Sprite(this, Picture(kDust, 2), {536, 237}, 0, 1);
  Table = Add_Sprite(this, "Tidora_school_classroom_table.png", {114, 411}, 0, 1);
  Benches = Add_Row(this, kBench, kBenchAt);

  // The bin waits off the left edge at its heights until the bin item's tap brings it in.
  Litter.Build(*this, {.item_pattern = kLitter,
                       .items = kLitterAt,
                       .copies = kInBinAt,
                       .item_z = 2,
                       .bin_at = {100, 156},
                       .bin_top_at = {100, 263},
                       .drop_at = {100, 283},
                       .copy_scale = 0.7f});
  for (eng::Sprite* part : Bin_Parts()) part->setX(kBinParkedX);
  for (std::size_t i = 0; i < kBookAt.size(); ++i) {
    const std::string picture = Picture(kBook, static_cast<int>(i) + 1);
    eng::Sprite* silhouette = Add_Sprite(this, picture, kSilhouetteAt[i], 0, Book_Ready);
    silhouette->setAlpha(kBookSilhouetteOpacity);
    Silhouettes.push_back(silhouette);
    Books.push_back(Add_Sprite(this, picture, kBookAt[i], 0, Book_Ready));
  }
  Towel = Add_Sprite(this, kTowel, kToolsParked, 10);
  Cleaner = Add_Sprite(this, "Tidora_school_classroom_use.png", kToolsParked, 10);

  // Raised in this order, so that a later one lies over an earlier one.
  for (eng::Sprite* s : {Books[0], Litter.Item(1), Books[1], Litter.Item(2), Books[2],
                         Litter.Item(3), Litter.Item(4), Litter.Item(5)}) {
    s->setDepth(5);
  }
  Litter.on_all_binned = [this] { All_Binned(); };
}

void SchoolClassRoom_View::Create_Tool_Panel(float) {
  Tool_Panel = Add_Sheet(this, kPanelOut, 100);
  Add_Sprite(Tool_Panel, "Tidora_Tool_Panel.png", {931, 418}, 0, 1);
  Bin_Item = Add_Sprite(Tool_Panel, "Tidora_Dustbin.png", {931, 573}, 0, 1);
  Bin_Item->setScale(0.5f * shell::Fx(), 0.5f * shell::Fy());
  Towel_Item = Add_Sprite(Tool_Panel, kTowel, {934, 382}, 0, 1);
  Cleaner_Item =
      Add_Sprite(Tool_Panel, "Tidora_school_classroom_panel_DustCleaner.png", {928, 216}, 0, 1);
}

void SchoolClassRoom_View::setMask() {
  // Hidden nodes (the books while the benches stand aside) draw nothing.
  std::vector<eng::Node*> room = {Background, Table, Dust_2};
  room.insert(room.end(), Books.begin(), Books.end());
  room.insert(room.end(), Benches.begin(), Benches.end());
  if (Stage == Wipe_Dust && Drag_Mode == Towel_Held) {
    room.push_back(Dust_1);
    Eraser.Mask(room, Dust_1);
  } else if (Stage == Clean_Floor && Drag_Mode == Cleaner_Held) {
    Eraser.Mask(room, Dust_2);
  } else {
    Eraser.Mask({Background}, nullptr);
  }
}

void SchoolClassRoom_View::Slide_Panel(float delay, float duration, Point to) {
  Move(Tool_Panel, eng::inOrder(eng::pauseFor(delay), eng::glideTo(duration, to)));
}

std::vector<eng::Sprite*> SchoolClassRoom_View::Bin_Parts() const {
  return {Litter.Dustbin_Top(), Litter.Dustbin(), Litter.Drop_Target()};
}

void SchoolClassRoom_View::Burst_At_Centre() {
  Burst_At({512, 384});  // the window's centre
}

// --- touches ---

void SchoolClassRoom_View::Touch_Began(Point p, eng::Finger*) {
  // The first branch that holds takes the touch. The panel items are tested in the panel's own
  // space, so they answer at their places even while the panel is away or moving.
  if (Stage == Bin_Litter && Bin_Item->tag() == 1) {
    if (Bin_Item->bounds().contains(p)) Tap_Bin_Item();
  } else if (Stage == Place_Books) {
    Pick_Books(p);
  } else if (Drag_Mode == Litter_Task) {
    Litter.Pick(p);
  } else if (Stage == Clean_Floor) {
    Take_Tool(Cleaner_Item, Cleaner, p, Cleaner_Held);
  } else if (Stage == Wipe_Dust) {
    Take_Tool(Towel_Item, Towel, p, Towel_Held);
  }
}

void SchoolClassRoom_View::Touch_Moved(Point p, eng::Finger* touch) {
  Finger_Sprite->place(p);
  if (Drag_Mode == Book_Held) {
    Move_Book(p);
  } else if (Drag_Mode == Litter_Task) {
    Litter.Follow(p);
  } else if (Drag_Mode == Towel_Held) {
    Wipe(p, touch);
  } else if (Drag_Mode == Cleaner_Held) {
    Clean(p, touch);
  }
}

// --- the books ---

void SchoolClassRoom_View::Pick_Books(Point p) {
  // Every book under the finger comes along and the last one is held. A book let go away from
  // its silhouette can be taken again.
  for (int n = 1; n <= Book_Count; ++n) {
    eng::Sprite* book = Books[n - 1];
    if (book->tag() == Book_Placed || !book->bounds().contains(p)) continue;
    shell::Play_Effect("Tap.mp3");
    book->setTag(Book_Taken);
    Held_Book = n;
    book->place(p);
    Drag_Mode = Book_Held;
    eng::Sprite* silhouette = Silhouettes[n - 1];
    if (silhouette->tag() == Book_Ready) {
      Hint_At(silhouette);
    } else {
      Hint_Hide();
      Hint_Hand->place(silhouette->position() + kAbove);
    }
  }
}

void SchoolClassRoom_View::Move_Book(Point p) {
  if (Held_Book < 1) return;
  eng::Sprite* book = Books[Held_Book - 1];
  eng::Sprite* silhouette = Silhouettes[Held_Book - 1];
  book->place(p);
  // Only book n fits silhouette n.
  if (book->tag() != Book_Taken || !book->bounds().overlaps(silhouette->bounds())) return;
  book->place(silhouette->position());
  book->setTag(Book_Placed);
  silhouette->setTag(Book_Placed);
  Drag_Mode = Hands_Free;
  ++Book_Done;
  for (eng::Sprite* next : Books) {
    if (next->tag() != Book_Placed) {
      Hint_At(next);
      break;
    }
  }
  if (Book_Done == Book_Count) Books_Done();
}

void SchoolClassRoom_View::Books_Done() {
  Stage = Bin_Litter;
  Hint_Hide();
  Burst_At_Centre();
  Slide_Panel(1.0f, 1.0f, kPanelIn);
  Hint_Later(2.5f, Bin_Item, From_The_Left);
}

// --- the litter ---

void SchoolClassRoom_View::Tap_Bin_Item() {
  shell::Play_Effect("Tap.mp3");
  Bin_Item->setTag(2);
  for (eng::Sprite* part : Bin_Parts()) {
    Move(part, eng::inOrder(eng::pauseFor(0.2f), eng::glideBy(0.5f, kBinComesIn)));
  }
  Slide_Panel(0.0f, 0.5f, kPanelOut);
  // The hand waits, upright and hidden, over litter item 1 for its bob.
  Hint_Hide();
  Hint_Hand->setAngle(0);
  Hint_Hand->place(Litter.Item(1)->position() + kAbove);
  Hint_Later(0.5f, Litter.Item(1), kFromWhereItIs);
  Drag_Mode = Litter_Task;
}

void SchoolClassRoom_View::All_Binned() {
  Burst_At_Centre();
  Slide_Panel(3.0f, 1.0f, kPanelIn);
  Drag_Mode = Hands_Free;
  Run_Later(4.2f, [this] {
    Hint_At(Towel_Item, From_The_Left);
    Stage = Wipe_Dust;
  });
}

// --- the two wipes ---

void SchoolClassRoom_View::Take_Tool(eng::Sprite* item, eng::Sprite* tool, Point p, int mode) {
  if (item->tag() != 1 || !item->bounds().contains(p)) return;
  Hint_Hide();
  shell::Play_Effect("Tap.mp3");
  tool->place(p);
  item->setTag(2);
  Drag_Mode = mode;
  Slide_Panel(0.0f, 1.0f, kPanelOut);
  Eraser.Start();
  if (mode == Towel_Held) {
    setMask();
    return;
  }
  // Moves mark from the take on, but the floor goes into the texture only 1.5 s later: until
  // then the strokes erase nothing that shows. A task that is over by then needs no mask.
  Run_Later(1.5f, [this] {
    if (Stage == Clean_Floor && Drag_Mode == Cleaner_Held) setMask();
  });
}

void SchoolClassRoom_View::Wipe(Point p, eng::Finger* touch) {
  Towel->place(p);
  Eraser.Erase(Towel, touch->point(), touch->previousPoint());
}

void SchoolClassRoom_View::Clean(Point p, eng::Finger* touch) {
  Cleaner->setPivot({0.6f, 0.6f});
  Cleaner->place(p);
  // The cleaner's head: the hidden finger sprite below and to the left of the finger.
  Finger_Sprite->place(p + Cleaner_Probe_Offset);
  Eraser.Erase(Finger_Sprite, touch->point(), touch->previousPoint());
}

void SchoolClassRoom_View::Towel_Done() {
  Drag_Mode = Hands_Free;
  Burst_At_Centre();
  Slide_Panel(1.0f, 1.0f, kPanelIn);
  Run_Later(1.2f, [this] { Move_Benches_Aside(); });
}

void SchoolClassRoom_View::Move_Benches_Aside() {
  Hint_Later(3.2f, Cleaner_Item, From_The_Left);
  Leave_Right(Towel, 0.5f, 2.0f, kToolGoneX);
  const float aside = kBenchesAside * shell::Fx();
  for (std::size_t i = 0; i < Benches.size(); ++i) {
    eng::Sprite* bench = Benches[i];
    // Benches 1 and 3 go left, 2 and 4 right.
    const float dx = i % 2 == 0 ? -aside : aside;
    Move(bench, eng::glideTo(0.5f, {bench->x() + dx, bench->y()}));
  }
  for (eng::Sprite* book : Books) book->setShown(false);
  Eraser.Place(kCleanerCheckpoints);
  Stage = Clean_Floor;
}

void SchoolClassRoom_View::Cleaner_Done() {
  Drag_Mode = Hands_Free;
  Burst_At_Centre();
  // Done before the mask was drawn, the floor's dust is still the live sprite.
  Dust_2->setShown(false);
  Run_Later(0.3f, [this] { End_Chain(); });
}

void SchoolClassRoom_View::End_Chain() {
  Leave_Right(Cleaner, 0.5f, 2.0f, kToolGoneX);
  Stage = All_Done;
  for (std::size_t i = 0; i < Benches.size(); ++i) {
    Move(Benches[i], eng::glideTo(0.5f, shell::Design(kBenchAt[i])));
  }
  for (eng::Sprite* book : Books) book->setShown(true);
  Run_Later(0.5f, [this] { Level_End(); });
}
