// What drawing costs: one 1024 x 768 frame off screen (with and without a stamp before it), and
// one eraser stamp into a window-sized render texture.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "eng/engine.h"
#include "eng_sdl/media.h"

namespace {

void setUpPictures() {
  eng::Runtime::resetForTests();
  auto& pics = eng::PictureCatalogue::instance();
  pics.reset();
  pics.setAssetsDir((std::filesystem::temp_directory_path() / "tidora-bench-no-assets").string());
  pics.declare("Bench_Background.png", eng::Extent(1024, 768));
  pics.declare("Quillmoor_fire.png", eng::Extent(32, 32));
  for (int i = 0; i < 8; ++i) {
    pics.declare("Bench_Item_" + std::to_string(i) + ".png", eng::Extent(90 + 10 * i, 70 + 5 * i));
  }
  eng::sdl::initMedia();
}

// A busy play screen: a full-window background, forty items (four turned, ten half clear), an
// eraser texture over all of it, a label, a burst in flight and a hint hand.
eng::Scene* busyScene() {
  auto* scene = eng::Scene::make();
  auto* layer = eng::Pane::make();
  scene->attach(layer);
  auto* bg = eng::Sprite::make("Bench_Background.png");
  bg->place(512, 384);
  layer->attach(bg, -1);
  for (int i = 0; i < 40; ++i) {
    auto* s = eng::Sprite::make("Bench_Item_" + std::to_string(i % 8) + ".png");
    s->place(60.0f + (i % 10) * 100.0f, 120.0f + (i / 10) * 160.0f);
    if (i % 10 == 3) s->setAngle(15.0f * i);
    if (i % 4 == 0) s->setAlpha(128);
    layer->attach(s, i % 5);
  }
  auto* rt = eng::Canvas::make(1024, 768);
  rt->place(512, 384);
  layer->attach(rt, 3);
  // As after the eraser's set-up: the texture holds an opaque copy of the dirt, with a wiped
  // stripe through it.
  rt->beginCleared(0.4f, 0.3f, 0.2f, 1.0f);
  auto* brush = eng::Sprite::make("Quillmoor_fire.png");
  brush->setBlend({eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
  brush->setScale(5);
  layer->attach(brush, -1);
  for (int x = 100; x < 900; x += 4) {
    brush->place(static_cast<float>(x), 400.0f);
    rt->drawNode(brush);
  }
  brush->place(12000, 12000);
  rt->end();
  auto* label = eng::Caption::make("Tidora", "Marker Felt.ttf", 30);
  label->place(512, 740);
  layer->attach(label, 10);
  auto* burst = eng::Emitter::make("ExplodingRing.plist");
  burst->place(512, 384);
  layer->attach(burst, 100);
  for (int i = 0; i < 10; ++i) burst->tick(1.0f / 60.0f);
  auto* hand = eng::Sprite::make("Hand_Hint.png");
  hand->place(700, 500);
  layer->attach(hand, 15000);
  return scene;
}

void BM_OffscreenFrame(benchmark::State& state) {
  setUpPictures();
  eng::Scene* scene = busyScene();
  eng::sdl::Offscreen off;
  off.renderNode(scene);  // pictures and textures made once, as after the first frame
  for (auto _ : state) {
    off.renderNode(scene);
    benchmark::DoNotOptimize(off.pixel(512, 384));
  }
  eng::Runtime::resetForTests();
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond);

// The busy scene with its eraser texture and brush at hand, the brush partly clear so that every
// stamp keeps changing texels, drawn once by `off` (its textures made).
struct Erasing {
  eng::Scene* scene = nullptr;
  eng::Canvas* texture = nullptr;
  eng::Sprite* brush = nullptr;
};
Erasing erasingScene(eng::sdl::Offscreen& off) {
  setUpPictures();
  Erasing e;
  e.scene = busyScene();
  for (eng::Node* n : e.scene->children().front()->children()) {
    if (!e.texture) e.texture = dynamic_cast<eng::Canvas*>(n);
    if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->pictureName() == "Quillmoor_fire.png") {
      e.brush = s;
    }
  }
  e.brush->setAlpha(40);
  off.renderNode(e.scene);
  return e;
}

// A frame while the finger rubs: one eraser stamp into the scene's texture, then the frame, which
// has to show the texture's new content.
void BM_OffscreenFrameWhileErasing(benchmark::State& state) {
  eng::sdl::Offscreen off;
  const Erasing e = erasingScene(off);
  float x = 100;
  for (auto _ : state) {
    e.texture->stampAt(e.brush, {x, 600}, 1.0f);  // one stamp, as a short finger move makes
    off.renderNode(e.scene);
    benchmark::DoNotOptimize(off.pixel(512, 384));
    x = x > 900 ? 100 : x + 3;
  }
  eng::Runtime::resetForTests();
}
BENCHMARK(BM_OffscreenFrameWhileErasing)->Unit(benchmark::kMillisecond);

// A fast stroke: 48 stamps between two frames (a finger crossing a fifth of the window in one
// frame), more than the texture keeps areas for; the frame re-uploads the stroke's strip.
void BM_OffscreenFrameAfterFastStroke(benchmark::State& state) {
  eng::sdl::Offscreen off;
  const Erasing e = erasingScene(off);
  float y = 100;
  for (auto _ : state) {
    for (int i = 0; i < 48; ++i) e.texture->stampAt(e.brush, {300.0f + 4.0f * i, y}, 1.0f);
    off.renderNode(e.scene);
    benchmark::DoNotOptimize(off.pixel(512, 384));
    y = y > 700 ? 100 : y + 7;
  }
  eng::Runtime::resetForTests();
}
BENCHMARK(BM_OffscreenFrameAfterFastStroke)->Unit(benchmark::kMillisecond);

// One stamp of the brush at scale 5 with (Zero, OneMinusSrcAlpha).
void BM_EraserStamp(benchmark::State& state) {
  setUpPictures();
  auto* layer = eng::Pane::make();
  auto* rt = eng::Canvas::make(1024, 768);
  rt->place(512, 384);
  layer->attach(rt, 3);
  rt->beginCleared(0.5f, 0.4f, 0.3f, 1.0f);
  rt->end();
  auto* brush = eng::Sprite::make("Quillmoor_fire.png");
  brush->setBlend({eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
  brush->setScale(5);
  brush->setAlpha(40);  // partial, so every stamp keeps changing texels
  layer->attach(brush, -1);
  float x = 100;
  for (auto _ : state) {
    rt->stampAt(brush, {x, 384}, 1.0f);
    x = x > 900 ? 100 : x + 3;
  }
  benchmark::DoNotOptimize(rt->pixel(500, 384));
  eng::Runtime::resetForTests();
}
BENCHMARK(BM_EraserStamp)->Unit(benchmark::kMicrosecond);

}  // namespace
