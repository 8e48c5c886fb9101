#include "scenes/home/LitterPhase.h"

#include "scenes/home/PlayScene.h"

using eng::Vec2;

void LitterPhase::Build(PlayScene& scene, Data data, eng::Node* item_parent,
                        eng::Node* bin_parent) {
  scene_ = &scene;
  data_ = std::move(data);
  if (item_parent == nullptr) item_parent = &scene;
  if (bin_parent == nullptr) bin_parent = &scene;

  bin_layer_ = scene.Add_Sheet(bin_parent, data_.parked_at, 4);
  active_ = true;
  bin_layer_->runAction(
      eng::Seq(eng::DelayTime(1.0f), eng::EaseBackInOut(eng::MoveTo(2.0f, Vec2(0, 0)))));

  for (const Bin_Picture& b : data_.behind) scene.Add_Sprite(bin_layer_, b.picture, b.at, 10);
  for (std::size_t i = 0; i < data_.items.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    items_.push_back(scene.Add_Sprite(item_parent, PlayScene::Picture(data_.item_pattern, n),
                                      data_.items[i], data_.item_z, 1));
    eng::Sprite* copy = scene.Add_Sprite(bin_layer_, PlayScene::Picture(data_.copy_pattern, n),
                                         data_.copies[i], 10, 1);
    copy->setScale(0.0f, 0.0f);
    copies_.push_back(copy);
  }
  for (const Bin_Picture& b : data_.in_front) scene.Add_Sprite(bin_layer_, b.picture, b.at, 10);
  drop_target_ = scene.Add_Sprite(bin_layer_, "DustbinDummy.png", data_.drop_at, 10);
  drop_target_->setScale(0.3f * scene.Sx(), 0.3f * scene.Sy());
  drop_target_->setVisible(false);
}

void LitterPhase::Pick(Vec2 p) {
  // Litter is taken in the bin layer's space: it lines up with what is drawn only once the bin
  // has come to rest.
  const Vec2 q = data_.pick_in_bin_space ? In_Bin_Layer(p) : p;
  for (eng::Sprite* item : items_) {
    if (item->getTag() != 1 || !item->getBoundingBox().containsPoint(q)) continue;
    PlayScene::Play_Sound("Tap.mp3");
    item->setPosition(q);
    item->setTag(2);
    if (data_.hide_hint_on_pick) scene_->Hint_Hide();
    scene_->Hint_Later(0.2f, drop_target_);
  }
}

void LitterPhase::Drag(Vec2 p) {
  if (scene_->Finger_Sprite != nullptr) scene_->Finger_Sprite->setPosition(p);
  const Vec2 q = In_Bin_Layer(p);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    eng::Sprite* item = items_[i];
    if (item->getTag() != 2) continue;
    item->setPosition(q);
    item->setLocalZOrder(10);
    const eng::Node* carried = data_.finger_box && scene_->Finger_Sprite != nullptr
                                   ? static_cast<const eng::Node*>(scene_->Finger_Sprite)
                                   : item;
    if (carried->getBoundingBox().intersectsRect(drop_target_->getBoundingBox())) {
      Bin(static_cast<int>(i));
    }
  }
}

Vec2 LitterPhase::In_Bin_Layer(Vec2 layer_point) const {
  return bin_layer_->convertToNodeSpace(scene_->convertToWorldSpace(layer_point));
}

void LitterPhase::Bin(int i) {
  if (data_.hide_hint_on_drop) scene_->Hint_Hide();
  const int next = PlayScene::First_Ready(items_);
  if (next >= 0) scene_->Hint_At(items_[next]);
  scene_->Burst_On(drop_target_);
  ++done_;

  eng::Sprite* item = items_[i];
  const float m = scene_->Mean_Scale();
  const Vec2 mouth = drop_target_->getPosition();
  item->runAction(
      eng::Par(eng::ScaleTo(0.5f, 0.5f * m), eng::MoveTo(0.5f, Vec2(mouth.x, mouth.y - 10))));
  item->runAction(eng::Seq(eng::DelayTime(0.5f), eng::Hide()));
  item->setTag(100);
  copies_[i]->runAction(eng::ScaleTo(0.5f, 0.6f * m));
  if (done_ == Count() && on_all_binned) on_all_binned();
}

void LitterPhase::End(float delay) {
  active_ = false;
  bin_layer_->runAction(
      eng::Seq(eng::DelayTime(delay), eng::EaseBackInOut(eng::MoveTo(2.0f, data_.parked_at))));
  scene_->Hint_Hide();
}
