#include "shell/Level_Screen.h"

#include <cstdio>

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/Main_Screen.h"
#include "shell/PlayArea_Enter_Loading.h"
#include "shell/Shell_Common.h"

namespace {

constexpr eng::Vec2 kRooms[15] = {
    {0, 0},      {240, 280},  {804, 285},  {220, 580},  {520, 570},
    {810, 580},  {220, 890},  {530, 870},  {824, 890},  {200, 1190},
    {530, 1190}, {834, 1200}, {190, 1530}, {530, 1510}, {844, 1530},
};

const char* const kLockKeys[3] = {keys::Lock_Level_12_open, keys::Lock_Level_13_open,
                                  keys::Lock_Level_14_open};

bool Is_Locked(int level) {
  if (level < 12 || level > 14) return false;
  return !eng::Settings::instance().getBoolForKey(kLockKeys[level - 12]);
}

}  // namespace

eng::Vec2 Level_Screen::Room_Position(int level) {
  return level >= 1 && level <= 14 ? kRooms[level] : eng::Vec2{};
}

eng::Scene* Level_Screen::createScene() {
  return shell::Create_Scene_With<Level_Screen>();
}

bool Level_Screen::init() {
  if (!eng::Layer::init()) return false;
  IS_KeyBack_Enabled = true;
  setAnchorPoint({0.5f, 1.0f});
  Window_Size = shell::Win_Size();
  const float W = Window_Size.width, fx = shell::Fx(), fy = shell::Fy(), m = shell::Mean_Scale();
  AdmobHelper::Hide_RectAngleBannerAd();

  eng::Sprite* background = eng::Sprite::create("Tidora_dog_bg.jpg");
  background->setPosition(shell::Design(512, 384));
  background->setScale(fx, fy);
  addChild(background, 0);
  eng::Sprite* shade = eng::Sprite::create("Tidora_Black_BG.jpg");
  shade->setPosition(shell::Design(512, 384));
  shade->setScale(fx, fy);
  shade->setOpacity(150);
  addChild(shade, 0);

  Scroll_View = eng::ScrollView::create();
  Scroll_View->setPosition(0, 0);
  Scroll_View->setBounceEnabled(false);
  addChild(Scroll_View, 0);

  eng::Sprite* sizing = eng::Sprite::create("Tidora_Home.png");
  sizing->setScale(1.0f, 1.65f);
  sizing->setVisible(false);
  sizing->setPosition(W / 2, sizing->getContentSize().height / 2);
  Scroll_View->addScrolledChild(sizing);
  const eng::Rect box = sizing->getBoundingBox();
  Scroll_View->setInnerContainerSize(box.size);
  Scroll_View->setContentSize(sizing->getContentSize());

  runAction(eng::Seq(eng::DelayTime(1.0f),
                     eng::CallFunc([this] { Scroll_View->scrollToBottom(3.0f, true); })));

  eng::Sprite* house = eng::Sprite::create("Tidora_Home.png");
  house->setScale(fx, fy);
  house->setPosition(W / 2, house->getContentSize().height / 2);
  Scroll_View->addScrolledChild(house);

  for (int level = 1; level <= 14; ++level) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "Tidora_level_%d.png", level);
    eng::Button* room = eng::Button::create(picture, picture);
    room->setScale(0.75f, 1.05f);
    room->setOpacity(0);
    room->setTag(level);
    room->addTouchEventListener(
        [this](eng::Node* sender, eng::Button::TouchEventType type) { SideItemUse(sender, type); });
    Scroll_View->addScrolledChild(room, 200);
    room->setPosition(shell::Design(kRooms[level].x, kRooms[level].y));
    Room_Buttons[level] = room;
  }
  for (int i = 0; i < 3; ++i) {
    Room_Locks[i] = eng::Sprite::create("lock.png");
    Room_Locks[i]->setScale(2.0f);
    Scroll_View->addScrolledChild(Room_Locks[i], 300, i + 1);
    Room_Locks[i]->setPosition(Room_Buttons[12 + i]->getPosition());
  }

  Home_Button = eng::MenuItemImage::create("Tidora_Setting_Previous-Button.png",
                                           "Tidora_Setting_Previous-Button.png",
                                           [this](eng::Node* s) { home_clicked(s); });
  Home_Button->setScale(m);
  Home_Menu = eng::Menu::create(Home_Button);
  Home_Menu->setPosition(71.72554f, 715.455078f);
  addChild(Home_Menu, 500);

  shell::Bind_Touches(this);
  setKeypadEnabled(false);
  setKeyboardEnabled(false);
  runAction(eng::Seq(eng::DelayTime(2.0f), eng::CallFunc([this] {
                       setKeypadEnabled(true);
                       setKeyboardEnabled(true);
                       shell::Add_Idle_Key_Listener(this);
                     })));

  More_Button = eng::MenuItemImage::create("Tidora_Setting_More.png", "Tidora_Setting_More.png",
                                           [this](eng::Node* s) { MoreGame_clicked(s); });
  More_Button->setScale(m);
  More_Menu = eng::Menu::create(More_Button);
  More_Menu->setPosition(944.676208f, 709.200439f);
  addChild(More_Menu, 100);

  schedule(&Level_Screen::lockopen);
  AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Level_Screen");
  return true;
}

