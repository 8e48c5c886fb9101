/*
 * Builds a popup of four link buttons, a frame, a backdrop and a close button, all hung on one
 * transparent container. A tapped button's tag picks the page to open, and the same tags index the
 * button array. A timer started during the build picks a random button every 2 s and gives it an
 * endless wobble. Closing only moves the layer far away, so the buttons and the timer are not torn
 * down by it.
 */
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
  // The range check comes before the array access, so a stray tag gives null and opens nothing.
  return tag >= 1 && tag <= 4 ? kLinks[tag] : nullptr;
}

bool SocialMedia::setUp() {
  if (!eng::Pane::setUp()) return false;
  setPivot({0.5f, 1.0f});
  // Must come before the build below, which centres the container from Window_Size.
  Window_Size = shell::Win_Size();
  CAll_Layer_Social_Media();

  auto touches = eng::FingerListener::make();
  // The popup's own touch hooks do nothing, so the listener does not consume the finger.
  touches->setConsuming(false);
  touches->onDown = [this](eng::Finger* t, eng::InputEvent* e) { return onDown(t, e); };
  touches->onMove = [this](eng::Finger* t, eng::InputEvent* e) { onMove(t, e); };
  touches->onUp = [this](eng::Finger* t, eng::InputEvent* e) { onUp(t, e); };
  eng::Runtime::instance()->input()->listen(std::move(touches), this);

  listenForBackKey(true);
  listenForKeys(true);
  shell::Add_Idle_Key_Listener(this);
  return true;
}

void SocialMedia::CAll_Layer_Social_Media() {
  const float w = Window_Size.width, h = Window_Size.height;
  Container = eng::ColourPane::make({0, 0, 0, 0}, w, h);
  Container->place(w / 2, h / 2 + 10);
  attach(Container, 10000);

  // Positions are relative to Container, so moving it shifts the whole popup. All menus share z
  // 500, which leaves their order to the order of these calls: backdrop first, close button last.
  auto add_menu = [this](eng::TapItem* item, eng::Point at) {
    eng::TapMenu* menu = eng::TapMenu::make(item);
    menu->place(at);
    Container->attach(menu, 500);
    return menu;
  };
  auto idle = [this](eng::Node* s) { Social_Media_BG_clicked(s); };

  Backdrop_Item = eng::TapItem::make("Tidora_Black_BG.jpg", "Tidora_Black_BG.jpg", idle);
  Backdrop_Item->setScale(5.0f);
  Backdrop_Menu = add_menu(Backdrop_Item, {0, 0});

  Frame_Item =
      eng::TapItem::make("Social_Media_Button_PopUp.png", "Social_Media_Button_PopUp.png", idle);
  Frame_Menu = add_menu(Frame_Item, {0, 20});

  const eng::Point link_at[5] = {{0, 0}, {-100, 0}, {100, 100}, {100, 0}, {100, -100}};
  // Slot 0 stays null in both arrays; code that picks a button has to start at 1.
  for (int tag = 1; tag <= 4; ++tag) {
    char picture[40];
    std::snprintf(picture, sizeof picture, "Social_Media_Button_%d.png", tag);
    Link_Items[tag] = eng::TapItem::make(picture, picture,
                                         [this](eng::Node* s) { Social_Media_Button_clicked(s); });
    Link_Items[tag]->setTag(tag);
    Link_Menus[tag] = add_menu(Link_Items[tag], link_at[tag]);
  }

  Close_Item =
      eng::TapItem::make("Tidora_Setting_PopUp_Close.png", "Tidora_Setting_PopUp_Close.png",
                         [this](eng::Node* s) { Social_Media_Close_clicked(s); });
  Close_Item->setScale(0.5f);
  Close_Menu = add_menu(Close_Item, {200, 180});

  tickEvery(&SocialMedia::Social_Media_anim, 2.0f);
}

void SocialMedia::Social_Media_Button_clicked(eng::Node* sender) {
  if (sender == nullptr) return;
  if (const char* link = Link_For(sender->tag())) eng::Platform::instance().openLink(link);
}

void SocialMedia::Social_Media_Close_clicked(eng::Node*) {
  place(shell::Far_Away);
}

void SocialMedia::Social_Media_anim(float) {
  // Masking gives 0 to 3 and adding 1 skips the null slot: a random 6 gives 2, so button 3.
  eng::TapItem* button = Link_Items[(eng::random32() & 3) + 1];
  if (button->scale() != 1.0f || button->scaleY() != 1.0f || button->angle() != 0.0f) {
    return;  // in the middle of a wobble
  }
  // A button resting between wobbles passes the check above with its loop still running; without
  // this stop a second loop would pile onto the first.
  button->stopActions();
  button->setAngle(0.0f);
  button->setScale(1.0f);
  const float rest = static_cast<float>(eng::random32() % 3 + 1);
  // The two turns cancel out and the scale returns to 1, so each cycle ends in the rest pose the
  // check above looks for. With a rest of 1 s a cycle takes 1 + 0.5 + 0.2 + 0.5 + 0.2 = 2.4 s.
  button->animate(eng::loopForever(eng::inOrder(eng::pauseFor(rest), eng::turnBy(0.5f, -45.0f),
                                                eng::growTo(0.2f, 0.5f), eng::turnBy(0.5f, 45.0f),
                                                eng::growTo(0.2f, 1.0f))));
}
