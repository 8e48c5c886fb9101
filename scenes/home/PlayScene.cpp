#include "scenes/home/PlayScene.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/PlayArea_Exit_Loading.h"
#include "shell/Setting_Playarea.h"

using eng::Vec2;

namespace {

constexpr int kBackKey = 6;

}  // namespace

PlayScene::PlayScene(Look look, const char* class_name) : look_(look), class_name_(class_name) {}

bool PlayScene::init() {
  if (!eng::Layer::init()) return false;
  IS_KeyBack_Enabled = true;
  // The squeeze scales about the middle of the top edge, so the top stays where it is.
  setAnchorPoint(Vec2(0.5f, 1.0f));
  Init_Values();

  eng::Director* director = eng::Director::getInstance();
  // Design points scale by the window size, so it is read before the first one is placed.
  Window_Size = director->getWinSize();
  Visible_Size = director->getVisibleSize();
  if (look_.panel_global != nullptr) {
    setting_panel_open_mode = look_.panel_open_mode;
    Setting_Playarea* panel = Setting_Playarea::create();
    *look_.panel_global = panel;
    if (panel != nullptr) {
      panel->setPosition(Design(look_.panel_at));
      addChild(panel, 10000);
    }
  }
  if (look_.background != nullptr) {
    Background = Add_Sprite(this, look_.background, {512, 384}, 0);
  }
  if (look_.finger) {
    Finger_Sprite = Add_Sprite(this, "Image_Moving.png", {512, 384}, look_.finger_z);
    Finger_Sprite->setVisible(false);
  }
  auto make_hint = [this] {
    if (!look_.hint_hand) return;
    Hint_Hand = Add_Sprite(this, "Hand_Hint.png", {512, 384}, 15000);
    Hint_Hand->setVisible(false);
    Hint_Hand->setRotation(look_.hint_rotation);
  };
  if (look_.hint_before_builders) make_hint();
  Build();
  if (!look_.hint_before_builders) make_hint();

  auto listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
  // A cancelled touch (a system gesture, a scene change) ends the stroke like a lift, so the
  // work sound never plays on without a finger.
  listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(listener), this);

  scheduleOnce(&PlayScene::set_keypad_enable, 1.0f);
  // Keys reach the layer's own hook through its key switches; this listener only keeps the
  // layer's key slot taken, as every play scene has one.
  shell::Add_Idle_Key_Listener(this);
  scheduleOnce(&PlayScene::delay_5_second, 0.0f);

  AdmobHelper::SET_GAME_SCREEN_NAME(("Tidora_" + class_name_).c_str());
  return true;
}

void PlayScene::set_keypad_enable(float) {
  setKeypadEnabled(true);
  setKeyboardEnabled(true);
}

void PlayScene::delay_5_second(float) {
  schedule(&PlayScene::getscale_method);
}

void PlayScene::getscale_method(float) {
  if (!shell::Host_Scale_Known()) return;
  unschedule(&PlayScene::getscale_method);
  schedule(&PlayScene::view_scale);
}

void PlayScene::view_scale(float) {
  // An action may be scaling the layer; the squeeze waits until it is back at 1.
  if (shell::Squeeze_Layer(this, 0.0f)) unschedule(&PlayScene::view_scale);
}

void PlayScene::onKeyReleased(eng::KeyCode code, eng::Event*) {
  if (static_cast<int>(code) != kBackKey || !IS_KeyBack_Enabled) return;
  IS_KeyBack_Enabled = false;
  AdmobHelper::Hide_RectAngleBannerAd();
  eng::Layer* overlay = PlayArea_Exit_Loading::create();
  if (overlay != nullptr && getParent() != nullptr) getParent()->addChild(overlay, 100000);
}

void PlayScene::onExit() {
  eng::Layer::onExit();
  eng::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
  // A stroke held while the scene leaves must not leave its loop playing in the next screen.
  if (Is_Effect_Sound_Playing) Work_Sound_Stop();
}

Vec2 PlayScene::Layer_Point(const eng::Touch* touch) const {
  // Once the layer is squeezed its children are drawn away from their unsqueezed boxes; hit
  // tests take the point in the layer's own space so they stay on what is drawn.
  return convertToNodeSpace(touch->getLocation());
}

bool PlayScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
  Touch_Began(Layer_Point(touch), touch);
  return true;
}

void PlayScene::onTouchMoved(eng::Touch* touch, eng::Event*) {
  Touch_Moved(Layer_Point(touch), touch);
}

void PlayScene::onTouchEnded(eng::Touch* touch, eng::Event*) {
  Work_Sound_Stop();
  Touch_Ended(Layer_Point(touch), touch);
}

void PlayScene::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
  onTouchEnded(touch, event);
}

// --- shared mechanics ---

bool PlayScene::Vfx_On() {
  return shell::Vfx_On();
}

void PlayScene::Play_Sound(const char* file) {
  shell::Play_Effect(file);
}

