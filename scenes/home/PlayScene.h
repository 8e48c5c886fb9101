// The base of every play scene (the level scenes and the two level-2 menus).
//
// It owns everything the scenes share: the factories, the fixed set-up order, the back key, the
// vertical squeeze, leaving, the touch frame, the reward burst, the work sound, the hint hand
// and the level end. A scene class says what differs in its Look, sets its own values in
// Init_Values, builds its world in Build, and reacts to touches in Touch_Began / Touch_Moved,
// which get the point already converted into the layer's own space.
//
// Every timed step a scene starts goes through animate on the layer (or on one of its nodes),
// so it dies with the scene: no chain or hint ever outlives what it touches.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "shell/Shell_Common.h"

class Setting_Playarea;

// A hint motion: the hand is put at target + start, then forever shows, moves to target + first,
// then to target + second, each move taking `each` seconds. Offsets are window units, not scaled.
struct HintMotion {
  // When the hand shows in each round: before its first move, between its two moves (a hidden
  // hand glides over unseen first), or never (it keeps the visibility it has).
  enum class Reveal { Before_Moves, Between_Moves, Never };

  eng::Point start{0, 50};
  eng::Point first{0, 100};
  eng::Point second{0, 50};
  float each = 0.5f;
  bool stop_first = true;   // stop and hide the hand before placing it
  bool place_first = true;  // put the hand at target + start; else it moves from where it stands
  Reveal reveal = Reveal::Before_Moves;
  // After the second move the hand is back at target + first at once, so it shows a drag from
  // the first point to the second rather than a swing between them.
  bool snap_back = false;
  // The hand's rotation for this motion; none: it keeps the one it has.
  std::optional<float> angle = std::nullopt;
};
// Standard: above the target, bobbing 50 units with a period of 1 s.
inline constexpr HintMotion Standard_Motion{};
// From the left: the hand, turned by -90, points at the target from 100 and then 50 units left.
inline constexpr HintMotion From_The_Left{
    .start = {-100, 0}, .first = {-100, 0}, .second = {-50, 0}, .angle = -90.0f};

class PlayScene : public eng::Pane {
 public:
  // What a scene's shared set-up differs in. The defaults are the usual play scene.
  struct Look {
    const char* background = nullptr;  // full-screen picture at z 0; none: no background
    // The scene's own panel global; none: the scene has no in-play settings panel.
    Setting_Playarea** panel_global = nullptr;
    int panel_open_mode = 1;
    Design_Point panel_at{10, 600};
    bool finger = true;  // "Image_Moving.png", hidden, follows the finger
    int finger_z = 5000;
    bool hint_hand = true;  // "Hand_Hint.png", hidden, z 15000
    float hint_rotation = 0.0f;
  };

  // One link of a timed chain: wait `delay` after the previous link, then run `fn`.
  struct Step {
    float delay = 0.0f;
    std::function<void()> fn;
  };

  std::string className() const override { return class_name_; }

  // --- scheduled skeleton members (the float is the engine's elapsed time, ignored) ---
  void set_keypad_enable(float);
  void delay_5_second(float);
  void getscale_method(float);
  void view_scale(float);

  // --- shared mechanics ---
  // The reward burst at Burst_Point: stops every effect, glitter and a random particle with its
  // voice line.
  void partice(float = 0.0f);
  // The burst on a node (at its position, in its parent's space) or at a design point.
  void Burst_On(const eng::Node* target);
  void Burst_At(Design_Point at);
  // The looping work sound, started once per stroke; the flag is set even with effects off.
  void Work_Sound_Start(const char* file);
  void Work_Sound_Stop();
  // The hint hand's standard motion around (x, y) (window units).
  void Hint_Run_Action(eng::Sprite* hand, float x, float y);
  void Hint_Motion(eng::Sprite* hand, float x, float y, const HintMotion& m);
  // The scene's own hand: at the target's position now, or after a delay (read then). Every hint
  // motion cancels the hand's pending delayed hints, and a delayed hint whose target has been
  // used meanwhile (state tag 2 or 100) is skipped.
  void Hint_At(const eng::Node* target, const HintMotion& m = Standard_Motion);
  void Hint_Later(float delay, const eng::Node* target, const HintMotion& m = Standard_Motion);
  // The hand's motion stops and the hand goes; delayed hints still to come stay.
  void Hint_Hide();
  // Scenes with hands of their own: the standard motion at a node's position, and a hand whose
  // motion stops as it goes (as Hint_Hide does for the scene's own hand).
  void Hint_On(eng::Sprite* hand, const eng::Node* target);
  static void Hint_Off(eng::Sprite* hand);
  // The last task is done: opens the scene's panel unless it is open, and 0.5 s later asks the
  // host for a rating while the user has not rated yet.
  void Level_End();
  // The tap on a ready thing: when `target` is ready (state tag 1) and p falls in its box, the tap
  // sound plays and it is taken (tag 2); false, with nothing done, otherwise. The caller does
  // what the tap starts.
  static bool Tap_Step(eng::Node* target, eng::Point p);
  // Moves a sprite to a window point under a back-in-out ease.
  void Tool_Exit(eng::Sprite* sprite, float duration, eng::Point to);
  // The one way a scene moves a node: a new move stops the node's earlier moves (those started
  // here), so a pending entrance or a slide the other way never pulls it back. Other actions on
  // the node (frames, bobs, fades) go on.
  static void Move(eng::Node* node, eng::ActionPtr move);

