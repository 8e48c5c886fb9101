/*
 * Shows a scrolling house picture with a button for each of 14 rooms, and starts the level whose
 * room is tapped. setUp() builds the layers, scrolls to the bottom after a pause and holds back
 * the key listeners for 2 s. A room tap runs through SideItemUse(), which bounces the button,
 * throws a particle burst and either attaches the entering overlay or, for a locked level, calls
 * for the rewarded hint. Meanwhile lockopen() follows the stored unlock flags. The room and home
 * handlers share IS_Leaving, so that the map is left once.
 */
#include "shell/Level_Screen.h"

#include <cstdio>

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/Main_Screen.h"
#include "shell/PlayArea_Enter_Loading.h"
#include "shell/Shell_Common.h"

namespace {

// Entry 0 is a filler, so that a level number indexes the table directly. Heights above 768 lie
// beyond one screen, as the points are placed in the scrolled content.
constexpr eng::Point kRooms[15] = {
    {0, 0},      {240, 280},  {804, 285},  {220, 580},  {520, 570},
    {810, 580},  {220, 890},  {530, 870},  {824, 890},  {200, 1190},
    {530, 1190}, {834, 1200}, {190, 1530}, {530, 1510}, {844, 1530},
};

const char* const kLockKeys[3] = {keys::Lock_Level_12_open, keys::Lock_Level_13_open,
                                  keys::Lock_Level_14_open};

// Only levels 12 to 14 can be locked, and a stored true means open: level 13 reads kLockKeys[1].
bool Is_Locked(int level) {
  if (level < 12 || level > 14) return false;
  return !eng::Settings::instance().boolValue(kLockKeys[level - 12]);
}

}  // namespace

eng::Point Level_Screen::Room_Position(int level) {
  return level >= 1 && level <= 14 ? kRooms[level] : eng::Point{};
}

eng::Scene* Level_Screen::createScene() {
  return shell::Scene_Of<Level_Screen>();
}

bool Level_Screen::setUp() {
  if (!eng::Pane::setUp()) return false;
  IS_KeyBack_Enabled = true;
  setPivot({0.5f, 1.0f});
  Window_Size = shell::Win_Size();
  const float w = Window_Size.width, fx = shell::Fx(), fy = shell::Fy(), m = shell::Mean_Scale();
  AdmobHelper::Hide_RectAngleBannerAd();

  eng::Sprite* background = eng::Sprite::make("Tidora_dog_bg.jpg");
  background->place(shell::Design(512, 384));
  background->setScale(fx, fy);
  attach(background, 0);
  eng::Sprite* shade = eng::Sprite::make("Tidora_Black_BG.jpg");
  shade->place(shell::Design(512, 384));
  shade->setScale(fx, fy);
  shade->setAlpha(150);
  attach(shade, 0);

  Scroll_View = eng::ScrollPane::make();
  Scroll_View->place(0, 0);
  Scroll_View->setBounce(false);
  attach(Scroll_View, 0);

  // This copy is never shown; it only supplies the sizes of the scrolled content and of the view.
  // The visible house is added below.
  eng::Sprite* sizing = eng::Sprite::make("Tidora_Home.png");
  sizing->setScale(1.0f, 1.65f);
  sizing->setShown(false);
  sizing->place(w / 2, sizing->extent().height / 2);
  Scroll_View->addScrolledChild(sizing);
  const eng::Box box = sizing->bounds();
  Scroll_View->setContentExtent(box.size);
  Scroll_View->setExtent(sizing->extent());

  animate(eng::inOrder(eng::pauseFor(1.0f),
                       eng::callBack([this] { Scroll_View->glideToBottom(3.0f, true); })));

  eng::Sprite* house = eng::Sprite::make("Tidora_Home.png");
  house->setScale(fx, fy);
  house->place(w / 2, house->extent().height / 2);
  Scroll_View->addScrolledChild(house);

  for (int level = 1; level <= 14; ++level) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "Tidora_level_%d.png", level);
    eng::PushButton* room = eng::PushButton::make(picture, picture);
    room->setScale(0.75f, 1.05f);
    // At alpha 0 the button draws nothing, so the player sees the house picture where the button
    // takes taps.
    room->setAlpha(0);
    room->setTag(level);
    room->setOnPress(
        [this](eng::Node* sender, eng::PushButton::PressPhase type) { SideItemUse(sender, type); });
    Scroll_View->addScrolledChild(room, 200);
    room->place(shell::Design(kRooms[level].x, kRooms[level].y));
    Room_Buttons[level] = room;
  }
  for (int i = 0; i < 3; ++i) {
    Room_Locks[i] = eng::Sprite::make("lock.png");
    Room_Locks[i]->setScale(2.0f);
    Scroll_View->addScrolledChild(Room_Locks[i], 300, i + 1);
    // Lock i covers room 12 + i, so the rooms must be placed before the locks.
    Room_Locks[i]->place(Room_Buttons[12 + i]->position());
  }

  Home_Button =
      eng::TapItem::make("Tidora_Setting_Previous-Button.png", "Tidora_Setting_Previous-Button.png",
                         [this](eng::Node* s) { home_clicked(s); });
  Home_Button->setScale(m);
  Home_Menu = eng::TapMenu::make(Home_Button);
  Home_Menu->place(71.72554f, 715.455078f);
  attach(Home_Menu, 500);

  shell::Bind_Touches(this);
  // Keys stay off for the first 2 s, so a press during the opening cannot leave the map.
  listenForBackKey(false);
  listenForKeys(false);
  animate(eng::inOrder(eng::pauseFor(2.0f), eng::callBack([this] {
                         listenForBackKey(true);
                         listenForKeys(true);
                         shell::Add_Idle_Key_Listener(this);
                       })));

  More_Button = eng::TapItem::make("Tidora_Setting_More.png", "Tidora_Setting_More.png",
                                   [this](eng::Node* s) { MoreGame_clicked(s); });
  More_Button->setScale(m);
  More_Menu = eng::TapMenu::make(More_Button);
  More_Menu->place(944.676208f, 709.200439f);
  attach(More_Menu, 100);

  tickEvery(&Level_Screen::lockopen);
  AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Level_Screen");
  return true;
}

