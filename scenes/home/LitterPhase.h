// The litter phase: litter lying in the scene is dragged onto a bin that slides in on its own
// nearly transparent layer. A member of the scene that has one; the scene's touch hooks hand it
// the touch while Active() and decide what follows the last drop.
#pragma once

#include <functional>
#include <vector>

#include "eng/engine.h"
#include "scenes/home/PlayScene.h"
#include "shell/Shell_Common.h"

class LitterPhase {
 public:
  struct Bin_Picture {
    const char* picture = nullptr;
    Design_Point at;  // in the bin layer
  };
  struct Data {
    const char* item_pattern = nullptr;  // "%d" from 1
    const char* copy_pattern = nullptr;  // the in-bin copies' pictures
    std::vector<Design_Point> items;
    std::vector<Design_Point> copies;  // in the bin layer
    // Bin pictures drawn behind the copies, then in front of them (all at z 10).
    std::vector<Bin_Picture> behind{{"Tidora_Dustbin_Top.png", {112, 251}}};
    std::vector<Bin_Picture> in_front{{"Tidora_Dustbin.png", {111, 145}}};
    Design_Point drop_at{109, 266};  // the bin's mouth ("DustbinDummy.png" at 0.3)
    eng::Point parked_at{2000, 0};   // raw
    int bin_z = 4;                   // the bin layer's z in its parent
    int item_z = 5;
    int carried_z = 10;  // an item's z while it follows the finger
    // A drop is tested with the finger's box (else with the held item's).
    bool finger_box = true;
    // A pick converts the touch into the bin layer's space; else the point is taken as it is,
    // against each item's box in its own parent.
    bool pick_in_bin_space = true;
    // Variants of the hint steps.
    bool hide_hint_on_pick = true;
    bool hide_hint_on_drop = true;
    HintMotion hint = Standard_Motion;  // at the bin after a pick, at the next item after a drop
    // The burst for a drop: at once, or this many seconds after the latest drop (drops in
    // between move the wait on, so a quick run of drops ends in one burst).
    float burst_delay = 0.0f;
    float pick_hint_after = 0.2f;  // a pick points the hand at the bin this long after; 0: at once
    // The bin layer's slides (back-in-out): in after a wait, and out again.
    float slide_in_after = 1.0f;
    float slide_in_time = 2.0f;
    float slide_out_time = 2.0f;
  };

  // Where most scenes stand the in-bin copies, in the bin layer: the first n of ten places.
  static std::vector<Design_Point> Bin_Places(int n);

  // Builds the bin layer (parked, then sliding in as the data says), its parts and the
  // litter, and sets the phase flag. Items go to `item_parent` and the bin layer to
  // `bin_parent` (both the scene layer unless given).
  void Build(PlayScene& scene, Data data, eng::Node* item_parent = nullptr,
             eng::Node* bin_parent = nullptr);
  bool Active() const { return active_; }

  // Touch began: every ready item under the point is taken. p is in the scene layer's space.
  void Pick(eng::Point p);
  // Touch moved: every taken item follows; a drop shrinks it into the bin and pops its copy up.
  // After the last drop, on_all_binned runs (still inside the move).
  void Drag(eng::Point p);
  std::function<void()> on_all_binned;

  // Touch ended: every taken item goes back where it lay at the start, ready again (scenes whose
  // litter does not stay where the finger lets go of it).
  void Give_Back();

  // Clears the flag, hides the hint hand and sends the bin layer back out, `delay` s from now.
  void End(float delay);

  int Count() const { return static_cast<int>(items_.size()); }
  int Done() const { return done_; }
  eng::Sprite* Item(int i) const { return items_[i]; }
  eng::Sprite* Copy(int i) const { return copies_[i]; }
  eng::Sprite* Drop_Target() const { return drop_target_; }
  eng::ColourPane* Bin_Layer() const { return bin_layer_; }

 private:
  void Bin(int i);
  // A point of the scene layer's space in the bin layer's.
  eng::Point In_Bin_Layer(eng::Point layer_point) const;

  PlayScene* scene_ = nullptr;
  Data data_;
  eng::ColourPane* bin_layer_ = nullptr;
  eng::Sprite* drop_target_ = nullptr;
  std::vector<eng::Sprite*> items_;
  std::vector<eng::Sprite*> copies_;
  std::vector<eng::Point> homes_;  // each item's place after the build
  int done_ = 0;
  bool active_ = false;
};
