#include "scenes/home/PlayScene.h"

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "shell/PlayArea_Exit_Loading.h"
#include "shell/Setting_Playarea.h"

using eng::Point;

namespace {

constexpr int kBackKey = 6;

// Tags of the base's own actions, so that one kind stops without the others.
constexpr int kMoveTag = 7001;
constexpr int kHintMotionTag = 7002;
constexpr int kPendingHintTag = 7003;

eng::ActionPtr Tagged(eng::ActionPtr action, int tag) {
  action->setTag(tag);
  return action;
}

// How a hint's target stood when the hint was asked for. It counts as used by the time the hint
// is due when it has finished (tag 100), left the ready state it was in (tag 1 to any other), or
// been put away (a panel item taken into the finger hides). Tags that are not state tags (a
// panel item's tool number) are left alone.
struct Target_State {
  int tag = -1;
  bool shown = false;
};

bool Used(const eng::Node* target, Target_State then) {
  return target->tag() == 100 || (then.tag == 1 && target->tag() != 1) ||
         (then.shown && !target->isShown());
}

}  // namespace

PlayScene::PlayScene(Look look, const char* class_name) : look_(look), class_name_(class_name) {}

bool PlayScene::setUp() {
  if (!eng::Pane::setUp()) return false;
  IS_KeyBack_Enabled = true;
  // A stroke held while the last scene was replaced may have left the flag set; it would keep
  // this scene's first work sound from starting.
  Is_Effect_Sound_Playing = false;
  // The squeeze scales about the middle of the top edge, so the top stays where it is.
  setPivot(Point(0.5f, 1.0f));

  eng::Runtime* runtime = eng::Runtime::instance();
  // Design points scale by the window size, so it is read before a scene places the first one.
  Window_Size = runtime->windowSize();
  Visible_Size = runtime->visibleSize();
  Init_Values();
  if (look_.panel_global != nullptr) {
    setting_panel_open_mode = look_.panel_open_mode;
    Setting_Playarea* panel = Setting_Playarea::create();
    *look_.panel_global = panel;
    panel_ = panel;
    if (panel != nullptr) {
      panel->place(shell::Design(look_.panel_at));
      attach(panel, 10000);
    }
  }
  if (look_.background != nullptr) {
    Background = Add_Sprite(this, look_.background, {512, 384}, 0);
  }
  if (look_.finger) {
    Finger_Sprite = Add_Sprite(this, "Image_Moving.png", {512, 384}, look_.finger_z);
    Finger_Sprite->setShown(false);
  }
  // Before the builders: they point the hand, at once or later.
  if (look_.hint_hand) {
    Hint_Hand = Add_Sprite(this, "Hand_Hint.png", {512, 384}, 15000);
    Hint_Hand->setShown(false);
    Hint_Hand->setAngle(look_.hint_rotation);
  }
  Build();

  auto listener = eng::FingerListener::make();
  listener->setConsuming(false);
  listener->onDown = [this](eng::Finger* t, eng::InputEvent* e) { return onDown(t, e); };
  listener->onMove = [this](eng::Finger* t, eng::InputEvent* e) { onMove(t, e); };
  listener->onUp = [this](eng::Finger* t, eng::InputEvent* e) { onUp(t, e); };
  // A cancelled touch (a system gesture, a scene change) ends the stroke like a lift, so the
  // work sound never plays on without a finger.
  listener->onCancel = [this](eng::Finger* t, eng::InputEvent* e) { onCancel(t, e); };
  runtime->input()->listen(std::move(listener), this);

  tickOnce(&PlayScene::set_keypad_enable, 1.0f);
  // Keys reach the layer's own hook through its key switches; this listener only keeps the
  // layer's key slot taken, as every play scene has one.
  shell::Add_Idle_Key_Listener(this);
  tickOnce(&PlayScene::delay_5_second, 0.0f);

  AdmobHelper::SET_GAME_SCREEN_NAME(("Tidora_" + class_name_).c_str());
  return true;
}

void PlayScene::set_keypad_enable(float) {
  listenForBackKey(true);
  listenForKeys(true);
}

void PlayScene::delay_5_second(float) {
  tickEvery(&PlayScene::getscale_method);
}

void PlayScene::getscale_method(float) {
  if (!shell::Host_Scale_Known()) return;
  stopTicking(&PlayScene::getscale_method);
  tickEvery(&PlayScene::view_scale);
}

void PlayScene::view_scale(float) {
  // An action may be scaling the layer; the squeeze waits until it is back at 1.
  if (shell::Squeeze_Layer(this, 0.0f)) stopTicking(&PlayScene::view_scale);
}

