#include "scenes/vehicles/CheckpointEraser.h"

#include <algorithm>

#include "scenes/home/PlayScene.h"

using eng::Point;

namespace {

constexpr const char* kBrushPicture = "Quillmoor_fire.png";
// Far off screen: the brush is only ever seen through what it erases.
constexpr Point kBrushParked{12000, 12000};
constexpr int kCheckpointZ = 20000;
constexpr int kBrushZ = -1;

// Drawn with it, the brush keeps (1 - its alpha) of what lies under it, colour and alpha alike.
constexpr eng::Blend kEraserBlend{eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha};

// A node's position in another node's space (through the world when their parents differ).
Point Position_In(const eng::Node* space, const eng::Node* n) {
  if (n->parent() == space || n->parent() == nullptr) return n->position();
  return space->worldToLocal(n->parent()->localToWorld(n->position()));
}

}  // namespace

void CheckpointEraser::Build(PlayScene& scene, const Data& data) {
  scene_ = &scene;
  work_sound_ = data.work_sound;
  eng::Node* parent = data.parent != nullptr ? data.parent : &scene;

  const int w = static_cast<int>(scene.Window_Size.width);
  const int h = static_cast<int>(scene.Window_Size.height);
  texture_ = eng::Canvas::make(w, h);
  texture_->place(scene.Window_Size.width / 2, scene.Window_Size.height / 2);
  parent->attach(texture_, data.texture_z);

  brush_ = eng::Sprite::make(kBrushPicture);
  brush_->setBlend(kEraserBlend);
  brush_->setScale(Brush_Scale);
  brush_->place(kBrushParked);
  parent->attach(brush_, kBrushZ);

  const int capacity = std::max(data.capacity, static_cast<int>(data.points.size()));
  for (int k = 0; k < capacity; ++k) {
    eng::Sprite* checkpoint = scene.Add_Sprite(&scene, kBrushPicture, {0, 0}, kCheckpointZ, 1);
    checkpoint->setAlpha(0);
    checkpoints_.push_back(checkpoint);
  }
  Place(data.points);
}

void CheckpointEraser::Place(std::span<const Design_Point> points) {
  count_ = std::min(static_cast<int>(points.size()), Capacity());
  for (int k = 0; k < count_; ++k) checkpoints_[k]->place(shell::Design(points[k]));
}

void CheckpointEraser::Start() {
  for (int k = 0; k < count_; ++k) checkpoints_[k]->setTag(1);
  done_ = 0;
  live_ = true;
}

void CheckpointEraser::Mask(const std::vector<eng::Node*>& pictures, eng::Node* dirt) {
  // Each picture is drawn as it stands relative to the texture's parent, so a squeezed layer
  // does not squeeze the copy: the texture is squeezed with the layer when it is shown.
  texture_->beginCleared(0, 0, 0, 0);
  for (eng::Node* picture : pictures) texture_->drawNode(picture);
  texture_->end();
  if (dirt != nullptr) dirt->setShown(false);
}

bool CheckpointEraser::Erase(const eng::Node* probe, Point current, Point previous) {
  if (!live_ || probe == nullptr) return false;
  Stamp(probe, current.distance(previous));

  const eng::Box reach = probe->bounds();
  for (int k = 0; k < count_; ++k) {
    eng::Sprite* checkpoint = checkpoints_[k];
    if (checkpoint->tag() != 1 || !reach.overlaps(checkpoint->bounds())) continue;
    // Only a new mark starts the sound: rubbing over marked ground stays silent.
    scene_->Work_Sound_Start(work_sound_);
    checkpoint->setTag(2);
    ++done_;
    if (on_mark) on_mark(k);
    if (done_ >= Threshold()) {
      Complete();
      return true;
    }
  }
  return false;
}

void CheckpointEraser::Stamp(const eng::Node* probe, float distance) {
  // Every stamp of one event lands on the probe's one point: a faster stroke erases deeper
  // where the brush is part clear, and leaves gaps between the points of successive events.
  texture_->stampAt(brush_, Position_In(brush_->parent(), probe), distance);
}

void CheckpointEraser::Complete() {
  live_ = false;
  scene_->Work_Sound_Stop();
  texture_->clear(0, 0, 0, 0);
  if (on_complete) on_complete();
}
