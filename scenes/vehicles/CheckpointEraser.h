// The checkpoint eraser: a dirt picture wiped away under a tool, wherever the tool passes.
//
// When a task starts, the user draws the clean background and the dirt over it into a
// window-sized eraser texture (Mask) and hides the live dirt sprite: the screen looks the same,
// but the dirt now consists of the texture's texels. Each move of the finger stamps the eraser
// brush into the texture at the erase probe, which clears the texels there, so the clean picture
// below shows through.
//
// Progress is not measured on pixels. Invisible checkpoints stand at hand-placed points over the
// dirt; one is marked the first time the probe's box meets it, and the task completes once all
// but five are marked. The texture is then cleared, so no dirt is left anywhere, even where a
// few checkpoints were never reached.
//
// A member of each scene that erases (the bus interior, the classroom, the court). The scene
// builds it once, gives each task its checkpoint table, says which sprite is the probe and where
// it stands, chooses the pictures of the mask and adds the completion steps of its own. The
// texture, the brush and the checkpoints are children of the scene's tree; the eraser keeps
// plain pointers to them for the scene's life.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "eng/engine.h"
#include "shell/Shell_Common.h"

class PlayScene;

class CheckpointEraser {
 public:
  // A task completes with all but this many of its checkpoints marked.
  static constexpr int Spared = 5;
  static constexpr float Brush_Scale = 5.0f;

  struct Data {
    int capacity = 0;                      // checkpoints made: as many as the largest task needs
    std::span<const Design_Point> points;  // the first task's, in scan order
    // Where the texture (and the brush beside it) lives; none: the scene layer. The
    // checkpoints always stand in the scene layer.
    eng::Node* parent = nullptr;
    int texture_z = 3;
    const char* work_sound = "Rubbing.mp3";
  };

  // Makes the empty texture at the window's centre, the brush parked far off screen, and the
  // checkpoints (invisible, ready) at the first task's points.
  void Build(PlayScene& scene, const Data& data);

  // The checkpoints of the next task: the first points.size() of them move to these points and only
  // they take part from now on. Their tags stay as they are until Start.
  void Place(std::span<const Design_Point> points);
  // A task begins: its checkpoints are ready again, none is marked, and moves erase and mark.
  void Start();

  // The picture to erase: the texture is cleared, each node is drawn into it in order with its
  // current place, scale and opacity (hidden ones draw nothing), and the content is final on
  // return. Then `dirt` (when given) is hidden: from now on only the texture shows it.
  void Mask(const std::vector<eng::Node*>& pictures, eng::Node* dirt);

  // One move event of a live task, after the scene has put the probe in its place: ceil(d)
  // stamps of the brush at the probe (d is the distance between the touch's previous and
  // current points; at most eng::Canvas::kMaxStamps, none when it did not move), then the scan. The
  // scan marks every ready checkpoint whose box meets the probe's, in table order, starts the work
  // sound at each new mark and completes the task at its threshold; checkpoints after that one are
  // not looked at. Returns whether this move completed the task. Does nothing while no task is
  // live.
  bool Erase(const eng::Node* probe, eng::Point current, eng::Point previous);

  // After each new mark (the checkpoint's index from 0), before the threshold is tested.
  std::function<void(int)> on_mark;
  // At the completion, once moves have stopped counting, the work sound has stopped and the
  // texture is clear: the scene's own steps (its drag mode, the burst, what follows).
  std::function<void()> on_complete;

  bool Live() const { return live_; }
  int Count() const { return count_; }
  int Done() const { return done_; }
  // The number of marks that completes the current task.
  int Threshold() const { return count_ - Spared; }
  eng::Canvas* Texture() const { return texture_; }
  eng::Sprite* Brush() const { return brush_; }
  eng::Sprite* Checkpoint(int k) const { return checkpoints_[k]; }
  int Capacity() const { return static_cast<int>(checkpoints_.size()); }

 private:
  // The stamps of a move of `distance` at the probe, in one drawing session (also when there
  // are none).
  void Stamp(const eng::Node* probe, float distance);
  void Complete();

  PlayScene* scene_ = nullptr;
  const char* work_sound_ = nullptr;
  eng::Canvas* texture_ = nullptr;
  eng::Sprite* brush_ = nullptr;
  std::vector<eng::Sprite*> checkpoints_;
  int count_ = 0;
  int done_ = 0;
  bool live_ = false;
};
