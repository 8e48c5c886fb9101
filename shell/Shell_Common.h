// Small helpers the shell's screens, overlays, panels and popups share.
#pragma once

#include <new>
#include <string>

#include "eng/engine.h"

namespace shell {

eng::Extent Win_Size();
// Window factors W/1024 and H/768, and their mean.
float Fx();
float Fy();
float Mean_Scale();
}  // namespace shell

// A point of the 1024 x 768 design grid. Window points (and points in a node's space) are
// eng::Point; the two do not convert into each other, so Design() is the one way across.
struct Design_Point {
  float x = 0.0f;
  float y = 0.0f;
  constexpr Design_Point() = default;
  constexpr Design_Point(float px, float py) : x(px), y(py) {}
  constexpr bool operator==(const Design_Point&) const = default;
};

namespace shell {

// A design point in window units.
eng::Point Design(Design_Point p);
inline eng::Point Design(float x, float y) {
  return Design(Design_Point(x, y));
}

bool Vfx_On();
// Plays a one-shot effect while effects are on.
void Play_Effect(const char* file);
// Music on: resumes paused music, or starts "Tidora_BG.mp3" looping when none plays.
void Music_Playing();

// All event dispatch on or off.
void Set_Dispatch(bool on);
// Binds the layer's began/moved/ended hooks to a one-by-one listener (scene-graph priority).
void Bind_Touches(eng::Pane* layer);
// A key listener whose callbacks do nothing (the layer's own key hook does the work).
void Add_Idle_Key_Listener(eng::Node* node);

// The endless wobble of the language title: rotate to -3 then 3 degrees, 0.5 s each.
eng::ActionPtr Title_Wobble();

// True once the host has answered its view scale (scale_view is no longer 1); until then each
// call asks it again.
bool Host_Scale_Known();
// The vertical squeeze by scale_view toward the top edge, over `seconds`, once the layer
// stands at vertical scale 1. Returns whether it started.
bool Squeeze_Layer(eng::Pane* layer, float seconds);

// Is the screen that holds this node on its way out?
bool Is_Leaving(const eng::Node* node);
// Asks for one scene change away from the screen holding `self`. Does nothing (and builds
// nothing) when `leaving` is already set or the screen leaves already, or when the factory
// gives no scene; else sets `leaving`.
bool Leave_Once(const eng::Node* self, bool& leaving, eng::Scene* (*factory)(),
                eng::Transition transition);

// Builds and sets up a T; on failure it is destroyed and none is returned.
template <class T>
T* Create_Layer() {
  T* layer = new (std::nothrow) T();
  if (layer == nullptr) return nullptr;
  if (!layer->setUp()) {
    delete layer;
    return nullptr;
  }
  return eng::intoPool(layer);
}

// A new scene holding one new T, or none when its set-up fails (the runtime then keeps the
// screen it has, with a log line).
template <class T>
eng::Scene* Scene_Of() {
  T* layer = Create_Layer<T>();
  if (layer == nullptr) return nullptr;
  eng::Scene* scene = eng::Scene::make();
  scene->attach(layer);
  return scene;
}

// The reward bursts, drawn with equal odds: a particle file and the voice line a play scene says
// with it.
struct Burst_Kind {
  const char* particles = nullptr;
  const char* voice = nullptr;
};
inline constexpr Burst_Kind Burst_Kinds[5] = {
    {"ToolComplete_1.plist", "I like it.mp3"}, {"ToolComplete_2.plist", "good.mp3"},
    {"ToolComplete_3.plist", "nice.mp3"},      {"ToolComplete_4.plist", "nice1.mp3"},
    {"ExplodingRing.plist", "owsome.mp3"},
};
const Burst_Kind& Random_Burst();

// The popups' way of closing: the whole layer goes to a point far off screen.
inline constexpr eng::Point Far_Away{564654592.0f, 56456456.0f};

}  // namespace shell