void PlayScene::partice(float) {
  eng::Audio::instance().stopAllEffects();
  Play_Sound("spa_glitter.mp3");
  const shell::Burst_Kind& kind = shell::Random_Burst();
  // The emitter removes itself once it has finished, so bursts never pile up in the layer.
  eng::ParticleSystemQuad* burst = eng::ParticleSystemQuad::create(kind.particles);
  Play_Sound(kind.voice);
  if (burst == nullptr) return;
  burst->setScale(Sx(), Sy());
  burst->setPosition(Burst_Point);
  addChild(burst, 100);
}

void PlayScene::Burst_On(const eng::Node* target) {
  Burst_Point = target->getPosition();
  partice();
}

void PlayScene::Burst_At(Vec2 design_point) {
  Burst_Point = Design(design_point);
  partice();
}

void PlayScene::Work_Sound_Start(const char* file) {
  if (Is_Effect_Sound_Playing) return;
  Is_Effect_Sound_Playing = true;
  if (Vfx_On()) Effect_sound = eng::Audio::instance().playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void PlayScene::Work_Sound_Stop() {
  Is_Effect_Sound_Playing = false;
  eng::Audio::instance().stopEffect(Effect_sound);
}

void PlayScene::Hint_Run_Action(eng::Sprite* hand, float x, float y) {
  Hint_Motion(hand, x, y, Standard_Motion);
}

void PlayScene::Hint_Motion(eng::Sprite* hand, float x, float y, const HintMotion& m) {
  if (hand == nullptr) return;
  if (m.stop_first) {
    hand->stopAllActions();
    hand->setVisible(false);
  }
  Vec2 at(x, y);
  hand->setPosition(at + m.start);
  hand->runAction(eng::RepeatForever(eng::Seq(eng::Show(), eng::MoveTo(m.each, at + m.first),
                                              eng::MoveTo(m.each, at + m.second))));
}

void PlayScene::Hint_At(const eng::Node* target, const HintMotion& m) {
  if (target == nullptr) return;
  Hint_Motion(Hint_Hand, target->getPositionX(), target->getPositionY(), m);
}

void PlayScene::Hint_Later(float delay, const eng::Node* target, const HintMotion& m) {
  Run_Later(delay, [this, target, m] { Hint_At(target, m); });
}

void PlayScene::Hint_Hide() {
  if (Hint_Hand == nullptr) return;
  Hint_Hand->stopAllActions();
  Hint_Hand->setVisible(false);
}

void PlayScene::Level_End() {
  Setting_Playarea* panel = Panel();
  if (panel != nullptr && !panel->panel_open) panel->panel_clicked(panel->setting_button);
  Run_Later(0.5f, [] {
    if (!eng::Settings::instance().getBoolForKey("Rate_Once", false)) {
      AdmobHelper::showRatingBarDialog();
    }
  });
}

void PlayScene::Tool_Exit(eng::Sprite* sprite, float duration, float x, float y) {
  if (sprite == nullptr) return;
  sprite->runAction(eng::EaseBackInOut(eng::MoveTo(duration, Design(x, y))));
}

void PlayScene::Run_Chain(std::vector<Step> steps) {
  std::vector<eng::ActionPtr> links;
  for (Step& s : steps) {
    links.push_back(eng::DelayTime(s.delay));
    links.push_back(eng::CallFunc(std::move(s.fn)));
  }
  runAction(eng::Sequence(std::move(links)));
}

void PlayScene::Run_Later(float delay, std::function<void()> fn) {
  Run_Chain({{delay, std::move(fn)}});
}

// --- design space and building helpers ---

eng::Sprite* PlayScene::Add_Sprite(eng::Node* parent, const std::string& picture, Vec2 at, int z,
                                   int tag) {
  eng::Sprite* s = eng::Sprite::create(picture);
  s->setScale(Sx(), Sy());
  s->setPosition(Design(at));
  if (tag != -1) s->setTag(tag);
  parent->addChild(s, z);
  return s;
}

std::vector<eng::Sprite*> PlayScene::Add_Row(eng::Node* parent, const char* pattern,
                                             const std::vector<Vec2>& at, int z) {
  std::vector<eng::Sprite*> row;
  for (std::size_t i = 0; i < at.size(); ++i) {
    row.push_back(Add_Sprite(parent, Picture(pattern, static_cast<int>(i) + 1), at[i], z, 1));
  }
  return row;
}

eng::LayerColor* PlayScene::Add_Sheet(eng::Node* parent, Vec2 raw_at, int z) {
  eng::LayerColor* sheet =
      eng::LayerColor::create(eng::Color4B{123, 23, 22, 2}, Window_Size.width, Window_Size.height);
  sheet->setScale(1.0f);
  sheet->setPosition(raw_at);
  parent->addChild(sheet, z);
  return sheet;
}

std::string PlayScene::Picture(const char* pattern, int n) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

std::string PlayScene::Picture(const char* pattern, int a, int b) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

std::vector<std::string> PlayScene::Frames(const char* pattern, int first, int last, int k) {
  std::vector<std::string> frames;
  for (int i = first; i <= last; ++i) {
    frames.push_back(k > 0 ? Picture(pattern, k, i) : Picture(pattern, i));
  }
  return frames;
}

int PlayScene::First_Ready(const std::vector<eng::Sprite*>& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i]->getTag() == 1) return static_cast<int>(i);
  }
  return -1;
}