void Level_Screen::onExit() {
  eng::Layer::onExit();
  eng::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Level_Screen::onTouchBegan(eng::Touch* touch, eng::Event*) {
  (void)convertToNodeSpace(touch->getLocation());
  return true;
}

void Level_Screen::lockopen(float) {
  for (int i = 0; i < 3; ++i) {
    if (Room_Locks[i] != nullptr && eng::Settings::instance().getBoolForKey(kLockKeys[i])) {
      Room_Locks[i]->setVisible(false);
      Room_Locks[i]->setPosition(15000, 15000);
    }
  }
}

void Level_Screen::SideItemUse(eng::Node* sender, eng::Button::TouchEventType type) {
  if (type != eng::Button::TouchEventType::ENDED || sender == nullptr) return;
  // Once the map leaves (or the entering overlay runs) a room answers no more.
  if (IS_Leaving || shell::Is_Leaving(this)) return;
  const int level = sender->getTag();
  if (level < 1 || level > 14) return;
  Level_no = level;
  eng::Audio::instance().playEffect("Tap.mp3");
  eng::Button* room = Room_Buttons[level];
  room->runAction(eng::Seq(eng::ScaleTo(0.3f, 0.8f), eng::ScaleTo(0.3f, 1.0f)));
  // The room stands in the scroll container; the burst goes on the layer.
  Burst_Point = convertToNodeSpace(
      Scroll_View->getInnerContainer()->convertToWorldSpace(room->getPosition()));
  partice();
  if (Is_Locked(level)) {
    AdmobHelper::hint_rewarded();
    return;
  }
  if (PlayArea_Enter_Loading* overlay = PlayArea_Enter_Loading::create()) {
    IS_Leaving = true;
    addChild(overlay, 1000000);
  }
}

void Level_Screen::partice() {
  eng::Audio::instance().stopAllEffects();
  shell::Play_Effect("Tap.mp3");
  Particle = eng::ParticleSystemQuad::create(shell::Random_Burst().particles);
  Particle->setScale(shell::Fx(), shell::Fy());
  Particle->setPosition(Burst_Point);
  addChild(Particle, 100);
}

void Level_Screen::home_clicked(eng::Node*) {
  if (IS_Leaving || shell::Is_Leaving(this)) return;
  shell::Play_Effect("Tap.mp3");
  IS_KeyBack_Enabled = false;
  shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene, eng::Transition::radialCW(1.0f));
}

void Level_Screen::MoreGame_clicked(eng::Node*) {
  shell::Play_Effect("Tap.mp3");
  AdmobHelper::moreGames();
}

void Level_Screen::onKeyReleased(eng::KeyCode, eng::Event*) {
  if (!IS_KeyBack_Enabled || shell::Is_Leaving(this)) return;
  IS_KeyBack_Enabled = false;
  AdmobHelper::Hide_RectAngleBannerAd();
  // The entering overlay may be running: the map and the overlay leave together.
  bool leaving = false;
  shell::Leave_Once(this, leaving, &Main_Screen::createScene, eng::Transition::fade(0.3f));
  IS_Leaving = true;
}