  // --- timed chains on the layer ---
  void Run_Chain(std::vector<Step> steps);
  void Run_Later(float delay, std::function<void()> fn);
  // Step tables joined in order: helpers return steps, callers splice them into one table.
  static std::vector<Step> Steps(std::initializer_list<std::vector<Step>> parts);
  // A step that acts on `node` only while it is in the tree: a chain may outlive the nodes it
  // names, and one detached meanwhile is skipped, never touched.
  template <class T>
  static Step On(float delay, T* node, std::function<void(T&)> fn) {
    return {delay, [ref = eng::NodeRef<T>(node), fn = std::move(fn)] {
              if (T* n = ref.get()) fn(*n);
            }};
  }

  // --- leaving, and scene chains (the scenes of one level handing over to each other) ---
  // The player has asked to leave (the back key, the panel's home button, a menu's back
  // button) or a hand-over has started: the scene makes no scene change of its own any more.
  bool Is_Leaving() const;
  // The way out of the level: the back key is spent and, `delay` s later, the leaving overlay
  // goes over the scene (at once for 0). Does nothing while the scene is leaving already.
  void Leave_Level(float delay = 0.0f);
  // Replaces the running scene with the next one of the level's chain, once; nothing while the
  // scene is leaving (the leaving overlay alone changes the scene then).
  bool Chain_To(eng::Scene* (*next)(), eng::Transition transition);

  // --- building (design points and window factors come from shell/Shell_Common.h) ---
  // A sprite scaled by the window factors at a design point, added to `parent` at z.
  eng::Sprite* Add_Sprite(eng::Node* parent, const std::string& picture, Design_Point at, int z = 0,
                          int tag = -1);
  // Sprites from a "%d" picture pattern numbered from 1, one per design point, tag 1.
  std::vector<eng::Sprite*> Add_Row(eng::Node* parent, const char* pattern,
                                    const std::vector<Design_Point>& at, int z = 0);
  // A full-window, nearly transparent colour layer parked at a raw position; none when it cannot
  // be made.
  eng::ColourPane* Add_Sheet(eng::Node* parent, eng::Point raw_at, int z);

  static std::string Picture(const char* pattern, int n);
  static std::string Picture(const char* pattern, int a, int b);
  // Frame names from a "%d" pattern numbered first to last; with k > 0 the pattern holds two
  // numbers and k is the first of them.
  static std::vector<std::string> Frames(const char* pattern, int first, int last, int k = 0);
  // Index of the first sprite with state tag 1, or -1.
  static int First_Ready(const std::vector<eng::Sprite*>& row);

  // --- shared state (state tags: 1 ready, 2 taken, 3/4 later drops, 100 finished) ---
  // The stage that accepts nothing and the drag mode that holds nothing, for the shared
  // mechanics and the scenes whose states are numbers rather than names of their own.
  static constexpr int Idle = 100;
  eng::Extent Window_Size;
  eng::Extent Visible_Size;
  eng::Sprite* Background = nullptr;
  eng::Sprite* Finger_Sprite = nullptr;
  eng::Sprite* Hint_Hand = nullptr;
  int Stage = 0;      // which tap or pick-up is accepted next; Idle: none
  int Drag_Mode = 0;  // what the finger holds; Idle: nothing
  eng::Point Burst_Point;

 protected:
  PlayScene(Look look, const char* class_name);

  // Set-up hooks, run inside the fixed order.
  virtual void Init_Values() {}
  virtual void Build() {}
  // Touch hooks; p is in the layer's own space (what is drawn, also once squeezed).
  virtual void Touch_Began(eng::Point p, eng::Finger* touch) {}
  virtual void Touch_Moved(eng::Point p, eng::Finger* touch) {}
  // After the shared lift step (the work sound stops); a cancel comes here too.
  virtual void Touch_Ended(eng::Point p, eng::Finger* touch) {}

  Setting_Playarea* Panel() const { return look_.panel_global ? *look_.panel_global : nullptr; }

 public:
  // Engine hooks (the fixed frame; scenes use the hooks above).
  bool setUp() final;
  void onLeave() override;
  bool onDown(eng::Finger* touch, eng::InputEvent* event) final;
  void onMove(eng::Finger* touch, eng::InputEvent* event) final;
  void onUp(eng::Finger* touch, eng::InputEvent* event) final;
  void onCancel(eng::Finger* touch, eng::InputEvent* event) final;
  void onKeyUp(eng::Key code, eng::InputEvent* event) override;

 private:
  eng::Point Layer_Point(const eng::Finger* touch) const;

  Look look_;
  std::string class_name_;
  Setting_Playarea* panel_ = nullptr;  // the one this scene made
  bool leaving_ = false;
};

// One row of a scene's dispatch table: in state `when` (a stage or a drag mode), `run` takes the
// touch point. Rows read as the scene's storyboard of what each state accepts.
template <class Scene>
struct Touch_Row {
  int when = 0;
  void (*run)(Scene& scene, eng::Point p) = nullptr;
};

// Runs the first row whose state is `state`; false when no row has it.
template <class Scene, std::size_t N>
bool Dispatch(const Touch_Row<Scene> (&rows)[N], int state, Scene& scene, eng::Point p) {
  for (const Touch_Row<Scene>& row : rows) {
    if (row.when == state) {
      row.run(scene, p);
      return true;
    }
  }
  return false;
}

// The two factories of a play-scene class T: T::create() builds and sets up the layer,
// T::createScene() a scene holding it. Both give none when the set-up fails, so a failed set-up
// never reaches the screen (the entering overlay then waits as for an unknown level).
template <class T>
struct Scene_Factories {
  static T* create() { return shell::Create_Layer<T>(); }
  static eng::Scene* createScene() { return shell::Scene_Of<T>(); }
};
