/*
 * Builds a sheet holding the panel picture and its tools, and moves it by delayed glides between
 * its parked point and raw (0, 0). Callers ask Hit before Take, because Take checks neither the
 * number nor the tag. Take hands the tool's picture to the scene's finger sprite and sends the
 * panel out.
 */
#include "scenes/home/ToolPanel.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

void ToolPanel::Build(PlayScene& scene, Data data) {
  scene_ = &scene;
  data_ = std::move(data);
  layer_ = scene.Add_Sheet(&scene, data_.parked_at, data_.z);
  picture_ = scene.Add_Sprite(layer_, data_.picture, data_.picture_at, 0, 1);
  picture_->setScale(1.0f);
  for (std::size_t i = 0; i < data_.items.size(); ++i) {
    // Tool numbers start at 1 but items_ at 0, so tool 3 is items_[2].
    const int k = static_cast<int>(i) + 1;
    items_.push_back(scene.Add_Sprite(layer_, PlayScene::Picture(data_.item_pattern, k),
                                      data_.items[i], 0, data_.take_once ? 1 : k));
  }
}

bool ToolPanel::Hit(int k, Point p) const {
  if (k < 1 || k > static_cast<int>(items_.size())) return false;
  // Without take_once the tag is the tool number, so this test would refuse every tool but the
  // first.
  if (data_.take_once && Item(k)->tag() != 1) return false;
  return Item(k)->bounds().contains(p);
}

void ToolPanel::Take(int k, Point p) {
  shell::Play_Effect("Tap.mp3");
  eng::Sprite* item = Item(k);
  if (data_.take_once) item->setTag(2);
  item->setShown(false);
  if (eng::Sprite* finger = scene_->Finger_Sprite) {
    // A take during the previous tool's exit move must not fly off with it.
    finger->stopActions();
    finger->setPicture(item->pictureName());
    finger->setShown(true);
    finger->place(p);
  }
  Slide_Out();
}

void ToolPanel::Slide_In(float delay, float duration) {
  PlayScene::Move(layer_, eng::inOrder(eng::pauseFor(delay), eng::glideTo(duration, Point(0, 0))));
}

void ToolPanel::Slide_Out(float delay, float duration) {
  PlayScene::Move(layer_,
                  eng::inOrder(eng::pauseFor(delay), eng::glideTo(duration, data_.parked_at)));
}
