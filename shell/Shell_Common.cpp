#include "shell/Shell_Common.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"

namespace shell {

eng::Size Win_Size() {
  return eng::Director::getInstance()->getWinSize();
}
float Fx() {
  return Win_Size().width / 1024.0f;
}
float Fy() {
  return Win_Size().height / 768.0f;
}
float Mean_Scale() {
  return (Fx() + Fy()) / 2.0f;
}
eng::Vec2 Design(float x, float y) {
  return {x * Fx(), y * Fy()};
}

bool Vfx_On() {
  return eng::Settings::instance().getBoolForKey(keys::IS_VFX_Sound, true);
}

void Play_Effect(const char* file) {
  if (Vfx_On()) eng::Audio::instance().playEffect(file);
}

void Music_Playing() {
  eng::Audio& audio = eng::Audio::instance();
  if (audio.isBackgroundMusicPaused()) {
    audio.resumeBackgroundMusic();
  } else if (!audio.isBackgroundMusicPlaying()) {
    audio.playBackgroundMusic("Tidora_BG.mp3", true);
  }
}

void Set_Dispatch(bool on) {
  eng::Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

void Bind_Touches(eng::Layer* layer) {
  auto listener = eng::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [layer](eng::Touch* t, eng::Event* e) {
    return layer->onTouchBegan(t, e);
  };
  listener->onTouchMoved = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchMoved(t, e); };
  listener->onTouchEnded = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchEnded(t, e); };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      std::move(listener), layer);
}

void Add_Idle_Key_Listener(eng::Node* node) {
  auto listener = eng::EventListenerKeyboard::create();
  listener->onKeyReleased = [](eng::KeyCode, eng::Event*) {};
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      std::move(listener), node);
}

eng::ActionPtr Title_Wobble() {
  return eng::RepeatForever(eng::Seq(eng::RotateTo(0.5f, -3.0f), eng::RotateTo(0.5f, 3.0f)));
}

bool Host_Scale_Known() {
  if (scale_view != 1.0f) return true;
  AdmobHelper::getScale_View();
  return false;
}

bool Squeeze_Layer(eng::Layer* layer, float seconds) {
  if (layer->getScaleY() != 1.0f) return false;
  layer->runAction(eng::ScaleTo(seconds, Fx(), Fy() * scale_view));
  return true;
}

const Burst_Kind& Random_Burst() {
  return Burst_Kinds[eng::random32() % 5];
}

bool Is_Leaving(const eng::Node* node) {
  return eng::Director::getInstance()->isLeaving(node);
}

bool Leave_Once(const eng::Node* self, bool& leaving, eng::Scene* (*factory)(),
                eng::Transition transition) {
  if (leaving || Is_Leaving(self)) return false;
  eng::Scene* next = factory();
  if (next == nullptr) return false;
  leaving = true;
  eng::Director::getInstance()->replaceScene(next, transition);
  return true;
}

}  // namespace shell
