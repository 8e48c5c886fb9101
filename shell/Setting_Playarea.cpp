/*
 * Supplies the in-play settings panel, whose buttons lead back to the level map, toggle the music,
 * or call the host for more games and sharing. Leaving takes two steps: the press sets
 * IS_Home_Pressed and clears the back-key flag, and 1 s later goto_levelScreen adds the exit
 * overlay, which changes the scene when its bar ends.
 */
#include "shell/Setting_Playarea.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/PlayArea_Exit_Loading.h"
#include "shell/Shell_Common.h"

Setting_Playarea* Setting_Playarea::create() {
  return shell::Create_Layer<Setting_Playarea>();
}

bool Setting_Playarea::setUp() {
  if (!Init_Panel()) return false;
  Add_Button(2, "Tidora_Setting_Menu-Button.png");
  Add_Music_Button(false);
  Add_Button(5, "Tidora_Setting_Share-Button.png");
  Add_Button(4, "Tidora_Setting_More.png");
  Add_Button(1, "Tidora_Setting_Setting-Button.png");
  return true;
}

int Setting_Playarea::Fan_Direction() const {
  return setting_panel_open_mode;
}

void Setting_Playarea::Act_On(int tag, eng::TapItem* item) {
  switch (tag) {
    case 2:
      Pulse(item, {{0.9f, 0.2f}, {1.0f, 0.2f}});
      // One way out only: the back key and a second home press must not add a second overlay.
      if (IS_Home_Pressed) return;
      IS_Home_Pressed = true;
      IS_KeyBack_Enabled = false;
      tickOnce(&Setting_Playarea::goto_levelScreen, 1.0f);
      break;
    case 3:
      Pulse(item, {{0.9f, 0.2f}, {1.0f, 0.2f}});
      Toggle_Music(item);
      break;
    case 4:
      Pulse(item, {{0.5f, 0.3f}, {1.0f, 0.3f}, {1.0f, 0.2f}});
      AdmobHelper::moreGames();
      break;
    case 5:
      Pulse(item, {{0.5f, 0.2f}, {1.0f, 0.2f}});
      AdmobHelper::shareApp();
      break;
    default:
      break;
  }
}

void Setting_Playarea::goto_levelScreen(float) {
  // A second has passed since the press, so the scene may already be on its way out or the panel
  // detached.
  if (shell::Is_Leaving(this) || parent() == nullptr) return;
  AdmobHelper::Hide_RectAngleBannerAd();
  if (PlayArea_Exit_Loading* overlay = PlayArea_Exit_Loading::create()) {
    // Goes on the parent, so z 100000 counts among the panel's siblings and not inside the panel.
    parent()->attach(overlay, 100000);
  }
}
