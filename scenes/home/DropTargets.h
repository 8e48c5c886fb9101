// Carrying items to their places. A row is an ordered set of like items that one task carries,
// item k to place k: a touch takes the first ready item under it, the item follows the finger,
// and it is placed as soon as its box meets its place's box on a move (never on the lift, so an
// item let go short of its place stays there, taken, and the next move carries it on). A place
// is a goal copy (hidden until the drop), a ghost slot (visible at opacity 0, 100 while its
// item is held, 255 once placed) or, for a single item with no sprite at its place, the hint
// hand bobbing over a fixed point.
//
// Rows do not own the sprites; the scene builds them and hands them over. Litter rows onto a
// hit-box sprite are the litter phase's own (LitterPhase).
#pragma once

#include <functional>
#include <vector>

#include "eng/engine.h"
#include "shell/Shell_Common.h"

class PlayScene;

// Where item k of a row goes.
struct DropPlace {
  eng::Sprite* target = nullptr;       // its box takes the drop; the hint points at it
  eng::Sprite* copy = nullptr;         // a goal copy, shown at the drop
  std::vector<eng::Sprite*> ghosts{};  // a ghost slot and its companions (a peg, ...)
  eng::Sprite* burst_at = nullptr;     // where the burst shows; none: at the target
};

// Places whose goal copies are their own targets.
std::vector<DropPlace> Goal_Copies(const std::vector<eng::Sprite*>& copies);
// Ghost-slot places. A companion k (when given) is a ghost of place k too; with
// `companion_is_target` it also takes the drop and the hint, while the burst stays on the slot.
std::vector<DropPlace> Ghost_Slots(const std::vector<eng::Sprite*>& slots,
                                   const std::vector<eng::Sprite*>& companions = {},
                                   bool companion_is_target = false);

// The drop test: the carried box meets the target's box (closed edges). Both boxes are taken in
// their own parents' spaces, as everywhere in the play scenes.
bool Drop_Meets(const eng::Node* carried, const eng::Node* target);

class DropRow {
 public:
  // What must hold, besides the boxes meeting, for the held item to be placed.
  enum class Condition {
    Item_Taken,   // the item's tag is 2; the drop makes it 3
    Item_Washed,  // the item's tag is 3 (an item made ready by a step of its own); it stays 3
    Slot_Free,    // the place's target has tag 1; the drop makes it 2 and leaves the item at 2
  };
  struct Data {
    int stage = 0;      // the scene's stage while the row takes items
    int drag_mode = 0;  // the scene's drag mode while an item is held
    Condition condition = Condition::Item_Taken;
    bool raise_on_pick = false;    // the taken item goes to z 10 within its parent
    bool preview_on_pick = true;   // ghosts of the place to opacity 100 at the pick
    bool idle_after_drop = false;  // drag mode 100 at every drop, not only the last
    int* counter = nullptr;        // the scene's done counter; none: the row's own
  };

  void Set(PlayScene& scene, Data data, std::vector<eng::Sprite*> items,
           std::vector<DropPlace> places);

  // Touch began at the row's stage (the scene checks the stage): takes the first ready item
  // under p (scene layer space), in item order. Tap sound, tag 2, the item to p, the held index,
  // the preview, the hint on its place, then the drag mode and stage 100. Returns the item's
  // index from 0, or -1 when none is under p.
  int Pick(eng::Point p);
  // Touch moved in the row's drag mode: the held item follows and is placed when the test
  // passes (hidden, place shown, burst, count; then the next item's hint and the row's stage,
  // or at the last one drag mode 100, the hint hidden and on_done). Returns the index of the
  // item placed, or -1.
  int Follow(eng::Point p);
  // Holds item k without a pick (an item taken by another step, such as a washed plate).
  void Hold(int k) { held_ = k; }
  // Ghosts of place k to opacity 100 (rows that preview when the item becomes ready).
  void Preview(int k);

  // Runs at each drop once the place shows, before the burst (a picture swap of the place).
  std::function<void(int)> on_place;
  // Runs after the last drop, once the drag mode is 100 and the hint hidden: the end chain.
  std::function<void()> on_done;

  int Held() const { return held_; }
  int Done() const { return counter_ != nullptr ? *counter_ : own_count_; }
  int Count() const { return static_cast<int>(items_.size()); }
  eng::Sprite* Item(int k) const { return items_[k]; }
  const DropPlace& Place(int k) const { return places_[k]; }

 private:
  void Drop(int k);

  PlayScene* scene_ = nullptr;
  Data data_;
  std::vector<eng::Sprite*> items_;
  std::vector<DropPlace> places_;
  int* counter_ = nullptr;
  int own_count_ = 0;
  int held_ = -1;
};

// Items whose place has no sprite: the hint hand bobs over a fixed point and is itself the drop
// target, hit where it is at that moment. A drop makes the drag mode 100, hides the hand and
// runs on_drop, which starts the item's own step; the item keeps tag 2 and nothing is counted.
class HintDrop {
 public:
  struct Data {
    int drag_mode = 0;
    Design_Point point;  // the hand bobs over it
  };

  void Set(PlayScene& scene, Data data, std::vector<eng::Sprite*> items);
  // Touch began (at the scene's stage for it): the first ready item under p is taken: tap
  // sound, tag 2, the item to p, the hint at the point, the drag mode, stage 100. Returns its
  // index or -1.
  int Pick(eng::Point p);
  // Touch moved in the drag mode: the held item follows; returns its index when dropped, or -1.
  int Follow(eng::Point p);

  std::function<void(int)> on_drop;

  int Held() const { return held_; }
  eng::Sprite* Item(int k) const { return items_[k]; }

 private:
  PlayScene* scene_ = nullptr;
  Data data_;
  std::vector<eng::Sprite*> items_;
  int held_ = -1;
};
