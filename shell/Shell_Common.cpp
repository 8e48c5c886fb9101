/*
 * Scales the 1024 x 768 design grid to the window and wraps audio, input, the host's view scale
 * and scene changes for the shell's screens. Window size and settings are read again on each call,
 * so nothing here goes stale. Host_Scale_Known is polled until the global scale_view leaves 1, and
 * Squeeze_Layer then multiplies that value in.
 */
#include "shell/Shell_Common.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"

namespace shell {

eng::Extent Win_Size() {
  return eng::Runtime::instance()->windowSize();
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
// Each axis scales by its own factor: in a 1280 x 768 window (512, 384) becomes (640, 384).
eng::Point Design(Design_Point p) {
  return {p.x * Fx(), p.y * Fy()};
}

bool Vfx_On() {
  return eng::Settings::instance().boolValue(keys::IS_VFX_Sound, true);
}

void Play_Effect(const char* file) {
  if (Vfx_On()) eng::Audio::instance().playSound(file);
}

void Music_Playing() {
  eng::Audio& audio = eng::Audio::instance();
  // Paused music is resumed, not restarted, and a running track is left alone, so repeated calls
  // do no harm.
  if (audio.musicPaused()) {
    audio.resumeMusic();
  } else if (!audio.musicPlaying()) {
    audio.playMusic("Tidora_BG.mp3", true);
  }
}

void Set_Dispatch(bool on) {
  eng::Runtime::instance()->input()->setEnabled(on);
}

void Bind_Touches(eng::Pane* layer) {
  auto listener = eng::FingerListener::make();
  listener->onDown = [layer](eng::Finger* t, eng::InputEvent* e) { return layer->onDown(t, e); };
  listener->onMove = [layer](eng::Finger* t, eng::InputEvent* e) { layer->onMove(t, e); };
  listener->onUp = [layer](eng::Finger* t, eng::InputEvent* e) { layer->onUp(t, e); };
  eng::Runtime::instance()->input()->listen(std::move(listener), layer);
}

void Add_Idle_Key_Listener(eng::Node* node) {
  auto listener = eng::KeyListener::make();
  listener->onKeyUp = [](eng::Key, eng::InputEvent*) {};
  eng::Runtime::instance()->input()->listen(std::move(listener), node);
}

eng::ActionPtr Title_Wobble() {
  return eng::loopForever(eng::inOrder(eng::turnTo(0.5f, -3.0f), eng::turnTo(0.5f, 3.0f)));
}

bool Host_Scale_Known() {
  if (scale_view != 1.0f) return true;
  // This call still answers false; the caller has to ask again later.
  AdmobHelper::getScale_View();
  return false;
}

bool Squeeze_Layer(eng::Pane* layer, float seconds) {
  // The vertical scale doubles as the "already squeezed" mark.
  if (layer->scaleY() != 1.0f) return false;
  layer->animate(eng::growTo(seconds, Fx(), Fy() * scale_view));
  return true;
}

const Burst_Kind& Random_Burst() {
  // The 5 must match the length of Burst_Kinds.
  return Burst_Kinds[eng::random32() % 5];
}

bool Is_Leaving(const eng::Node* node) {
  return eng::Runtime::instance()->isLeaving(node);
}

bool Leave_Once(const eng::Node* self, bool& leaving, eng::Scene* (*factory)(),
                eng::Transition transition) {
  if (leaving || Is_Leaving(self)) return false;
  eng::Scene* next = factory();
  if (next == nullptr) return false;
  // Set only once a scene exists, so a failed factory leaves the screen able to try again.
  leaving = true;
  eng::Runtime::instance()->switchTo(next, transition);
  return true;
}

}  // namespace shell
