/*
 * Builds the language picker and handles its buttons. setUp() picks the landscape or portrait
 * layout from the window's shape and gives the backdrop, the close button and the language buttons
 * one shared callback, Button_TouchMethod(), which tells them apart by tag alone. A language tap
 * stores its number and then replaces the scene; closing merely moves the layer out of view.
 */
#include "shell/LanguageSelection.h"

#include <cstdio>

#include "app/Globals.h"
#include "shell/Main_Screen.h"
#include "shell/Shell_Common.h"

namespace {

// Design points of the language buttons, by tag: landscape, then portrait.
constexpr eng::Point kLandscape[11] = {{310, 620}, {510, 620}, {710, 620}, {310, 450},
                                       {510, 450}, {710, 450}, {310, 280}, {510, 280},
                                       {710, 280}, {310, 120}, {510, 120}};
constexpr eng::Point kPortrait[11] = {{180, 740}, {380, 740}, {580, 740}, {180, 570},
                                      {380, 570}, {580, 570}, {180, 400}, {380, 400},
                                      {580, 400}, {180, 235}, {380, 235}};

}  // namespace

LanguageSelection* LanguageSelection::create() {
  return shell::Create_Layer<LanguageSelection>();
}

bool LanguageSelection::setUp() {
  if (!eng::Pane::setUp()) return false;
  setPivot({0.5f, 1.0f});
  shell::Set_Dispatch(true);

  Window_Size = shell::Win_Size();
  const float w = Window_Size.width, h = Window_Size.height;
  // A square window counts as portrait. The design is 1024 x 768 or 768 x 1024, so a 1536 x 2048
  // window is portrait with both factors 2, and at() takes {180, 740} to {360, 1480}.
  const bool landscape = w > h;
  X_Factor = landscape ? w / 1024.0f : w / 768.0f;
  Y_Factor = landscape ? h / 768.0f : h / 1024.0f;
  auto at = [this](eng::Point p) { return eng::Point{p.x * X_Factor, p.y * Y_Factor}; };
  auto callback = [this](eng::Node* s) { Button_TouchMethod(s); };

  Backdrop_Item = eng::TapItem::make("Tidora_Black_BG.jpg", "Tidora_Black_BG.jpg", callback);
  Backdrop_Item->setScale(X_Factor, Y_Factor);
  Backdrop_Item->setTag(kBackdropTag);
  Backdrop_Menu = eng::TapMenu::make(Backdrop_Item);
  Backdrop_Menu->place(w / 2, h / 2);
  attach(Backdrop_Menu, 0);

  // The frame slides in from the left inside the backdrop, whose scale it takes.
  const eng::Extent backdrop = Backdrop_Item->extent();
  eng::Sprite* frame = eng::Sprite::make("popup.png");
  frame->place(backdrop.width / 2 - 500, backdrop.height / 2);
  Backdrop_Item->attach(frame);
  frame->animate(eng::glideTo(1.0f, {backdrop.width / 2, backdrop.height / 2}));

  Close_Item = eng::TapItem::make("Tidora_Setting_PopUp_Close.png",
                                  "Tidora_Setting_PopUp_Close.png", callback);
  Close_Item->setTag(kCloseTag);
  Close_Menu = eng::TapMenu::make(Close_Item);
  Close_Menu->setShown(false);
  const eng::Point close_at = landscape ? eng::Point{815, 725} : eng::Point{670, 860};
  if (landscape) {
    Close_Item->setScale((X_Factor + Y_Factor) / 2);
  } else {
    Close_Item->setScale((w / 1024 + h / 768) / 2);
    Close_Item->setPivot({0.5f, 1.0f});
    Close_Item->animate(
        eng::loopForever(eng::inOrder(eng::growTo(1.0f, 0.9f), eng::growTo(1.0f, 0.8f))));
  }
  // The hidden menu starts at the negative of its final x, glides in for 1 s, waits 1 s more and
  // only then shows, so the slide itself is not seen.
  Close_Menu->place(at({-close_at.x, close_at.y}));
  attach(Close_Menu, landscape ? 0 : 100);
  Close_Menu->animate(
      eng::inOrder(eng::glideTo(1.0f, at(close_at)), eng::pauseFor(1.0f), eng::reveal()));

  const float big = landscape ? 0.6f : 0.7f, small = landscape ? 0.5f : 0.6f;
  for (int i = 0; i <= 10; ++i) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "Language_%d.png", i + 1);
    eng::TapItem* item = eng::TapItem::make(picture, picture, callback);
    // Tags run from 0, pictures and stored numbers from 1: tag 0 shows Language_1.png and stores
    // 1.
    item->setTag(i);
    item->setScale(big * (X_Factor + Y_Factor) / 2);
    item->setShown(false);
    item->animate(eng::inOrder(eng::pauseFor(1.0f), eng::reveal()));
    item->animate(eng::loopForever(eng::inOrder(eng::growTo(1.0f, big), eng::growTo(1.0f, small))));
    Language_Items[i] = item;
    Language_Menus[i] = eng::TapMenu::make(item);
    attach(Language_Menus[i], 0);
  }
  for (int i = 0; i <= 10; ++i) {
    Language_Menus[i]->place(at(landscape ? kLandscape[i] : kPortrait[i]));
  }
  return true;
}

bool LanguageSelection::onDown(eng::Finger* touch, eng::InputEvent*) {
  (void)worldToLocal(touch->point());
  return true;
}

// The backdrop's tag, 1000, matches neither branch, so a tap on it does nothing.
void LanguageSelection::Button_TouchMethod(eng::Node* sender) {
  if (sender == nullptr) return;
  const int tag = sender->tag();
  if (tag == kCloseTag) {
    eng::Audio::instance().playSound("click.mp3");
    // The layer is moved, not detached, so it and its buttons live on.
    place(shell::Far_Away);
  } else if (tag >= 0 && tag <= 10) {
    // Tested before the store, so that a second tap during the change of scene cannot overwrite
    // the chosen language.
    if (IS_Leaving || shell::Is_Leaving(this)) return;
    eng::Settings& store = eng::Settings::instance();
    // Gives 1 to 11, the range Language_Title_Number() accepts.
    store.storeInt(keys::set_language, tag + 1);
    store.flush();
    shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene, eng::Transition::none());
  }
}
