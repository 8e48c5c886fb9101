/*
 * Carries the behaviour common to the settings panels, with the fan direction, the tag-to-slot
 * mapping and the actions left to subclasses. Init_Panel has to come first, as its item count
 * bounds the loops over the menus; Add_Button then fills both arrays at the slot from Item_Index.
 * A press goes through panel_clicked, which locks the menus, schedules their release and either
 * fans the panel or calls Act_On. The music choice lives in the stored settings, and the button
 * picture and volume follow it.
 */
#include "shell/SettingPanel.h"

#include "app/Globals.h"
#include "shell/Shell_Common.h"

bool SettingPanel::Init_Panel() {
  if (!eng::Pane::setUp()) return false;
  panel_item_count = 5;
  // The engine's default touch mode, with handlers that do nothing: touches that miss the
  // buttons reach the screen below.
  auto touches = eng::AllFingersListener::make();
  eng::Runtime::instance()->input()->listen(std::move(touches), this);
  return true;
}

eng::TapItem* SettingPanel::Add_Button(int tag, const std::string& picture) {
  eng::TapItem* item =
      eng::TapItem::make(picture, picture, [this](eng::Node* s) { panel_clicked(s); });
  item->setScale(shell::Mean_Scale());
  item->setTag(tag);
  eng::TapMenu* menu = eng::TapMenu::make(item);
  menu->place(shell::Design(100, 100));
  attach(menu, 100);
  panel_items[Item_Index(tag)] = item;
  panel_menus[Item_Index(tag)] = menu;
  if (tag == 1) setting_button = item;
  return item;
}

void SettingPanel::Add_Music_Button(bool title_panel) {
  eng::Audio& audio = eng::Audio::instance();
  // A choice that was never stored counts as on. Off means volume 0, not stopped music.
  if (!eng::Settings::instance().boolValue(keys::IS_BackGround_Sound, true)) {
    audio.setMusicVolume(0.0f);
    Add_Button(3, "Tidora_Setting_Sound-Off.png");
    return;
  }
  if (title_panel) eng::log("IS_BackGround_Sound= TRUE");
  Add_Button(3, "Tidora_Setting_Sound-On.png");
  audio.setMusicVolume(1.0f);
  if (!title_panel) shell::Music_Playing();
}

bool SettingPanel::onDown(eng::Finger* touch, eng::InputEvent*) {
  (void)worldToLocal(touch->point());
  return true;
}

void SettingPanel::Set_Menus_Enabled(bool on) {
  for (int tag = 1; tag <= panel_item_count; ++tag) {
    // A tag without a button leaves a null slot, which is skipped.
    if (eng::TapMenu* menu = panel_menus[Item_Index(tag)]) menu->setEnabled(on);
  }
}

void SettingPanel::panel_enable(float) {
  Set_Menus_Enabled(true);
}

void SettingPanel::panel_clicked(eng::Node* sender) {
  if (sender == nullptr) return;
  const int tag = sender->tag();
  Set_Menus_Enabled(false);
  tickOnce(&SettingPanel::panel_enable, 1.0f);
  shell::Play_Effect("Tap.mp3");
  if (tag == 1) {
    Fan_Out();
  } else if (tag >= 2 && tag <= 5) {
    Act_On(tag, panel_items[Item_Index(tag)]);
  }
}

// Moves are relative, so folding brings the menus home only if Fan_Direction answers as it did on
// opening. Tag 1 has i = 0 and stays put; tag 3 has i = 2, so direction 3 slides it by 240 * Fx to
// the right over 0.9 s, and by -240 * Fx when folding.
void SettingPanel::Fan_Out() {
  panel_open = !panel_open;
  const float sign = panel_open ? 1.0f : -1.0f;
  float duration = 0.5f;
  for (int i = 0; i < panel_item_count; ++i, duration += 0.2f) {
    eng::TapMenu* menu = panel_menus[Item_Index(i + 1)];
    if (menu == nullptr) continue;
    const float s = 120.0f * static_cast<float>(i) * sign;
    eng::Point offset;
    switch (Fan_Direction()) {
      case 1:
        offset = {0.0f, -s * shell::Fy()};
        break;
      case 2:
        offset = {0.0f, s * shell::Fy()};
        break;
      case 3:
        offset = {s * shell::Fx(), 0.0f};
        break;
      case 4:
        offset = {-s * shell::Fx(), 0.0f};
        break;
      default:
        // Goes on with the next menu, leaving this one in place; panel_open has flipped all the
        // same.
        continue;
    }
    menu->animate(eng::inOrder(eng::pauseFor(0.0f), eng::backOut(eng::glideBy(duration, offset))));
  }
}

void SettingPanel::Pulse(eng::TapItem* item, std::initializer_list<std::pair<float, float>> steps) {
  if (item == nullptr) return;
  std::vector<eng::ActionPtr> chain;
  for (const auto& [factor, seconds] : steps) {
    // growTo takes a final scale, so each factor is multiplied by the scale Add_Button set, and a
    // last factor of 1.0 restores it.
    chain.push_back(eng::growTo(seconds, factor * shell::Mean_Scale()));
  }
  item->animate(eng::inOrderOf(std::move(chain)));
}

void SettingPanel::Set_Pictures(eng::TapItem* item, const char* picture) {
  if (item == nullptr) return;
  item->setIdlePicture(picture);
  item->setPressedPicture(picture);
}

void SettingPanel::Toggle_Music(eng::TapItem* item) {
  eng::Settings& store = eng::Settings::instance();
  eng::Audio& audio = eng::Audio::instance();
  if (store.boolValue(keys::IS_BackGround_Sound, true)) {
    store.storeBool(keys::IS_BackGround_Sound, false);
    store.flush();
    Set_Pictures(item, "Tidora_Setting_Sound-Off.png");
    audio.setMusicVolume(0.0f);
    return;
  }
  store.storeBool(keys::IS_BackGround_Sound, true);
  store.flush();
  Set_Pictures(item, "Tidora_Setting_Sound-On.png");
  audio.setMusicVolume(1.0f);
  // Music paused by a trip to the background (or never started) would stay silent otherwise.
  shell::Music_Playing();
  shell::Play_Effect("tap_sound.mp3");
}