bool Level_Screen::onDown(eng::Finger* touch, eng::InputEvent*) {
  (void)worldToLocal(touch->point());
  return true;
}

// Runs on a tick, so a lock disappears while the map is still up once its flag turns true.
void Level_Screen::lockopen(float) {
  for (int i = 0; i < 3; ++i) {
    if (Room_Locks[i] != nullptr && eng::Settings::instance().boolValue(kLockKeys[i])) {
      Room_Locks[i]->setShown(false);
      Room_Locks[i]->place(15000, 15000);
    }
  }
}

void Level_Screen::SideItemUse(eng::Node* sender, eng::PushButton::PressPhase type) {
  if (type != eng::PushButton::PressPhase::ENDED || sender == nullptr) return;
  // Once the map leaves (or the entering overlay runs) a room answers no more.
  if (IS_Leaving || shell::Is_Leaving(this)) return;
  const int level = sender->tag();
  if (level < 1 || level > 14) return;
  // Set even for a locked room, since the lock is tested only further down.
  Level_no = level;
  eng::Audio::instance().playSound("Tap.mp3");
  eng::PushButton* room = Room_Buttons[level];
  room->animate(eng::inOrder(eng::growTo(0.3f, 0.8f), eng::growTo(0.3f, 1.0f)));
  // The room stands in the scroll container; the burst goes on the layer.
  Burst_Point = worldToLocal(Scroll_View->content()->localToWorld(room->position()));
  partice();
  if (Is_Locked(level)) {
    AdmobHelper::hint_rewarded();
    return;
  }
  // IS_Leaving is set only when the overlay exists; if create() returns null, the rooms go on
  // answering.
  if (PlayArea_Enter_Loading* overlay = PlayArea_Enter_Loading::create()) {
    IS_Leaving = true;
    attach(overlay, 1000000);
  }
}

void Level_Screen::partice() {
  // Stopping comes first, or it would cut off the effect started next.
  eng::Audio::instance().stopAllSounds();
  shell::Play_Effect("Tap.mp3");
  eng::Emitter* burst = eng::Emitter::make(shell::Random_Burst().particles);
  Particle = burst;
  burst->setScale(shell::Fx(), shell::Fy());
  burst->place(Burst_Point);
  attach(burst, 100);
}

void Level_Screen::home_clicked(eng::Node*) {
  if (IS_Leaving || shell::Is_Leaving(this)) return;
  shell::Play_Effect("Tap.mp3");
  // Keeps onKeyUp() from starting a second departure.
  IS_KeyBack_Enabled = false;
  shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene, eng::Transition::clockSweep(1.0f));
}

void Level_Screen::MoreGame_clicked(eng::Node*) {
  shell::Play_Effect("Tap.mp3");
  AdmobHelper::moreGames();
}

// Takes whichever key is released. IS_Leaving is not tested here, because it is already true while
// the overlay runs and the key has to work then too.
void Level_Screen::onKeyUp(eng::Key, eng::InputEvent*) {
  if (!IS_KeyBack_Enabled || shell::Is_Leaving(this)) return;
  IS_KeyBack_Enabled = false;
  AdmobHelper::Hide_RectAngleBannerAd();
  // The entering overlay may be running: the map and the overlay leave together.
  bool leaving = false;
  // Leave_Once() gets a fresh false flag for the same reason; the member is set afterwards, so
  // that the rooms and the home button stop answering.
  shell::Leave_Once(this, leaving, &Main_Screen::createScene, eng::Transition::fade(0.3f));
  IS_Leaving = true;
}