void PlayScene::onKeyUp(eng::Key code, eng::InputEvent*) {
  if (static_cast<int>(code) != kBackKey || !IS_KeyBack_Enabled) return;
  Leave_Level();
}

void PlayScene::onLeave() {
  eng::Pane::onLeave();
  // A stroke held while the scene leaves must not leave its loop playing in the next screen.
  if (Is_Effect_Sound_Playing) Work_Sound_Stop();
  // The panel is freed with the scene; its global must not point at it afterwards.
  if (look_.panel_global != nullptr && *look_.panel_global == panel_) *look_.panel_global = nullptr;
}

Point PlayScene::Layer_Point(const eng::Finger* touch) const {
  // Once the layer is squeezed its children are drawn away from their unsqueezed boxes; hit
  // tests take the point in the layer's own space so they stay on what is drawn.
  return worldToLocal(touch->point());
}

bool PlayScene::onDown(eng::Finger* touch, eng::InputEvent*) {
  Touch_Began(Layer_Point(touch), touch);
  return true;
}

void PlayScene::onMove(eng::Finger* touch, eng::InputEvent*) {
  Touch_Moved(Layer_Point(touch), touch);
}

void PlayScene::onUp(eng::Finger* touch, eng::InputEvent*) {
  Work_Sound_Stop();
  Touch_Ended(Layer_Point(touch), touch);
}

void PlayScene::onCancel(eng::Finger* touch, eng::InputEvent* event) {
  onUp(touch, event);
}

// --- shared mechanics ---

void PlayScene::partice(float) {
  eng::Audio::instance().stopAllSounds();
  shell::Play_Effect("spa_glitter.mp3");
  const shell::Burst_Kind& kind = shell::Random_Burst();
  // The emitter removes itself once it has finished, so bursts never pile up in the layer.
  eng::Emitter* burst = eng::Emitter::make(kind.particles);
  shell::Play_Effect(kind.voice);
  if (burst == nullptr) return;
  burst->setScale(shell::Fx(), shell::Fy());
  burst->place(Burst_Point);
  attach(burst, 100);
}

void PlayScene::Burst_On(const eng::Node* target) {
  Burst_Point = target->position();
  partice();
}

void PlayScene::Burst_At(Design_Point at) {
  Burst_Point = shell::Design(at);
  partice();
}

void PlayScene::Work_Sound_Start(const char* file) {
  if (Is_Effect_Sound_Playing) return;
  Is_Effect_Sound_Playing = true;
  if (shell::Vfx_On())
    Effect_sound = eng::Audio::instance().playSound(file, true, 1.0f, 0.0f, 1.0f);
}

void PlayScene::Work_Sound_Stop() {
  Is_Effect_Sound_Playing = false;
  eng::Audio::instance().stopSound(Effect_sound);
}

void PlayScene::Hint_Run_Action(eng::Sprite* hand, float x, float y) {
  Hint_Motion(hand, x, y, Standard_Motion);
}

void PlayScene::Hint_Motion(eng::Sprite* hand, float x, float y, const HintMotion& m) {
  if (hand == nullptr) return;
  hand->stopActionsTagged(kPendingHintTag);
  if (m.stop_first) {
    hand->stopActions();
    hand->setShown(false);
  }
  if (m.angle) hand->setAngle(*m.angle);
  Point at(x, y);
  if (m.place_first) hand->place(at + m.start);
  std::vector<eng::ActionPtr> round;
  if (m.reveal == HintMotion::Reveal::Before_Moves) round.push_back(eng::reveal());
  round.push_back(eng::glideTo(m.each, at + m.first));
  if (m.reveal == HintMotion::Reveal::Between_Moves) round.push_back(eng::reveal());
  round.push_back(eng::glideTo(m.each, at + m.second));
  if (m.snap_back) round.push_back(eng::glideTo(0.0f, at + m.first));
  hand->animate(Tagged(eng::loopForever(eng::inOrderOf(std::move(round))), kHintMotionTag));
}

void PlayScene::Hint_At(const eng::Node* target, const HintMotion& m) {
  if (target == nullptr) return;
  Hint_Motion(Hint_Hand, target->x(), target->y(), m);
}

void PlayScene::Hint_Later(float delay, const eng::Node* target, const HintMotion& m) {
  if (Hint_Hand == nullptr || target == nullptr) return;
  // Kept on the hand, so the next hint motion can cancel it; the target is held by a weak
  // handle, so one detached meanwhile is never pointed at.
  const eng::NodeRef<const eng::Node> ref(target);
  const Target_State then{target->tag(), target->isShown()};
  Hint_Hand->animate(Tagged(eng::inOrder(eng::pauseFor(delay), eng::callBack([this, ref, then, m] {
                                           const eng::Node* t = ref.get();
                                           if (t != nullptr && !Used(t, then)) Hint_At(t, m);
                                         })),
                            kPendingHintTag));
}

