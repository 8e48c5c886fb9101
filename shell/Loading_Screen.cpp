#include "shell/Loading_Screen.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/Main_Screen.h"
#include "shell/Shell_Common.h"

eng::Scene* Loading_Screen::createScene() {
  return shell::Create_Scene_With<Loading_Screen>();
}

Loading_Screen* Loading_Screen::create() {
  return shell::Create_Layer<Loading_Screen>();
}

bool Loading_Screen::init() {
  if (!eng::Layer::init()) return false;
  setAnchorPoint({0.5f, 1.0f});
  shell::Set_Dispatch(true);
  Window_Size = shell::Win_Size();

  Background = eng::Sprite::create("Tidora_MainScreen_Bg.jpg");
  Background->setPosition(shell::Design(512, 384));
  addChild(Background, 0);

  Language_Title = eng::Sprite::create(Language_Title_Picture());
  Language_Title->setPosition(shell::Design(512, 534));
  Language_Title->setScale(shell::Fx(), shell::Fy());
  addChild(Language_Title, 0);
  Language_Title->runAction(shell::Title_Wobble());

  Bar = Add_Loading_Bar(this, {300, 230}, {790, 230}, eng::Color3B::WHITE);
  schedule(&Loading_Screen::LoaindBar_Percentage, 0.1f);

  shell::Bind_Touches(this);
  setKeypadEnabled(true);
  setKeyboardEnabled(true);
  shell::Add_Idle_Key_Listener(this);
  scheduleOnce(&Loading_Screen::delay_5_second, 0.0f);
  return true;
}

bool Loading_Screen::onTouchBegan(eng::Touch* touch, eng::Event*) {
  (void)convertToNodeSpace(touch->getLocation());
  return true;
}

void Loading_Screen::LoaindBar_Percentage(float) {
  if (Loading_Bar_Step(Bar)) return;
  unschedule(&Loading_Screen::LoaindBar_Percentage);
  shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene, eng::Transition::splitCols(0.3f));
}

void Loading_Screen::delay_5_second(float) {
  schedule(&Loading_Screen::getscale_method);
  scheduleOnce(&Loading_Screen::Replace_scene, 60.0f);
}

void Loading_Screen::getscale_method(float) {
  if (shell::Host_Scale_Known()) {
    unschedule(&Loading_Screen::getscale_method);
    schedule(&Loading_Screen::view_scale);
  }
  if (IS_BannerAdLoaded.exchange(false)) scheduleOnce(&Loading_Screen::Replace_scene, 1.0f);
}

void Loading_Screen::view_scale(float) {
  if (shell::Squeeze_Layer(this, 0.0f)) unschedule(&Loading_Screen::view_scale);
}

void Loading_Screen::Replace_scene(float) {
  shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene, eng::Transition::splitCols(0.3f));
}
