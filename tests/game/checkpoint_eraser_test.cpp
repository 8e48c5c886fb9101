// The checkpoint eraser on a bare play scene of its own: the mask, the stamps, the marks and the
// completion, with a brush whose core is opaque and whose ring is part clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/home/PlayScene.h"
#include "scenes/vehicles/CheckpointEraser.h"
#include "support/GameDriver.h"
#include "support/Strokes.h"

using eng::Point;
using eng::Rgba;

namespace {

// The brush: 8 x 8 texels, the middle 4 x 4 opaque, the ring around them at alpha 3, so faint that
// each stamp of a move still shows in it, up to the cap. At scale 5 it covers 40 x 40 texels: the
// core 20 x 20 around the probe, the ring 10 texels beyond it on every side.
constexpr int kRingAlpha = 3;
eng::PixelImagePtr Brush_Pixels() {
  auto img = std::make_shared<eng::PixelImage>();
  img->width = img->height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool core = x >= 2 && x < 6 && y >= 2 && y < 6;
      const std::uint8_t a = core ? 255 : kRingAlpha;
      img->rgba.insert(img->rgba.end(), {a, a, a, a});  // white, premultiplied
    }
  }
  return img;
}

// Eight checkpoints: five close together at the cluster, three far apart.
constexpr Point kCluster{200, 600};
const std::vector<Design_Point> kTable = {{200, 600}, {790, 120}, {205, 602}, {198, 597},
                                          {900, 120}, {202, 604}, {990, 120}, {196, 601}};

// A play scene whose every move puts the probe at the finger and erases.
class EraseScene : public PlayScene, public Scene_Factories<EraseScene> {
 public:
  EraseScene() : PlayScene(Look{.background = "Test_Clean.png", .finger = false}, "EraseScene") {}

  eng::Sprite* Dirt = nullptr;
  eng::Sprite* Probe = nullptr;
  // A probe in a sheet moved off the layer's origin, as tools on a panel are.
  eng::ColourPane* Sheet = nullptr;
  eng::Sprite* Sheet_Probe = nullptr;
  bool Use_Sheet_Probe = false;
  CheckpointEraser Eraser;
  std::vector<int> Marks;
  int Completions = 0;

 protected:
  void Build() override {
    Dirt = Add_Sprite(this, "Test_Dirt.png", {300, 300});
    Probe = Add_Sprite(this, "Test_Probe.png", {0, 0}, 10);
    Sheet = Add_Sheet(this, {100, 50}, 10);
    Sheet_Probe = Add_Sprite(Sheet, "Test_Probe.png", {0, 0});
    Eraser.Build(*this, {.capacity = 8, .points = kTable});
    Eraser.on_mark = [this](int k) { Marks.push_back(k); };
    Eraser.on_complete = [this] { ++Completions; };
  }
  void Touch_Moved(Point p, eng::Finger* touch) override {
    eng::Sprite* probe = Use_Sheet_Probe ? Sheet_Probe : Probe;
    probe->place(Use_Sheet_Probe ? p - Sheet->position() : p);
    Eraser.Erase(probe, touch->point(), touch->previousPoint());
  }
};

// round(v * (255 - a) / 255): what one stamp of alpha a leaves of a channel.
int After_Stamps(int v, int a, int stamps) {
  for (int i = 0; i < stamps; ++i) v = static_cast<int>(std::lround(v * (255 - a) / 255.0));
  return v;
}

class CheckpointEraserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.launch();
    eng::PictureCatalogue& pictures = eng::PictureCatalogue::instance();
    pictures.declare("Test_Clean.png", {1024, 768});
    pictures.declare("Test_Dirt.png", {200, 100});
    pictures.declare("Test_Probe.png", {20, 20});
    pictures.declare("Quillmoor_fire.png", {8, 8});
    eng::setPictureSource([](const std::string& picture, eng::Extent) {
      return picture == "Quillmoor_fire.png" ? Brush_Pixels() : nullptr;
    });
    eng::Scene* scene = eng::Scene::make();
    room = EraseScene::create();
    scene->attach(room);
    eng::Runtime::instance()->switchTo(scene);
    game.frames(1);
    texture = room->Eraser.Texture();
  }
  void TearDown() override { eng::setPictureSource({}); }

  Rgba Texel(Point p) const { return texture->pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
  bool Texture_Clear() const {
    const auto& px = texture->rgba();
    return std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 0; });
  }
  void Stroke(Point from, Point to) {
    game.h().down(from.x, from.y);
    game.h().move(to.x, to.y);
    game.h().up(to.x, to.y);
  }

  testkit::GameDriver game;
  EraseScene* room = nullptr;
  eng::Canvas* texture = nullptr;
  const Rgba clean = eng::placeholderColor("Test_Clean.png");
  const Rgba dirt = eng::placeholderColor("Test_Dirt.png");
};