void PlayScene::Hint_Hide() {
  Hint_Off(Hint_Hand);
}

void PlayScene::Hint_On(eng::Sprite* hand, const eng::Node* target) {
  if (target == nullptr) return;
  Hint_Run_Action(hand, target->x(), target->y());
}

void PlayScene::Hint_Off(eng::Sprite* hand) {
  if (hand == nullptr) return;
  hand->stopActionsTagged(kHintMotionTag);
  hand->setShown(false);
}

void PlayScene::Level_End() {
  Setting_Playarea* panel = Panel();
  if (panel != nullptr && !panel->panel_open) panel->panel_clicked(panel->setting_button);
  Run_Later(0.5f, [] {
    if (!eng::Settings::instance().boolValue("Rate_Once", false)) {
      AdmobHelper::showRatingBarDialog();
    }
  });
}

bool PlayScene::Tap_Step(eng::Node* target, Point p) {
  if (target == nullptr || target->tag() != 1 || !target->bounds().contains(p)) return false;
  shell::Play_Effect("Tap.mp3");
  target->setTag(2);
  return true;
}

void PlayScene::Tool_Exit(eng::Sprite* sprite, float duration, Point to) {
  Move(sprite, eng::backInOut(eng::glideTo(duration, to)));
}

void PlayScene::Move(eng::Node* node, eng::ActionPtr move) {
  if (node == nullptr || !move) return;
  node->stopActionsTagged(kMoveTag);
  node->animate(Tagged(std::move(move), kMoveTag));
}

void PlayScene::Run_Chain(std::vector<Step> steps) {
  std::vector<eng::ActionPtr> links;
  for (Step& s : steps) {
    links.push_back(eng::pauseFor(s.delay));
    links.push_back(eng::callBack(std::move(s.fn)));
  }
  animate(eng::inOrderOf(std::move(links)));
}

std::vector<PlayScene::Step> PlayScene::Steps(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (const std::vector<Step>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void PlayScene::Run_Later(float delay, std::function<void()> fn) {
  Run_Chain({{delay, std::move(fn)}});
}

// --- leaving and scene chains ---

bool PlayScene::Is_Leaving() const {
  return leaving_ || (panel_ != nullptr && panel_->IS_Home_Pressed) || shell::Is_Leaving(this);
}

void PlayScene::Leave_Level(float delay) {
  if (Is_Leaving()) return;
  leaving_ = true;
  IS_KeyBack_Enabled = false;
  auto add_overlay = [this] {
    AdmobHelper::Hide_RectAngleBannerAd();
    eng::Pane* overlay = PlayArea_Exit_Loading::create();
    if (overlay != nullptr && parent() != nullptr) parent()->attach(overlay, 100000);
  };
  if (delay > 0.0f) {
    Run_Later(delay, add_overlay);
  } else {
    add_overlay();
  }
}

bool PlayScene::Chain_To(eng::Scene* (*next)(), eng::Transition transition) {
  if (Is_Leaving()) return false;
  return shell::Leave_Once(this, leaving_, next, transition);
}

// --- design space and building helpers ---

eng::Sprite* PlayScene::Add_Sprite(eng::Node* parent, const std::string& picture, Design_Point at,
                                   int z, int tag) {
  eng::Sprite* s = eng::Sprite::make(picture);
  s->setScale(shell::Fx(), shell::Fy());
  s->place(shell::Design(at));
  if (tag != -1) s->setTag(tag);
  parent->attach(s, z);
  return s;
}

std::vector<eng::Sprite*> PlayScene::Add_Row(eng::Node* parent, const char* pattern,
                                             const std::vector<Design_Point>& at, int z) {
  std::vector<eng::Sprite*> row;
  for (std::size_t i = 0; i < at.size(); ++i) {
    row.push_back(Add_Sprite(parent, Picture(pattern, static_cast<int>(i) + 1), at[i], z, 1));
  }
  return row;
}

eng::ColourPane* PlayScene::Add_Sheet(eng::Node* parent, Point raw_at, int z) {
  eng::ColourPane* sheet =
      eng::ColourPane::make(eng::Rgba{123, 23, 22, 2}, Window_Size.width, Window_Size.height);
  if (sheet == nullptr) return nullptr;
  sheet->setScale(1.0f);
  sheet->place(raw_at);
  parent->attach(sheet, z);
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
    if (row[i]->tag() == 1) return static_cast<int>(i);
  }
  return -1;
}
