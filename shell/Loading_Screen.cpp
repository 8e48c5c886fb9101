/*
 * Shows the opening picture and moves on to the title screen by whichever of three routes ends
 * first: the bar filling up, a 60 s timer, or a 1 s timer set off by the host's banner flag. All
 * three go through shell::Leave_Once with IS_Leaving, so the scene change is asked for once.
 * Alongside, a chain of ticks waits for the host's scale and then squeezes the layer.
 */
#include "shell/Loading_Screen.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/Main_Screen.h"
#include "shell/Shell_Common.h"

eng::Scene* Loading_Screen::createScene() {
  return shell::Scene_Of<Loading_Screen>();
}

Loading_Screen* Loading_Screen::create() {
  return shell::Create_Layer<Loading_Screen>();
}

bool Loading_Screen::setUp() {
  if (!eng::Pane::setUp()) return false;
  setPivot({0.5f, 1.0f});
  shell::Set_Dispatch(true);
  Window_Size = shell::Win_Size();

  Background = eng::Sprite::make("Tidora_MainScreen_Bg.jpg");
  Background->place(shell::Design(512, 384));
  attach(Background, 0);

  Language_Title = eng::Sprite::make(Language_Title_Picture());
  Language_Title->place(shell::Design(512, 534));
  Language_Title->setScale(shell::Fx(), shell::Fy());
  attach(Language_Title, 0);
  Language_Title->animate(shell::Title_Wobble());

  Bar = Add_Loading_Bar(this, {300, 230}, {790, 230}, eng::Rgb::kWhite);
  tickEvery(&Loading_Screen::LoaindBar_Percentage, 0.1f);

  shell::Bind_Touches(this);
  listenForBackKey(true);
  listenForKeys(true);
  shell::Add_Idle_Key_Listener(this);
  // Scheduled with no delay, despite the name; it starts the scale polling and the 60 s limit once
  // set-up has returned.
  tickOnce(&Loading_Screen::delay_5_second, 0.0f);
  return true;
}

bool Loading_Screen::onDown(eng::Finger* touch, eng::InputEvent*) {
  (void)worldToLocal(touch->point());
  return true;
}

void Loading_Screen::LoaindBar_Percentage(float) {
  if (Loading_Bar_Step(Bar)) return;
  stopTicking(&Loading_Screen::LoaindBar_Percentage);
  shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene,
                    eng::Transition::columnSplit(0.3f));
}

void Loading_Screen::delay_5_second(float) {
  tickEvery(&Loading_Screen::getscale_method);
  tickOnce(&Loading_Screen::Replace_scene, 60.0f);
}

void Loading_Screen::getscale_method(float) {
  if (shell::Host_Scale_Known()) {
    stopTicking(&Loading_Screen::getscale_method);
    tickEvery(&Loading_Screen::view_scale);
  }
  // The exchange reads and clears the flag in one step, so one report from the host starts the
  // timer once.
  if (IS_BannerAdLoaded.exchange(false)) tickOnce(&Loading_Screen::Replace_scene, 1.0f);
}

void Loading_Screen::view_scale(float) {
  if (shell::Squeeze_Layer(this, 0.0f)) stopTicking(&Loading_Screen::view_scale);
}

void Loading_Screen::Replace_scene(float) {
  shell::Leave_Once(this, IS_Leaving, &Main_Screen::createScene,
                    eng::Transition::columnSplit(0.3f));
}