TEST_F(CheckpointEraserTest, TheMaskHoldsTheBackgroundUnderTheDirtAndHidesTheDirt) {
  // Placed, sized and parked as the eraser's users expect.
  EXPECT_EQ(texture->pixelWidth(), 1024);
  EXPECT_EQ(texture->pixelHeight(), 768);
  EXPECT_EQ(texture->position(), Point(512, 384));
  EXPECT_EQ(texture->depth(), 3);
  EXPECT_EQ(room->Eraser.Brush()->position(), Point(12000, 12000));
  EXPECT_EQ(room->Eraser.Brush()->scale(), 5.0f);
  ASSERT_EQ(room->Eraser.Capacity(), 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(room->Eraser.Checkpoint(k)->position(), Point(kTable[k].x, kTable[k].y));
    EXPECT_EQ(room->Eraser.Checkpoint(k)->alpha(), 0);
    EXPECT_EQ(room->Eraser.Checkpoint(k)->tag(), 1);
  }

  // Before the mask the texture is empty, and a stamp into it changes nothing that shows.
  EXPECT_TRUE(Texture_Clear());
  room->Eraser.Start();
  Stroke({290, 300}, {300, 300});
  EXPECT_TRUE(Texture_Clear());

  room->Eraser.Mask({room->Background, room->Dirt}, room->Dirt);
  EXPECT_FALSE(room->Dirt->isShown());
  EXPECT_EQ(Texel({300, 300}), dirt);
  EXPECT_EQ(Texel({201, 251}), dirt);
  EXPECT_EQ(Texel({199, 300}), clean);
  EXPECT_EQ(Texel({1023, 767}), clean);
  EXPECT_EQ(Texel({0, 0}), clean);
}

TEST_F(CheckpointEraserTest, EachMoveStampsCeilOfItsDistanceAtTheProbeOnly) {
  struct Case {
    float d;
    int stamps;
  };
  // After a jump the stamps stop at the cap.
  for (Case c : {Case{0.0f, 0}, Case{0.4f, 1}, Case{1.0f, 1}, Case{2.5f, 3}, Case{3.0f, 3},
                 Case{40.0f, 40}, Case{700.0f, 64}}) {
    SCOPED_TRACE(c.d);
    room->Dirt->setShown(true);
    room->Eraser.Start();
    room->Eraser.Mask({room->Background, room->Dirt}, room->Dirt);
    const Point at{300, 300};
    const Point from{at.x + 0.8f * c.d, at.y + 0.6f * c.d};
    Stroke(from, at);

    const Rgba core = Texel(at);
    const Rgba ring = Texel({at.x - 15, at.y});
    const Rgba beyond = Texel({at.x - 21, at.y});
    if (c.stamps == 0) {
      EXPECT_EQ(core, dirt);
    } else {
      EXPECT_EQ(core, (Rgba{0, 0, 0, 0}));
    }
    EXPECT_EQ(ring.r, After_Stamps(dirt.r, kRingAlpha, c.stamps));
    EXPECT_EQ(ring.g, After_Stamps(dirt.g, kRingAlpha, c.stamps));
    EXPECT_EQ(ring.a, After_Stamps(255, kRingAlpha, c.stamps));
    EXPECT_EQ(beyond, dirt);
    // The stamps are not spread along the stroke: where it began stays as it was.
    if (c.d == 40.0f) {
      EXPECT_EQ(Texel(from), dirt);
    }
    // No mark is left at the texture's origin, whatever the brush.
    EXPECT_EQ(Texel({0, 0}), clean);
    EXPECT_EQ(Texel({20, 20}), clean);
    EXPECT_EQ(Texel({79, 79}), clean);
    EXPECT_EQ(room->Eraser.Brush()->position(), Point(12000, 12000));
  }
}

