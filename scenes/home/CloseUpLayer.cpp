/*
 * Makes a close-up's layer, adds its sprites and converts points into its space; Make_Layer must
 * succeed before Add_Child or To_Local, which use both pointers unchecked.
 */
#include "scenes/home/CloseUpLayer.h"

#include "scenes/home/PlayScene.h"

using eng::Point;

bool CloseUpLayer::Make_Layer(PlayScene& scene, Point raw_at, int z) {
  eng::ColourPane* layer = scene.Add_Sheet(&scene, raw_at, z);
  if (layer == nullptr) return false;
  scene_ = &scene;
  layer_ = layer;
  return true;
}

eng::Sprite* CloseUpLayer::Add_Child(const std::string& picture, Design_Point at, int z, int tag) {
  return scene_->Add_Sprite(layer_, picture, at, z, tag);
}

bool CloseUpLayer::Is_Moving() const {
  return layer_ != nullptr && layer_->actionCount() > 0;
}

bool CloseUpLayer::Hit(const eng::Node* child, Point p) {
  return child != nullptr && child->bounds().contains(p);
}

Point CloseUpLayer::To_Local(Point layer_point) const {
  // Going through world space takes the layer's current place and scale into account, even in
  // mid-slide.
  return layer_->worldToLocal(scene_->localToWorld(layer_point));
}
