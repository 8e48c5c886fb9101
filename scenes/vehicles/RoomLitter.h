// Litter carried onto a bin that stands in the scene itself, with no bin layer of its own (the
// bus interior and the classroom).
//
// A touch takes every ready item under it: each jumps to the finger, and the last one in item
// order is held. The held item follows the finger and is binned as soon as its box meets the
// drop target's: it glides to its in-bin copy's place and hides, and the copy grows out of
// nothing. An item let go anywhere else stays where it was left, still ready, and can be taken
// again; taking another one makes that the held item. After the last drop the bin's pictures and
// the copies fall off the bottom of the screen; the drop target stays, hidden.
//
// The hint hand bobs over the bin while an item is held and over the first ready item after
// each drop. The litter builds its sprites in the scene layer; the scene places the bin where it
// waits, decides when picks count and what follows the last drop.
#pragma once

#include <functional>
#include <vector>

#include "eng/engine.h"
#include "shell/Shell_Common.h"

class PlayScene;

class RoomLitter {
 public:
  // Held(): no item taken yet, or the held item has just been binned.
  static constexpr int None_Held = 0;
  static constexpr int Binned = 100;

  struct Data {
    const char* item_pattern = nullptr;  // "%d" from 1; the copies show the same pictures
    std::vector<Design_Point> items;
    std::vector<Design_Point> copies;
    int item_z = 10;
    // The dustbin, its top and the drop target at the bin's mouth ("DustbinDummy.png" at half
    // the design scale).
    Design_Point bin_at;
    Design_Point bin_top_at;
    Design_Point drop_at;
    float copy_scale = 0.5f;  // an in-bin copy grows to this times the mean design scale
  };

  // Adds each item followed by its copy (z 2, at scale 0), then the bin's top (z 0), the
  // dustbin (z 3) and the hidden drop target (z 0).
  void Build(PlayScene& scene, Data data);

  // Touch began: every ready item under p (scene layer space) is taken.
  void Pick(eng::Point p);
  // Touch moved: the held item follows p and is binned when it meets the drop target; after
  // the last one the bin falls away and on_all_binned runs. Returns whether an item was binned.
  bool Follow(eng::Point p);
  std::function<void()> on_all_binned;

  // The held item's number from 1, or None_Held, or Binned.
  int Held() const { return held_; }
  int Done() const { return done_; }
  int Count() const { return static_cast<int>(items_.size()); }
  eng::Sprite* Item(int k) const { return items_[k - 1]; }
  eng::Sprite* Copy(int k) const { return copies_[k - 1]; }
  eng::Sprite* Dustbin() const { return dustbin_; }
  eng::Sprite* Dustbin_Top() const { return dustbin_top_; }
  eng::Sprite* Drop_Target() const { return drop_target_; }

 private:
  void Bin(int k);
  void Fall_Away();

  PlayScene* scene_ = nullptr;
  Data data_;
  std::vector<eng::Sprite*> items_;
  std::vector<eng::Sprite*> copies_;
  eng::Sprite* dustbin_ = nullptr;
  eng::Sprite* dustbin_top_ = nullptr;
  eng::Sprite* drop_target_ = nullptr;
  int held_ = None_Held;
  int done_ = 0;
};
