/*
 * Carries touched items to their places and reports back to the scene. Pick finds a ready item,
 * marks it and puts the scene in a drag mode; Follow moves it and tests for the drop; the drop
 * runs the callbacks that carry the task on. Both classes write the scene's Stage and Drag_Mode,
 * so Set must come first and the scene must route its touches by those two values. The item's tag
 * (1 ready, 2 taken, 3 past that step) keeps its state between calls.
 */
#include "scenes/home/DropTargets.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

namespace {

constexpr int kPreviewOpacity = 100;

// The first item with state tag 1 whose box holds p, in item order; -1 when none.
int First_Under(const std::vector<eng::Sprite*>& items, Point p) {
  // Where boxes overlap, the earlier item wins, whatever its depth on the screen.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->tag() == 1 && items[i]->bounds().contains(p)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Take(eng::Sprite* item, Point p) {
  shell::Play_Effect("Tap.mp3");
  item->setTag(2);
  item->place(p);
}

}  // namespace

std::vector<DropPlace> Goal_Copies(const std::vector<eng::Sprite*>& copies) {
  std::vector<DropPlace> places;
  for (eng::Sprite* c : copies) places.push_back({.target = c, .copy = c});
  return places;
}

std::vector<DropPlace> Ghost_Slots(const std::vector<eng::Sprite*>& slots,
                                   const std::vector<eng::Sprite*>& companions,
                                   bool companion_is_target) {
  std::vector<DropPlace> places;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    DropPlace place{.target = slots[i], .ghosts = {slots[i]}, .burst_at = slots[i]};
    // The companion list may be shorter than the slots: with 3 slots and 2 companions, place 2 has
    // only its slot as ghost and target.
    if (i < companions.size()) {
      place.ghosts.push_back(companions[i]);
      if (companion_is_target) place.target = companions[i];
    }
    places.push_back(std::move(place));
  }
  return places;
}

bool Drop_Meets(const eng::Node* carried, const eng::Node* target) {
  if (carried == nullptr || target == nullptr) return false;
  return carried->bounds().overlaps(target->bounds());
}

// --- rows ---

void DropRow::Set(PlayScene& scene, Data data, std::vector<eng::Sprite*> items,
                  std::vector<DropPlace> places) {
  scene_ = &scene;
  data_ = data;
  items_ = std::move(items);
  places_ = std::move(places);
  // A row with fewer places than items could never end; the spare items are not carried.
  if (places_.size() < items_.size()) items_.resize(places_.size());
  // A counter of the scene's is not reset here, so it must stand at 0 when the row starts.
  counter_ = data_.counter;
  own_count_ = 0;
  held_ = -1;
}

int DropRow::Pick(Point p) {
  const int k = First_Under(items_, p);
  if (k < 0) return -1;
  eng::Sprite* item = items_[k];
  Take(item, p);
  held_ = k;
  if (data_.raise_on_pick) item->setDepth(10);
  if (data_.preview_on_pick) Preview(k);
  scene_->Hint_At(places_[k].target);
  scene_->Drag_Mode = data_.drag_mode;
  // Idle shuts out a second pick while this item is held; Drop brings the row's stage back unless
  // the item was the last.
  scene_->Stage = PlayScene::Idle;
  return k;
}

void DropRow::Preview(int k) {
  if (k < 0 || k >= Count()) return;
  for (eng::Sprite* g : places_[k].ghosts) g->setAlpha(kPreviewOpacity);
}

int DropRow::Follow(Point p) {
  if (held_ < 0 || held_ >= Count()) return -1;
  eng::Sprite* item = items_[held_];
  item->place(p);
  const DropPlace& place = places_[held_];
  bool ready = false;
  switch (data_.condition) {
    case Condition::Item_Taken:
      ready = item->tag() == 2;
      break;
    case Condition::Item_Washed:
      ready = item->tag() == 3;
      break;
    case Condition::Slot_Free:
      ready = place.target != nullptr && place.target->tag() == 1;
      break;
  }
  if (!ready || !Drop_Meets(item, place.target)) return -1;
  // Drop runs callbacks that may change held_, so the index is saved first.
  const int k = held_;
  Drop(k);
  return k;
}

void DropRow::Drop(int k) {
  eng::Sprite* item = items_[k];
  const DropPlace& place = places_[k];
  item->setShown(false);
  // Both conditions change a tag that Follow tests, so later moves of the same finger cannot place
  // and count the item again.
  if (data_.condition == Condition::Item_Taken) item->setTag(3);
  if (data_.condition == Condition::Slot_Free) place.target->setTag(2);
  if (place.copy != nullptr) place.copy->setShown(true);
  for (eng::Sprite* g : place.ghosts) g->setAlpha(255);
  if (on_place) on_place(k);

  const eng::Sprite* burst_at = place.burst_at != nullptr ? place.burst_at : place.target;
  scene_->Burst_On(burst_at);
  int& count = counter_ != nullptr ? *counter_ : own_count_;
  ++count;
  if (data_.idle_after_drop) scene_->Drag_Mode = PlayScene::Idle;

  // With 7 items, drops 1 to 6 reopen the stage and hint at the next ready item; drop 7 leaves the
  // stage idle, so on_done must see to what comes next.
  if (count < Count()) {
    scene_->Stage = data_.stage;
    const int next = PlayScene::First_Ready(items_);
    if (next >= 0) scene_->Hint_At(items_[next]);
    return;
  }
  scene_->Drag_Mode = PlayScene::Idle;
  scene_->Hint_Hide();
  if (on_done) on_done();
}

// --- onto the hint hand ---

void HintDrop::Set(PlayScene& scene, Data data, std::vector<eng::Sprite*> items) {
  scene_ = &scene;
  data_ = data;
  items_ = std::move(items);
  held_ = -1;
}

int HintDrop::Pick(Point p) {
  const int k = First_Under(items_, p);
  if (k < 0) return -1;
  Take(items_[k], p);
  held_ = k;
  const Point at = shell::Design(data_.point);
  scene_->Hint_Run_Action(scene_->Hint_Hand, at.x, at.y);
  scene_->Drag_Mode = data_.drag_mode;
  scene_->Stage = PlayScene::Idle;
  return k;
}

int HintDrop::Follow(Point p) {
  if (held_ < 0 || held_ >= static_cast<int>(items_.size())) return -1;
  eng::Sprite* item = items_[held_];
  item->place(p);
  // The item is already at p when the tag fails this test, so a caller can go on dragging it after
  // on_drop has changed the tag. If the tag stayed 2, a later move could drop it again.
  if (item->tag() != 2 || !Drop_Meets(item, scene_->Hint_Hand)) return -1;
  scene_->Drag_Mode = PlayScene::Idle;
  scene_->Hint_Hide();
  if (on_drop) on_drop(held_);
  return held_;
}
