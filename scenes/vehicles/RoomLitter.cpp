/*
 * Pairs each item with an in-bin copy and carries it through two states: tag 1 while it can be
 * picked, tag 2 once binned. Pick sets held_, Follow moves that item on each touch move and calls
 * Bin on contact, and Bin counts it in done_. Build must run first, since the other methods use
 * its sprites and scene_.
 */
#include "scenes/vehicles/RoomLitter.h"

#include <string>

#include "scenes/home/PlayScene.h"

using eng::Point;

namespace {

// Over the bin while an item is held; the first ready item's bob after a drop starts from where
// the hand stands.
constexpr HintMotion kOverTheBin{.start = {0, 100}};
constexpr HintMotion kFromWhereItIs{.place_first = false};

constexpr float kFallenY = -500;  // window units: below the bottom of the screen

}  // namespace

void RoomLitter::Build(PlayScene& scene, Data data) {
  scene_ = &scene;
  data_ = std::move(data);
  // Stops at the shorter list, so Item(k) and Copy(k) always pair up: five items with four copies
  // give four pairs.
  for (std::size_t i = 0; i < data_.items.size() && i < data_.copies.size(); ++i) {
    const std::string picture = PlayScene::Picture(data_.item_pattern, static_cast<int>(i) + 1);
    items_.push_back(scene.Add_Sprite(&scene, picture, data_.items[i], data_.item_z, 1));
    eng::Sprite* copy = scene.Add_Sprite(&scene, picture, data_.copies[i], 2);
    copy->setScale(0.0f);
    copies_.push_back(copy);
  }
  dustbin_top_ = scene.Add_Sprite(&scene, "Tidora_Dustbin_Top.png", data_.bin_top_at, 0);
  dustbin_ = scene.Add_Sprite(&scene, "Tidora_Dustbin.png", data_.bin_at, 3);
  drop_target_ = scene.Add_Sprite(&scene, "DustbinDummy.png", data_.drop_at, 0);
  drop_target_->setScale(0.5f * shell::Fx(), 0.5f * shell::Fy());
  drop_target_->setShown(false);
}

void RoomLitter::Pick(Point p) {
  // Every item under the finger comes along; the last one is held.
  for (int k = 1; k <= Count(); ++k) {
    eng::Sprite* item = Item(k);
    if (item->tag() != 1 || !item->bounds().contains(p)) continue;
    shell::Play_Effect("Tap.mp3");
    item->place(p);
    held_ = k;
    scene_->Hint_At(drop_target_, kOverTheBin);
  }
}

bool RoomLitter::Follow(Point p) {
  // Binned (100) is rejected by the upper bound, which holds only while there are fewer than 100
  // items.
  if (held_ < 1 || held_ > Count()) return false;
  eng::Sprite* item = Item(held_);
  item->place(p);
  if (!item->bounds().overlaps(drop_target_->bounds())) return false;
  Bin(held_);
  return true;
}

void RoomLitter::Bin(int k) {
  scene_->Hint_Hide();
  eng::Sprite* item = Item(k);
  // Retagged before First_Ready runs, so the hint cannot return to this item.
  item->setTag(2);
  const int next = PlayScene::First_Ready(items_);
  if (next >= 0) scene_->Hint_At(items_[next], kFromWhereItIs);

  PlayScene::Move(item, eng::inOrder(eng::glideTo(0.5f, Copy(k)->position()), eng::conceal()));
  // The 0.5 s pause lasts as long as the item's glide, so the copy starts growing when the item
  // arrives.
  Copy(k)->animate(eng::inOrder(eng::pauseFor(0.5f),
                                eng::growTo(0.5f, data_.copy_scale * shell::Mean_Scale()),
                                eng::reveal()));
  held_ = Binned;
  ++done_;
  if (done_ < Count()) return;
  Fall_Away();
  if (on_all_binned) on_all_binned();
}

void RoomLitter::Fall_Away() {
  std::vector<eng::Sprite*> falling = {dustbin_, dustbin_top_};
  falling.insert(falling.end(), copies_.begin(), copies_.end());
  for (eng::Sprite* s : falling) {
    // The 1 s wait covers the last copy's 0.5 s pause and 0.5 s growth.
    PlayScene::Move(s, eng::inOrder(eng::pauseFor(1.0f), eng::glideTo(0.5f, {s->x(), kFallenY})));
  }
}
