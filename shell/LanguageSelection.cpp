#include "shell/LanguageSelection.h"

#include <cstdio>

#include "app/Globals.h"
#include "shell/Main_Screen.h"
#include "shell/Shell_Common.h"

namespace {

// Design points of the language buttons, by tag: landscape, then portrait.
constexpr eng::Vec2 kLandscape[11] = {{310, 620}, {510, 620}, {710, 620}, {310, 450},
                                      {510, 450}, {710, 450}, {310, 280}, {510, 280},
                                      {710, 280}, {310, 120}, {510, 120}};
constexpr eng::Vec2 kPortrait[11] = {{180, 740}, {380, 740}, {580, 740}, {180, 570},
                                     {380, 570}, {580, 570}, {180, 400}, {380, 400},
                                     {580, 400}, {180, 235}, {380, 235}};

}  // namespace

LanguageSelection* LanguageSelection::create() {
  return shell::Create_Layer<LanguageSelection>();
}

bool LanguageSelection::init() {
  if (!eng::Layer::init()) return false;
  setAnchorPoint({0.5f, 1.0f});
  shell::Set_Dispatch(true);

  Window_Size = shell::Win_Size();
  const float W = Window_Size.width, H = Window_Size.height;
  const bool landscape = W > H;
  X_Factor = landscape ? W / 1024.0f : W / 768.0f;
  Y_Factor = landscape ? H / 768.0f : H / 1024.0f;
  auto at = [this](eng::Vec2 p) { return eng::Vec2{p.x * X_Factor, p.y * Y_Factor}; };
  auto callback = [this](eng::Node* s) { Button_TouchMethod(s); };

  Backdrop_Item =
      eng::MenuItemImage::create("Tidora_Black_BG.jpg", "Tidora_Black_BG.jpg", callback);
  Backdrop_Item->setScale(X_Factor, Y_Factor);
  Backdrop_Item->setTag(kBackdropTag);
  Backdrop_Menu = eng::Menu::create(Backdrop_Item);
  Backdrop_Menu->setPosition(W / 2, H / 2);
  addChild(Backdrop_Menu, 0);

  // The frame slides in from the left inside the backdrop, whose scale it takes.
  const eng::Size backdrop = Backdrop_Item->getContentSize();
  eng::Sprite* frame = eng::Sprite::create("popup.png");
  frame->setPosition(backdrop.width / 2 - 500, backdrop.height / 2);
  Backdrop_Item->addChild(frame);
  frame->runAction(eng::MoveTo(1.0f, {backdrop.width / 2, backdrop.height / 2}));

  Close_Item = eng::MenuItemImage::create("Tidora_Setting_PopUp_Close.png",
                                          "Tidora_Setting_PopUp_Close.png", callback);
  Close_Item->setTag(kCloseTag);
  Close_Menu = eng::Menu::create(Close_Item);
  Close_Menu->setVisible(false);
  const eng::Vec2 close_at = landscape ? eng::Vec2{815, 725} : eng::Vec2{670, 860};
  if (landscape) {
    Close_Item->setScale((X_Factor + Y_Factor) / 2);
  } else {
    Close_Item->setScale((W / 1024 + H / 768) / 2);
    Close_Item->setAnchorPoint({0.5f, 1.0f});
    Close_Item->runAction(
        eng::RepeatForever(eng::Seq(eng::ScaleTo(1.0f, 0.9f), eng::ScaleTo(1.0f, 0.8f))));
  }
  Close_Menu->setPosition(at({-close_at.x, close_at.y}));
  addChild(Close_Menu, landscape ? 0 : 100);
  Close_Menu->runAction(
      eng::Seq(eng::MoveTo(1.0f, at(close_at)), eng::DelayTime(1.0f), eng::Show()));

  const float big = landscape ? 0.6f : 0.7f, small = landscape ? 0.5f : 0.6f;
  for (int i = 0; i <= 10; ++i) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "Language_%d.png", i + 1);
    eng::MenuItemImage* item = eng::MenuItemImage::create(picture, picture, callback);
    item->setTag(i);
    item->setScale(big * (X_Factor + Y_Factor) / 2);
    item->setVisible(false);
    item->runAction(eng::Seq(eng::DelayTime(1.0f), eng::Show()));
    item->runAction(
        eng::RepeatForever(eng::Seq(eng::ScaleTo(1.0f, big), eng::ScaleTo(1.0f, small))));
    Language_Items[i] = item;
    Language_Menus[i] = eng::Menu::create(item);
    addChild(Language_Menus[i], 0);
  }
  for (int i = 0; i <= 10; ++i) {
    Language_Menus[i]->setPosition(at(landscape ? kLandscape[i] : kPortrait[i]));
  }
  return true;
}

bool LanguageSelection::onTouchBegan(eng::Touch* touch, eng::Event*) {
  (void)convertToNodeSpace(touch->getLocation());
  return true;
}

void LanguageSelection::Button_TouchMethod(eng::Node* sender) {
  if (sender == nullptr) return;
  const int tag = sender->getTag();
  if (tag == kCloseTag) {
    eng::Audio::instance().playEffect("click.mp3");
    setPosition(shell::Far_Away);
  } else if (tag >= 0 && tag <= 10) {
    if (IS_Leaving || shell::Is_Leaving(this)) return;
    eng::Settings& store = eng::Settings::instance();
    store.setIntegerForKey(keys::set_language, tag + 1);
    store.flush();
    shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene, eng::Transition::none());
  }
}
