// What the checkpoint eraser costs in the classroom, the heaviest of its users: one move event of
// the cleaner (the capped stamps at one point and the scan of its 50 checkpoints), and one mask
// (the clear and twelve window-sized pictures drawn into the texture).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "eng_sdl/media.h"
#include "scenes/home/PlayScene.h"
#include "scenes/vehicles/CheckpointEraser.h"
#include "scenes/vehicles/SchoolClassRoom_View.h"

namespace {

constexpr int kMaskPictures = 12;

// The eraser on a bare play scene: the floor's checkpoints, the finger-sized probe and a room of
// window-sized pictures to mask.
class EraserBenchScene : public PlayScene, public Scene_Factories<EraserBenchScene> {
 public:
  EraserBenchScene() : PlayScene(Look{.finger = false, .hint_hand = false}, "EraserBenchScene") {}

  CheckpointEraser eraser;
  eng::Sprite* probe = nullptr;
  std::vector<eng::Node*> room;

 protected:
  void Build() override {
    eraser.Build(*this, {.points = SchoolClassRoom_View::Cleaner_Checkpoints()});
    for (int i = 0; i < kMaskPictures; ++i) {
      room.push_back(Add_Sprite(this, "Bench_Room_" + std::to_string(i) + ".png", {512, 384}));
    }
    probe = Add_Sprite(this, "Image_Moving.png", {0, 0}, 10);
  }
};

EraserBenchScene* makeScene() {
  eng::Runtime::resetForTests();
  auto& pictures = eng::PictureCatalogue::instance();
  pictures.reset();
  pictures.setAssetsDir(
      (std::filesystem::temp_directory_path() / "tidora-bench-no-assets").string());
  pictures.declare("Quillmoor_fire.png", eng::Extent(32, 32));
  pictures.declare("Image_Moving.png", eng::Extent(50, 50));
  for (int i = 0; i < kMaskPictures; ++i) {
    pictures.declare("Bench_Room_" + std::to_string(i) + ".png", eng::Extent(1024, 768));
  }
  eng::sdl::initMedia();
  eng::Scene* scene = eng::Scene::make();
  EraserBenchScene* layer = EraserBenchScene::create();
  scene->attach(layer);
  eng::Runtime::instance()->startWith(scene);
  return layer;
}

// One move of the cleaner after a jump of the finger: 64 stamps at the probe, then the scan of
// all 50 checkpoints, none of which lies under the probe, so none ends the scan early.
void BM_CleanerErasePass(benchmark::State& state) {
  EraserBenchScene* s = makeScene();
  s->eraser.Start();
  s->eraser.Mask(s->room, nullptr);
  const eng::Point previous{900, 600};
  float x = 200;
  for (auto _ : state) {
    const eng::Point touch{x, 760};
    s->probe->place(touch + SchoolClassRoom_View::Cleaner_Probe_Offset);
    benchmark::DoNotOptimize(s->eraser.Erase(s->probe, touch, previous));
    x = x > 800 ? 200 : x + 3;
  }
  if (s->eraser.Done() != 0) state.SkipWithError("the probe marked a checkpoint");
  eng::Runtime::resetForTests();
}
BENCHMARK(BM_CleanerErasePass)->Unit(benchmark::kMillisecond);

// The mask of the towel's wipe, at its largest: the clear and twelve window-sized pictures.
void BM_ClassroomMask(benchmark::State& state) {
  EraserBenchScene* s = makeScene();
  for (auto _ : state) {
    s->eraser.Mask(s->room, nullptr);
    benchmark::DoNotOptimize(s->eraser.Texture()->pixel(512, 384));
  }
  eng::Runtime::resetForTests();
}
BENCHMARK(BM_ClassroomMask)->Unit(benchmark::kMillisecond);

}  // namespace
