/*
 * Runs a drag-to-bin phase for a scene that owns it and forwards touches to it. Build creates the
 * litter and a sliding bin layer, Pick takes items, Drag moves them and hands each one that
 * reaches the drop target to Bin, and End sends the layer away. An item's tag carries its state
 * through these calls: 1 is ready, 2 is held and 100 is binned.
 */
#include "scenes/home/LitterPhase.h"

#include <algorithm>
#include <iterator>

#include "scenes/home/PlayScene.h"

using eng::Point;

std::vector<Design_Point> LitterPhase::Bin_Places(int n) {
  static const Design_Point kPlaces[] = {{42, 254},  {69, 235},  {113, 226}, {136, 223}, {105, 253},
                                         {172, 241}, {175, 265}, {129, 263}, {110, 216}, {75, 278}};
  // Out-of-range counts are clamped: -1 gives an empty list and 12 gives ten places. Build reads
  // copies[i] for each item, so more than ten items need a list of their own.
  const int count = std::clamp(n, 0, static_cast<int>(std::size(kPlaces)));
  return {kPlaces, kPlaces + count};
}

void LitterPhase::Build(PlayScene& scene, Data data, eng::Node* item_parent,
                        eng::Node* bin_parent) {
  scene_ = &scene;
  data_ = std::move(data);
  if (item_parent == nullptr) item_parent = &scene;
  if (bin_parent == nullptr) bin_parent = &scene;

  bin_layer_ = scene.Add_Sheet(bin_parent, data_.parked_at, data_.bin_z);
  // The phase is active at once, although with the default data the bin needs 1 s of waiting and 2
  // s of sliding to come to rest.
  active_ = true;
  bin_layer_->animate(eng::inOrder(eng::pauseFor(data_.slide_in_after),
                                   eng::backInOut(eng::glideTo(data_.slide_in_time, Point(0, 0)))));

  for (const Bin_Picture& b : data_.behind) scene.Add_Sprite(bin_layer_, b.picture, b.at, 10);
  for (std::size_t i = 0; i < data_.items.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    items_.push_back(scene.Add_Sprite(item_parent, PlayScene::Picture(data_.item_pattern, n),
                                      data_.items[i], data_.item_z, 1));
    homes_.push_back(items_.back()->position());
    eng::Sprite* copy = scene.Add_Sprite(bin_layer_, PlayScene::Picture(data_.copy_pattern, n),
                                         data_.copies[i], 10, 1);
    // Copies start at zero size so that Bin can grow them into view.
    copy->setScale(0.0f, 0.0f);
    copies_.push_back(copy);
  }
  for (const Bin_Picture& b : data_.in_front) scene.Add_Sprite(bin_layer_, b.picture, b.at, 10);
  drop_target_ = scene.Add_Sprite(bin_layer_, "DustbinDummy.png", data_.drop_at, 10);
  drop_target_->setScale(0.3f * shell::Fx(), 0.3f * shell::Fy());
  // Hidden, but its box still decides drops and its position is the point items shrink towards.
  drop_target_->setShown(false);
}

void LitterPhase::Pick(Point p) {
  // Litter is taken in the bin layer's space: it lines up with what is drawn only once the bin
  // has come to rest.
  const Point q = data_.pick_in_bin_space ? In_Bin_Layer(p) : p;
  // The loop does not stop at the first hit, so overlapping items are picked up together.
  for (eng::Sprite* item : items_) {
    if (!PlayScene::Tap_Step(item, q)) continue;
    item->place(q);
    if (data_.hide_hint_on_pick) scene_->Hint_Hide();
    if (data_.pick_hint_after > 0.0f) {
      scene_->Hint_Later(data_.pick_hint_after, drop_target_, data_.hint);
    } else {
      scene_->Hint_At(drop_target_, data_.hint);
    }
  }
}

void LitterPhase::Drag(Point p) {
  if (scene_->Finger_Sprite != nullptr) scene_->Finger_Sprite->place(p);
  const Point q = In_Bin_Layer(p);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    eng::Sprite* item = items_[i];
    // Binned items carry tag 100 and are skipped here, so an item is counted once even if the
    // finger stays over the bin.
    if (item->tag() != 2) continue;
    item->place(q);
    item->setDepth(data_.carried_z);
    const eng::Node* carried = data_.finger_box && scene_->Finger_Sprite != nullptr
                                   ? static_cast<const eng::Node*>(scene_->Finger_Sprite)
                                   : item;
    if (carried->bounds().overlaps(drop_target_->bounds())) {
      Bin(static_cast<int>(i));
    }
  }
}

Point LitterPhase::In_Bin_Layer(Point layer_point) const {
  // With the layer parked at x 2000 in an unscaled scene, a touch at x 300 becomes -1700; at rest
  // on 0 it stays 300.
  return bin_layer_->worldToLocal(scene_->localToWorld(layer_point));
}

void LitterPhase::Bin(int i) {
  if (data_.hide_hint_on_drop) scene_->Hint_Hide();
  // The dropped item still has tag 2 here, so it is not offered as the next one. A negative result
  // means no ready item is left and no new hint is shown.
  const int next = PlayScene::First_Ready(items_);
  if (next >= 0) scene_->Hint_At(items_[next], data_.hint);
  if (data_.burst_delay > 0.0f) {
    scene_->Burst_Point = drop_target_->position();
    scene_->tickOnce(&PlayScene::partice, data_.burst_delay);
  } else {
    scene_->Burst_On(drop_target_);
  }
  ++done_;

  eng::Sprite* item = items_[i];
  const float m = shell::Mean_Scale();
  const Point mouth = drop_target_->position();
  item->animate(
      eng::together(eng::growTo(0.5f, 0.5f * m), eng::glideTo(0.5f, Point(mouth.x, mouth.y - 10))));
  // Runs beside the shrink and hides the item just as that ends, while the copy grows over the
  // same half second.
  item->animate(eng::inOrder(eng::pauseFor(0.5f), eng::conceal()));
  item->setTag(100);
  copies_[i]->animate(eng::growTo(0.5f, 0.6f * m));
  // This fires before the last item has finished shrinking, so a callback that wants it seen
  // should pass End a delay.
  if (done_ == Count() && on_all_binned) on_all_binned();
}

void LitterPhase::Give_Back() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->tag() != 2) continue;
    items_[i]->setTag(1);
    items_[i]->place(homes_[i]);
    // Drag raised the item to carried_z, so its depth is restored along with its place.
    items_[i]->setDepth(data_.item_z);
  }
}

void LitterPhase::End(float delay) {
  active_ = false;
  bin_layer_->animate(eng::inOrder(
      eng::pauseFor(delay), eng::backInOut(eng::glideTo(data_.slide_out_time, data_.parked_at))));
  scene_->Hint_Hide();
}