TEST_F(CheckpointEraserTest, ACheckpointIsMarkedOnceAndOnlyANewMarkStartsTheSound) {
  room->Eraser.Start();
  room->Eraser.Mask({room->Background, room->Dirt}, room->Dirt);
  // Far from every checkpoint: stamps, no mark, no sound.
  Stroke({500, 400}, {510, 400});
  EXPECT_EQ(room->Eraser.Done(), 0);
  EXPECT_EQ(game.rec().countEffect("Rubbing.mp3"), 0u);

  // Checkpoint 2 alone; a move of distance 0 still marks, and the loop starts once.
  game.h().down(790, 120);
  game.h().move(790, 120);
  EXPECT_EQ(room->Eraser.Checkpoint(1)->tag(), 2);
  EXPECT_EQ(room->Eraser.Done(), 1);
  EXPECT_EQ(room->Marks, std::vector<int>({1}));
  EXPECT_EQ(game.rec().countEffect("Rubbing.mp3"), 1u);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 1u);
  // The lift stops the loop; rubbing again over the marked checkpoint neither counts nor sounds.
  game.h().up(790, 120);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  Stroke({780, 120}, {795, 121});
  EXPECT_EQ(room->Eraser.Done(), 1);
  EXPECT_EQ(game.rec().countEffect("Rubbing.mp3"), 1u);
  // A mark counts the box alone, whatever the brush left under it.
  Stroke({900, 121}, {900, 121});
  EXPECT_EQ(room->Eraser.Checkpoint(4)->tag(), 2);
  EXPECT_EQ(room->Eraser.Done(), 2);
  EXPECT_EQ(game.rec().countEffect("Rubbing.mp3"), 2u);
}

TEST_F(CheckpointEraserTest, TheThresholdCompletesOnceClearsTheTextureAndEndsTheTask) {
  room->Eraser.Start();
  room->Eraser.Mask({room->Background, room->Dirt}, room->Dirt);
  ASSERT_EQ(room->Eraser.Threshold(), 3);

  // Five ready checkpoints under one move: the first three in table order are marked, the
  // third completes, and the two after it are not looked at.
  game.h().down(kCluster.x, kCluster.y);
  game.h().move(kCluster.x + 1, kCluster.y);
  EXPECT_EQ(room->Marks, std::vector<int>({0, 2, 3}));
  EXPECT_EQ(room->Eraser.Done(), 3);
  EXPECT_EQ(room->Eraser.Checkpoint(5)->tag(), 1);
  EXPECT_EQ(room->Eraser.Checkpoint(7)->tag(), 1);
  EXPECT_EQ(room->Completions, 1);
  EXPECT_FALSE(room->Eraser.Live());
  EXPECT_TRUE(Texture_Clear());
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_FALSE(room->Dirt->isShown());

  // Later moves neither stamp nor mark, even over fresh dirt in the texture.
  room->Dirt->setShown(true);
  room->Eraser.Mask({room->Background, room->Dirt}, room->Dirt);
  game.h().move(300, 300);
  game.h().move(kCluster.x, kCluster.y);
  game.h().up(kCluster.x, kCluster.y);
  EXPECT_EQ(Texel({300, 300}), dirt);
  EXPECT_EQ(room->Eraser.Done(), 3);
  EXPECT_EQ(room->Completions, 1);
}

TEST_F(CheckpointEraserTest, ASecondTaskIsPreparedAfresh) {
  room->Eraser.Start();
  Stroke({kCluster.x, kCluster.y}, {kCluster.x + 1, kCluster.y});
  ASSERT_EQ(room->Completions, 1);

  // Six of the eight take part now, at new places; their marks stay until the task starts.
  const std::vector<Design_Point> second = {{600, 300}, {640, 300}, {680, 300},
                                            {720, 300}, {760, 300}, {800, 300}};
  room->Eraser.Place(second);
  EXPECT_EQ(room->Eraser.Count(), 6);
  EXPECT_EQ(room->Eraser.Threshold(), 1);
  EXPECT_EQ(room->Eraser.Checkpoint(0)->tag(), 2);
  EXPECT_EQ(room->Eraser.Checkpoint(0)->position(), Point(600, 300));
  EXPECT_EQ(room->Eraser.Checkpoint(7)->position(),
            Point(kTable[7].x, kTable[7].y));  // left where it was
  room->Eraser.Start();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(room->Eraser.Checkpoint(k)->tag(), 1);
  EXPECT_EQ(room->Eraser.Done(), 0);
  EXPECT_TRUE(room->Eraser.Live());

  // Checkpoints beyond the count take no part, even under the probe.
  room->Marks.clear();
  Stroke({kCluster.x, kCluster.y}, {kCluster.x, kCluster.y});
  EXPECT_TRUE(room->Marks.empty());
  EXPECT_EQ(room->Eraser.Checkpoint(7)->tag(), 1);

  // The mask is drawn anew, and a probe in another node's space stamps where it is drawn.
  room->Dirt->setShown(true);
  room->Eraser.Mask({room->Background, room->Dirt}, room->Dirt);
  EXPECT_EQ(Texel({300, 300}), dirt);
  room->Use_Sheet_Probe = true;
  Stroke({300, 290}, {300, 300});
  room->Use_Sheet_Probe = false;
  EXPECT_EQ(Texel({300, 300}), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(Texel({200, 250}), dirt);
  Stroke({640, 310}, {640, 300});
  EXPECT_EQ(room->Completions, 2);
}

}  // namespace
