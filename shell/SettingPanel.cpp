#include "shell/SettingPanel.h"

#include "app/Globals.h"
#include "shell/Shell_Common.h"

bool SettingPanel::Init_Panel() {
  if (!eng::Layer::init()) return false;
  panel_item_count = 5;
  // The engine's default touch mode, with handlers that do nothing: touches that miss the
  // buttons reach the screen below.
  auto touches = eng::EventListenerTouchAllAtOnce::create();
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      std::move(touches), this);
  return true;
}

eng::MenuItemImage* SettingPanel::Add_Button(int tag, const std::string& picture) {
  eng::MenuItemImage* item =
      eng::MenuItemImage::create(picture, picture, [this](eng::Node* s) { panel_clicked(s); });
  item->setScale(shell::Mean_Scale());
  item->setTag(tag);
  eng::Menu* menu = eng::Menu::create(item);
  menu->setPosition(shell::Design(100, 100));
  addChild(menu, 100);
  panel_items[itemIndex(tag)] = item;
  panel_menus[itemIndex(tag)] = menu;
  if (tag == 1) setting_button = item;
  return item;
}

void SettingPanel::Add_Music_Button(bool title_panel) {
  eng::Audio& audio = eng::Audio::instance();
  if (!eng::Settings::instance().getBoolForKey(keys::IS_BackGround_Sound, true)) {
    audio.setBackgroundMusicVolume(0.0f);
    Add_Button(3, "Tidora_Setting_Sound-Off.png");
    return;
  }
  if (title_panel) eng::log("IS_BackGround_Sound= TRUE");
  Add_Button(3, "Tidora_Setting_Sound-On.png");
  audio.setBackgroundMusicVolume(1.0f);
  if (!title_panel) shell::Music_Playing();
}

bool SettingPanel::onTouchBegan(eng::Touch* touch, eng::Event*) {
  (void)convertToNodeSpace(touch->getLocation());
  return true;
}

void SettingPanel::Set_Menus_Enabled(bool on) {
  for (int tag = 1; tag <= panel_item_count; ++tag) {
    if (eng::Menu* menu = panel_menus[itemIndex(tag)]) menu->setEnabled(on);
  }
}

void SettingPanel::panel_enable(float) {
  Set_Menus_Enabled(true);
}

void SettingPanel::panel_clicked(eng::Node* sender) {
  if (sender == nullptr) return;
  const int tag = sender->getTag();
  Set_Menus_Enabled(false);
  scheduleOnce(&SettingPanel::panel_enable, 1.0f);
  shell::Play_Effect("Tap.mp3");
  if (tag == 1) {
    Fan_Out();
  } else if (tag >= 2 && tag <= 5) {
    Act_On(tag, panel_items[itemIndex(tag)]);
  }
}

void SettingPanel::Fan_Out() {
  panel_open = !panel_open;
  const float sign = panel_open ? 1.0f : -1.0f;
  float duration = 0.5f;
  for (int i = 0; i < panel_item_count; ++i, duration += 0.2f) {
    eng::Menu* menu = panel_menus[itemIndex(i + 1)];
    if (menu == nullptr) continue;
    const float s = 120.0f * static_cast<float>(i) * sign;
    eng::Vec2 offset;
    switch (fanDirection()) {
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
        continue;
    }
    menu->runAction(
        eng::Seq(eng::DelayTime(0.0f), eng::EaseBackOut(eng::MoveBy(duration, offset))));
  }
}

void SettingPanel::Pulse(eng::MenuItemImage* item,
                         std::initializer_list<std::pair<float, float>> steps) {
  if (item == nullptr) return;
  std::vector<eng::ActionPtr> chain;
  for (const auto& [factor, seconds] : steps) {
    chain.push_back(eng::ScaleTo(seconds, factor * shell::Mean_Scale()));
  }
  item->runAction(eng::Sequence(std::move(chain)));
}

void SettingPanel::Set_Pictures(eng::MenuItemImage* item, const char* picture) {
  if (item == nullptr) return;
  item->setNormalImage(picture);
  item->setSelectedImage(picture);
}

void SettingPanel::Toggle_Music(eng::MenuItemImage* item) {
  eng::Settings& store = eng::Settings::instance();
  eng::Audio& audio = eng::Audio::instance();
  if (store.getBoolForKey(keys::IS_BackGround_Sound, true)) {
    store.setBoolForKey(keys::IS_BackGround_Sound, false);
    store.flush();
    Set_Pictures(item, "Tidora_Setting_Sound-Off.png");
    audio.setBackgroundMusicVolume(0.0f);
    return;
  }
  store.setBoolForKey(keys::IS_BackGround_Sound, true);
  store.flush();
  Set_Pictures(item, "Tidora_Setting_Sound-On.png");
  audio.setBackgroundMusicVolume(1.0f);
  // Music paused by a trip to the background (or never started) would stay silent otherwise.
  shell::Music_Playing();
  shell::Play_Effect("tap_sound.mp3");
}
