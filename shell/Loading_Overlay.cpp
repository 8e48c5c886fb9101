#include "shell/Loading_Overlay.h"

#include "app/Globals.h"
#include "app/LevelTable.h"
#include "bridge/AdmobHelper.h"
#include "shell/Level_Screen.h"
#include "shell/PlayArea_Enter_Loading.h"
#include "shell/PlayArea_Exit_Loading.h"
#include "shell/Shell_Common.h"

bool Loading_Overlay::setUp() {
  if (!eng::Pane::setUp()) return false;
  AdmobHelper::Show_RectAngleBannerAd(AdmobHelper::Banner_Centre);
  listenForBackKey(false);
  listenForKeys(false);

  const eng::Extent win = shell::Win_Size();
  const float fx = shell::Fx(), fy = shell::Fy();
  Overlay_Container = eng::Pane::make();
  Overlay_Container->setScale(1.0f);
  attach(Overlay_Container, 50000);

  Blocking_Background = eng::TapItem::make("Tidora_MainScreen_Bg.jpg", "Tidora_MainScreen_Bg.jpg",
                                           [this](eng::Node* s) { Background_Clicked(s); });
  Blocking_Background->setScale(fx, fy);
  Background_Menu = eng::TapMenu::make(Blocking_Background);
  Background_Menu->place(win.width / 2, win.height / 2);
  Overlay_Container->attach(Background_Menu);

  Language_Title = eng::Sprite::make(Language_Title_Picture());
  Language_Title->place(shell::Design(742, 534));
  Language_Title->setScale(fx, fy);
  Overlay_Container->attach(Language_Title);
  Language_Title->animate(shell::Title_Wobble());

  Bar = Add_Loading_Bar(Overlay_Container, {492, 190}, {982, 190}, eng::Rgb::kBlack);
  tickEvery(&Loading_Overlay::LoaindBar_Percentage, 0.1f);
  shell::Bind_Touches(this);
  return true;
}

bool Loading_Overlay::onDown(eng::Finger* touch, eng::InputEvent*) {
  (void)worldToLocal(touch->point());
  return true;
}

void Loading_Overlay::LoaindBar_Percentage(float) {
  if (Loading_Bar_Step(Bar)) return;
  stopTicking(&Loading_Overlay::LoaindBar_Percentage);
  // A screen that leaves already (by a key under the overlay) makes no host call and no
  // second scene change.
  if (IS_Leaving || shell::Is_Leaving(this)) return;
  Bar_End();
}

PlayArea_Enter_Loading* PlayArea_Enter_Loading::create() {
  return shell::Create_Layer<PlayArea_Enter_Loading>();
}

void PlayArea_Enter_Loading::Bar_End() {
  // On the level map a cleared back-key flag means the map is leaving by a key.
  if (!IS_KeyBack_Enabled) return;
  AdmobHelper::Hide_RectAngleBannerAd();
  AdmobHelper::showAdFullScreen();
  LevelSceneFactory factory = Level_Scene_Factory(Level_no);
  if (factory == nullptr) return;  // no such level: the bar stays at 99
  // The map's keys stop here; the level's set-up arms the back key again for itself.
  IS_KeyBack_Enabled = false;
  if (!shell::Leave_Once(this, IS_Leaving, factory, eng::Transition::columnSplit(0.3f))) {
    IS_KeyBack_Enabled = true;
  }
}

PlayArea_Exit_Loading* PlayArea_Exit_Loading::create() {
  return shell::Create_Layer<PlayArea_Exit_Loading>();
}

void PlayArea_Exit_Loading::Bar_End() {
  AdmobHelper::Hide_RectAngleBannerAd();
  shell::Leave_Once(this, IS_Leaving, &Level_Screen::createScene,
                    eng::Transition::columnSplit(0.3f));
}
