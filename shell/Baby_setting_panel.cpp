/*
 * Fills a settings panel and carries out its taps. setUp() needs Init_Panel() to succeed first,
 * then matches the sound volume and the effects button's picture to the stored flag. Act_On()
 * picks the work by the tapped button's tag; for sound effects it changes the stored flag, the
 * picture and the volume together, so that the next setUp() finds the same state.
 */
#include "shell/Baby_setting_panel.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/Shell_Common.h"

Baby_setting_panel* Baby_setting_panel::create() {
  return shell::Create_Layer<Baby_setting_panel>();
}

bool Baby_setting_panel::setUp() {
  if (!Init_Panel()) return false;
  // Fan_Direction() returns this member, which is 0 until set here.
  panel_open_mode = 1;

  eng::Audio& audio = eng::Audio::instance();
  if (!shell::Vfx_On()) {
    Add_Button(2, "Tidora_Setting_VFX-Off.png");
    audio.setSoundVolume(0.0f);
  } else {
    eng::log("IS_VFX_Sound = TRUE");
    Add_Button(2, "Tidora_Setting_VFX-On.png");
    audio.setSoundVolume(1.0f);
  }
  Add_Music_Button(true);
  Add_Button(5, "Tidora_Setting_Share-Button.png");
  Add_Button(4, "Tidora_Setting_More.png");
  Add_Button(1, "Tidora_Setting_Setting-Button.png");
  return true;
}

void Baby_setting_panel::Act_On(int tag, eng::TapItem* item) {
  auto bounce = [this, item] { Pulse(item, {{0.5f, 0.3f}, {1.2f, 0.3f}, {1.0f, 0.2f}}); };
  switch (tag) {
    case 2: {
      bounce();
      eng::Settings& store = eng::Settings::instance();
      eng::Audio& audio = eng::Audio::instance();
      if (shell::Vfx_On()) {
        eng::log("IS_VFX_Sound = TRUE");
        store.storeBool(keys::IS_VFX_Sound, false);
        store.flush();
        Set_Pictures(item, "Tidora_Setting_VFX-Off.png");
        audio.setSoundVolume(0.0f);
      } else {
        store.storeBool(keys::IS_VFX_Sound, true);
        store.flush();
        Set_Pictures(item, "Tidora_Setting_VFX-On.png");
        // The volume goes up before the tap sound, which would otherwise play at volume 0.
        audio.setSoundVolume(1.0f);
        audio.playSound("tap_sound.mp3");
      }
      break;
    }
    case 3:
      bounce();
      Toggle_Music(item);
      break;
    case 4:
      bounce();
      AdmobHelper::moreGames();
      break;
    case 5:
      shell::Play_Effect("Tap.mp3");
      Pulse(item, {{0.5f, 0.2f}, {1.0f, 0.2f}});
      AdmobHelper::shareApp();
      break;
    default:
      break;
  }
}
