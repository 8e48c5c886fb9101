#include "shell/SocialMedia.h"

#include <cstdio>

#include "shell/Shell_Common.h"

SocialMedia* SocialMedia::create() {
  return shell::Create_Layer<SocialMedia>();
}

const char* SocialMedia::Link_For(int tag) {
  static const char* const kLinks[5] = {
      nullptr,
      "https://tidora.example/videos",
      "https://tidora.example/channel",
      "https://tidora.example/community",
      "https://tidora.example/photos",
  };
  return tag >= 1 && tag <= 4 ? kLinks[tag] : nullptr;
}

bool SocialMedia::init() {
  if (!eng::Layer::init()) return false;
  setAnchorPoint({0.5f, 1.0f});
  Window_Size = shell::Win_Size();
  CAll_Layer_Social_Media();

  auto touches = eng::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      std::move(touches), this);

  setKeypadEnabled(true);
  setKeyboardEnabled(true);
  shell::Add_Idle_Key_Listener(this);
  return true;
}

void SocialMedia::CAll_Layer_Social_Media() {
  const float W = Window_Size.width, H = Window_Size.height;
  Container = eng::LayerColor::create({0, 0, 0, 0}, W, H);
  Container->setPosition(W / 2, H / 2 + 10);
  addChild(Container, 10000);

  auto add_menu = [this](eng::MenuItemImage* item, eng::Vec2 at) {
    eng::Menu* menu = eng::Menu::create(item);
    menu->setPosition(at);
    Container->addChild(menu, 500);
    return menu;
  };
  auto idle = [this](eng::Node* s) { Social_Media_BG_clicked(s); };

  Backdrop_Item = eng::MenuItemImage::create("Tidora_Black_BG.jpg", "Tidora_Black_BG.jpg", idle);
  Backdrop_Item->setScale(5.0f);
  Backdrop_Menu = add_menu(Backdrop_Item, {0, 0});

  Frame_Item = eng::MenuItemImage::create("Social_Media_Button_PopUp.png",
                                          "Social_Media_Button_PopUp.png", idle);
  Frame_Menu = add_menu(Frame_Item, {0, 20});

  const eng::Vec2 link_at[5] = {{0, 0}, {-100, 0}, {100, 100}, {100, 0}, {100, -100}};
  for (int tag = 1; tag <= 4; ++tag) {
    char picture[40];
    std::snprintf(picture, sizeof picture, "Social_Media_Button_%d.png", tag);
    Link_Items[tag] = eng::MenuItemImage::create(
        picture, picture, [this](eng::Node* s) { Social_Media_Button_clicked(s); });
    Link_Items[tag]->setTag(tag);
    Link_Menus[tag] = add_menu(Link_Items[tag], link_at[tag]);
  }

  Close_Item =
      eng::MenuItemImage::create("Tidora_Setting_PopUp_Close.png", "Tidora_Setting_PopUp_Close.png",
                                 [this](eng::Node* s) { Social_Media_Close_clicked(s); });
  Close_Item->setScale(0.5f);
  Close_Menu = add_menu(Close_Item, {200, 180});

  schedule(&SocialMedia::Social_Media_anim, 2.0f);
}

void SocialMedia::Social_Media_Button_clicked(eng::Node* sender) {
  if (sender == nullptr) return;
  if (const char* link = Link_For(sender->getTag())) eng::Platform::instance().openURL(link);
}

void SocialMedia::Social_Media_Close_clicked(eng::Node*) {
  setPosition(shell::Far_Away);
}

void SocialMedia::Social_Media_anim(float) {
  eng::MenuItemImage* button = Link_Items[(eng::random32() & 3) + 1];
  if (button->getScale() != 1.0f || button->getScaleY() != 1.0f || button->getRotation() != 0.0f) {
    return;  // in the middle of a wobble
  }
  button->stopAllActions();
  button->setRotation(0.0f);
  button->setScale(1.0f);
  const float rest = static_cast<float>(eng::random32() % 3 + 1);
  button->runAction(eng::RepeatForever(
      eng::Seq(eng::DelayTime(rest), eng::RotateBy(0.5f, -45.0f), eng::ScaleTo(0.2f, 0.5f),
               eng::RotateBy(0.5f, 45.0f), eng::ScaleTo(0.2f, 1.0f))));
}
