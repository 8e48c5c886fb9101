/*
 * Builds the title screen, keeps input off while it settles, then turns touches and keys into a
 * scene change, a popup, a link or the host's exit dialog. Set-up stores the settings panel in the
 * global Mainscreen_setting and opens it through its click handler. Timers started there switch
 * input on and run the scale chain: wait for the host's scale, then squeeze the layer until done.
 * The play sprite and the social icon are plain sprites hit-tested in onDown, while the language
 * and privacy buttons are menu items with callbacks of their own.
 */
#include "shell/Main_Screen.h"

#include <cstdio>
#include <vector>

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/Baby_setting_panel.h"
#include "shell/LanguageSelection.h"
#include "shell/Language_Title.h"
#include "shell/Level_Screen.h"
#include "shell/Shell_Common.h"
#include "shell/SocialMedia.h"

Baby_setting_panel* Mainscreen_setting = nullptr;

namespace {

// The social icon's 52 frames, by picture number.
std::vector<std::string> Social_Icon_Frames() {
  std::vector<int> numbers;
  // Both ends are included, and a start above the end counts down: run(5, 2) adds 5, 4, 3, 2.
  auto run = [&numbers](int from, int to) {
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1) {
      numbers.push_back(n);
    }
  };
  // 16 rising, 7 held on picture 16, 9 falling, then 6 + 4 twice: 16 + 7 + 9 + 20 = 52 frames, or
  // 7.8 s a loop at 0.15 s each.
  run(1, 16);
  for (int i = 0; i < 7; ++i) numbers.push_back(16);
  run(15, 7);
  run(1, 6);
  run(5, 2);
  run(1, 6);
  run(5, 2);
  std::vector<std::string> frames;
  for (int n : numbers) {
    char name[32];
    std::snprintf(name, sizeof name, "Social_Media_%d.png", n);
    frames.emplace_back(name);
  }
  return frames;
}

}  // namespace

eng::Scene* Main_Screen::createScene() {
  return shell::Scene_Of<Main_Screen>();
}

bool Main_Screen::setUp() {
  if (!eng::Pane::setUp()) return false;
  setPivot({0.5f, 1.0f});
  Window_Size = shell::Win_Size();
  const float w = Window_Size.width, h = Window_Size.height, m = shell::Mean_Scale();

  Mainscreen_setting = Baby_setting_panel::create();
  if (Mainscreen_setting != nullptr) {
    Mainscreen_setting->place(shell::Design(-40, 620));
    attach(Mainscreen_setting, 100);
    // Acts as a press of the settings button: it flips panel_open, fans the buttons out and locks
    // the panel for 1 s.
    Mainscreen_setting->panel_clicked(Mainscreen_setting->setting_button);
  }

  Background = eng::Sprite::make("Tidora_MainScreen_Bg.jpg");
  Background->place(shell::Design(512, 384));
  attach(Background, 1);
  // Mirrored copies of the background fill the sides of a wide window. Each is pinned by its inner
  // edge 512 from the centre, where a 1024-wide picture ends, so the two sides of the seam match.
  Left_Filler = eng::Sprite::make("Tidora_MainScreen_Bg.jpg");
  Left_Filler->place(Background->x() - 512, h / 2);
  Left_Filler->setMirrored(true);
  Left_Filler->setPivot({1.0f, 0.5f});
  attach(Left_Filler, 0);
  Right_Filler = eng::Sprite::make("Tidora_MainScreen_Bg.jpg");
  Right_Filler->place(Background->x() + 512, h / 2);
  Right_Filler->setMirrored(true);
  Right_Filler->setPivot({0.0f, 0.5f});
  attach(Right_Filler, 0);

  First_Character = eng::Sprite::make("Tidora_char.png");
  First_Character->place(shell::Design(239, 376));
  First_Character->setScale(0.8f);
  attach(First_Character, 1);
  Second_Character = eng::Sprite::make("Tidora_char_2.png");
  Second_Character->place(shell::Design(865, 376));
  Second_Character->setScale(0.8f);
  attach(Second_Character, 1);

  IS_LANG_CHANGED();

  Play_Sprite = eng::Sprite::make("Tidora_Setting_Play_Button.png");
  Play_Sprite->place(shell::Design(543, 384));
  attach(Play_Sprite, 100);
  Play_Sprite->animate(eng::loopForever(eng::turnBy(4.0f, 360.0f)));

  tickOnce(&Main_Screen::view_complete_SettingOPEN, 0.5f);

  Language_Button = eng::TapItem::make("Multi_Button.png", "Multi_Button.png",
                                       [this](eng::Node* s) { MultiLang_clicked(s); });
  Language_Button->setScale(m);
  Language_Menu = eng::TapMenu::make(Language_Button);
  Language_Menu->place(w - 80, 400 * h / 768);
  attach(Language_Menu, 500);

  Privacy_Button = eng::TapItem::make("Privacy_Policy.png", "Privacy_Policy.png",
                                      [this](eng::Node* s) { PrivacyPolicy_clicked(s); });
  Privacy_Button->setScale(0.6f * m);
  Privacy_Menu = eng::TapMenu::make(Privacy_Button);
  Privacy_Menu->place(w - 80, 250 * h / 768);
  attach(Privacy_Menu, 500);

  shell::Bind_Touches(this);
  // Input goes off here and again at 0.5 s in view_complete_SettingOPEN. It comes back at about 1
  // s through set_keypad_enable; the calls at about 2 s and 3 s then find it already on.
  shell::Set_Dispatch(false);
  animate(eng::inOrder(eng::pauseFor(3.0f), eng::callBack([this] { set_touch_enable(); })));

  // Kept hidden, it serves as a hit box: onDown moves it to the touch, so play also answers a near
  // miss.
  Finger_Sprite = eng::Sprite::make("Image_Moving.png");
  Finger_Sprite->place(845.452698f * w / 1024, 688.499329f * h / 768);
  Finger_Sprite->setScale(shell::Fx(), shell::Fy());
  Finger_Sprite->setShown(false);
  attach(Finger_Sprite, 0);

  Social_Icon = eng::Sprite::make("Social_Media_1.png");
  Social_Icon->place(shell::Design(250, 270));
  Social_Icon->setScale(shell::Fx(), shell::Fy());
  attach(Social_Icon, 500);
  Social_Icon->animate(
      eng::loopForever(eng::flipThrough(eng::Flipbook::make(Social_Icon_Frames(), 0.15f))));

  tickOnce(&Main_Screen::set_keypad_enable, 1.0f);
  shell::Add_Idle_Key_Listener(this);
  AdmobHelper::Hide_RectAngleBannerAd();
  tickOnce(&Main_Screen::delay_5_second, 0.0f);
  AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Main_Screen");
  return true;
}

