#include "scenes/vehicles/RoomLitter.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

namespace {

// Over the bin while an item is held; the first ready item's bob after a drop starts from where
// the hand stands.
constexpr HintMotion kOverTheBin{.start = {0, 100}};
constexpr HintMotion kFromWhereItIs{.place_first = false};

constexpr float kFallenY = -500;  // window units: below the bottom of the screen

}  // namespace

void RoomLitter::Set(PlayScene& scene, Data data, std::vector<eng::Sprite*> items,
                     std::vector<eng::Sprite*> copies, eng::Sprite* drop_target,
                     std::vector<eng::Sprite*> bin) {
  scene_ = &scene;
  data_ = data;
  items_ = std::move(items);
  copies_ = std::move(copies);
  drop_target_ = drop_target;
  bin_ = std::move(bin);
  held_ = None_Held;
  done_ = 0;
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
  item->setTag(2);
  const int next = PlayScene::First_Ready(items_);
  if (next >= 0) scene_->Hint_At(items_[next], kFromWhereItIs);

  PlayScene::Move(item, eng::inOrder(eng::glideTo(0.5f, Copy(k)->position()), eng::conceal()));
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
  std::vector<eng::Sprite*> falling = bin_;
  falling.insert(falling.end(), copies_.begin(), copies_.end());
  for (eng::Sprite* s : falling) {
    PlayScene::Move(s, eng::inOrder(eng::pauseFor(1.0f), eng::glideTo(0.5f, {s->x(), kFallenY})));
  }
}
