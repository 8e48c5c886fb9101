// The title screen: characters, the language title, the spinning play sprite (to the level
// map), the settings panel, the language and privacy buttons and the social icon.
#pragma once

#include "eng/engine.h"

class Baby_setting_panel;

// The title screen's settings panel, written at its set-up.
extern Baby_setting_panel* Mainscreen_setting;

class Main_Screen : public eng::Pane {
 public:
  static eng::Scene* createScene();
  std::string className() const override { return "Main_Screen"; }

  bool setUp() override;
  bool onDown(eng::Finger* touch, eng::InputEvent* event) override;
  void onMove(eng::Finger* touch, eng::InputEvent* event) override {}
  void onUp(eng::Finger* touch, eng::InputEvent* event) override {}
  void onKeyUp(eng::Key code, eng::InputEvent* event) override;

  void MultiLang_clicked(eng::Node* sender);
  void PrivacyPolicy_clicked(eng::Node* sender);
  void view_complete_SettingOPEN(float dt);
  void set_keypad_enable(float dt);
  void set_touch_enable();
  void delay_5_second(float dt);
  void getscale_method(float dt);
  void view_scale(float dt);

  // Builds the stored language's title picture (none when it cannot be made).
  void IS_LANG_CHANGED();

  eng::Extent Window_Size;
  eng::Sprite* Background = nullptr;
  eng::Sprite* Left_Filler = nullptr;
  eng::Sprite* Right_Filler = nullptr;
  eng::Sprite* First_Character = nullptr;
  eng::Sprite* Second_Character = nullptr;
  eng::Sprite* Language_Title = nullptr;
  eng::Sprite* Play_Sprite = nullptr;
  eng::TapItem* Language_Button = nullptr;
  eng::TapMenu* Language_Menu = nullptr;
  eng::TapItem* Privacy_Button = nullptr;
  eng::TapMenu* Privacy_Menu = nullptr;
  eng::Sprite* Finger_Sprite = nullptr;
  eng::Sprite* Social_Icon = nullptr;
  bool IS_Leaving = false;
};

// The privacy-policy page.
inline constexpr const char* Privacy_Policy_Link = "https://tidora.example/privacy";