void Main_Screen::IS_LANG_CHANGED() {
  // A missing picture gives the engine's placeholder, so the title is never absent there;
  // the check keeps a failed creation from reaching the screen.
  Language_Title = eng::Sprite::make(Language_Title_Picture());
  if (Language_Title == nullptr) return;
  Language_Title->place(shell::Design(555, 650));
  Language_Title->setScale(0.8f * shell::Fx(), 0.8f * shell::Fy());
  attach(Language_Title, 10);
  Language_Title->animate(shell::Title_Wobble());
}

void Main_Screen::view_complete_SettingOPEN(float) {
  shell::Set_Dispatch(false);
  if (Language_Title != nullptr) Language_Title->animate(eng::turnBy(1.0f, 360.0f));
  animate(eng::inOrder(eng::pauseFor(1.5f), eng::callBack([this] { set_touch_enable(); })));
  // panel_clicked is a toggle, so calling it on an open panel would fold it; this opens the panel
  // only if the call at set-up did not.
  if (Mainscreen_setting != nullptr && !Mainscreen_setting->panel_open) {
    Mainscreen_setting->panel_clicked(Mainscreen_setting->setting_button);
  }
}

void Main_Screen::set_keypad_enable(float) {
  listenForBackKey(true);
  listenForKeys(true);
  shell::Set_Dispatch(true);
}

void Main_Screen::set_touch_enable() {
  shell::Set_Dispatch(true);
}

void Main_Screen::delay_5_second(float) {
  tickEvery(&Main_Screen::getscale_method);
}

// The squeeze must not start before the host has given its scale, so this polls until then and
// hands over to view_scale.
void Main_Screen::getscale_method(float) {
  if (!shell::Host_Scale_Known()) return;
  stopTicking(&Main_Screen::getscale_method);
  tickEvery(&Main_Screen::view_scale);
}

void Main_Screen::view_scale(float) {
  if (shell::Squeeze_Layer(this, 1.0f)) stopTicking(&Main_Screen::view_scale);
}

bool Main_Screen::onDown(eng::Finger* touch, eng::InputEvent*) {
  // Into the layer's own space, so that a squeezed screen is hit where it is drawn.
  eng::Point p = worldToLocal(touch->point());
  Finger_Sprite->place(p);
  eng::Box play = Play_Sprite->bounds();
  if (play.contains(p) || Finger_Sprite->bounds().overlaps(play)) {
    // Checked before the sound, so tapping play again during the 1 s sweep stays silent.
    if (IS_Leaving || shell::Is_Leaving(this)) return true;
    shell::Play_Effect("Tap.mp3");
    shell::Leave_Once(this, IS_Leaving, &Level_Screen::createScene,
                      eng::Transition::clockSweep(1.0f));
  } else if (Social_Icon->bounds().contains(p)) {
    shell::Play_Effect("Tap.mp3");
    if (SocialMedia* popup = SocialMedia::create()) attach(popup, 10000);
  }
  return true;
}

void Main_Screen::MultiLang_clicked(eng::Node*) {
  eng::Audio::instance().playSound("Tap.mp3");
  if (LanguageSelection* popup = LanguageSelection::create()) attach(popup, 5000);
}

void Main_Screen::PrivacyPolicy_clicked(eng::Node*) {
  shell::Play_Effect("Tap.mp3");
  eng::Platform::instance().openLink(Privacy_Policy_Link);
}

// Asks the host for its exit dialog and leaves the scene alone; other keys do nothing. Key
// listening is first turned on in set_keypad_enable, 1 s after set-up.
void Main_Screen::onKeyUp(eng::Key code, eng::InputEvent*) {
  if (code == eng::Key::Back) AdmobHelper::exitDialog();
}
