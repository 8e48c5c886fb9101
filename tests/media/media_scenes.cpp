/*
 * Builds the picture trees that the media tests draw, and the folder their assets live in. The
 * fixture resets the engine's process-wide state around each test, so no scene, picture size or
 * cached media carries over. The builders declare picture sizes in the shared catalogue, then hang
 * sprites, panes and canvases under a new root at chosen depths and return it for the caller to
 * draw. One helper instead drives the runtime itself, stopping part-way through a change of scene.
 */
#include "media_scenes.h"

#include <unistd.h>

#include "eng_sdl/media.h"

namespace media_scenes {

void AssetsFolder::SetUp() {
  eng::Runtime::resetForTests();
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite, test name and process id together keep tests that run at the same time out of each
  // other's folders.
  assets_ =
      std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "_" +
                                                test->name() + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets_);
  auto& pictures = eng::PictureCatalogue::instance();
  pictures.reset();
  pictures.setAssetsDir(assets_.string());
  eng::sdl::clearMediaCaches();
  eng::sdl::initMedia();
}

// The runtime is reset before the media caches are cleared, and the folder goes last, once neither
// step can need its files.
void AssetsFolder::TearDown() {
  eng::Runtime::resetForTests();
  eng::sdl::clearMediaCaches();
  std::filesystem::remove_all(assets_);
}

eng::media::Bitmap twoTone(int w, int h, eng::Rgba left, eng::Rgba right) {
  eng::media::Bitmap b;
  b.width = w;
  b.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With an odd width the right half gets the extra column: for w = 5, columns 0 and 1 are
      // left and 2 to 4 are right.
      const eng::Rgba c = x < w / 2 ? left : right;
      b.rgba.insert(b.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  return b;
}

void writeTwoTonePng(const std::filesystem::path& path, int w, int h, eng::Rgba left,
                     eng::Rgba right) {
  eng::media::writePng(path.string(), twoTone(w, h, left, right));
}

// Each item shows one feature by itself: a turn, half opacity, a corner pivot, a child of a turned
// parent, mirroring and text. TwoTone.png is the one picture whose size is not declared here.
eng::Node* knownTree() {
  auto& pics = eng::PictureCatalogue::instance();
  pics.declare("Red_Box.png", eng::Extent(100, 50));
  pics.declare("Half.png", eng::Extent(60, 60));
  pics.declare("Corner.png", eng::Extent(40, 40));
  pics.declare("Bar.png", eng::Extent(100, 20));
  pics.declare("Tip.png", eng::Extent(10, 10));
  auto* root = eng::Node::make();
  root->attach(eng::ColourPane::make(kBackground), -10);

  auto* a = eng::Sprite::make("Red_Box.png");
  a->place(200, 600);
  a->setAngle(90);
  root->attach(a);

  auto* b = eng::Sprite::make("Half.png");
  b->place(500, 600);
  b->setAlpha(128);
  root->attach(b);

  auto* c = eng::Sprite::make("Corner.png");
  // With the pivot at the origin the 40 by 40 picture reaches from (800, 600) to (840, 640).
  c->setPivot(eng::Point(0, 0));
  c->place(800, 600);
  root->attach(c);

  auto* bar = eng::Sprite::make("Bar.png");
  bar->place(300, 300);
  bar->setAngle(90);
  root->attach(bar);
  auto* tip = eng::Sprite::make("Tip.png");
  tip->place(95, 10);  // right end, before the turn
  bar->attach(tip);

  auto* flipped = eng::Sprite::make("TwoTone.png");
  flipped->place(700, 300);
  flipped->setMirrored(true);
  root->attach(flipped);

  auto* label = eng::Caption::make("Hello", "Marker Felt.ttf", 40);
  label->place(512, 200);
  root->attach(label);
  return root;
}

// Returns the canvas and the brush beside the root so that the caller can do the erasing; nothing
// is drawn into the canvas here.
ErasingTree erasingTree() {
  auto* root = eng::Node::make();
  root->attach(eng::ColourPane::make({0, 0, 255, 255}), -10);
  auto* rt = eng::Canvas::make(1024, 768);
  rt->place(512, 384);
  root->attach(rt, 3);
  eng::PictureCatalogue::instance().declare("Brush.png", eng::Extent(10, 10));
  auto* brush = eng::Sprite::make("Brush.png");
  // The brush adds no colour and multiplies what is there by one minus its own alpha: an opaque
  // pixel wipes the canvas clear, a transparent one leaves it alone.
  brush->setBlend({eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
  root->attach(brush, -1);
  return {root, rt, brush};
}

// A room with items in it lies under a canvas of dirt, through which a brush has rubbed holes.
// With clipped set, the canvas is drawn between a clip's opening and closing.
eng::Node* dirtyRoom(bool clipped) {
  auto& pics = eng::PictureCatalogue::instance();
  pics.declare("Room.png", eng::Extent(1024, 768));
  pics.declare("Vase.png", eng::Extent(90, 70));
  pics.declare("Brush.png", eng::Extent(20, 20));
  auto* root = eng::Node::make();
  auto* room = eng::Sprite::make("Room.png");
  room->place(512, 384);
  root->attach(room, -1);
  struct Item {
    float x, y, rotation;
    int opacity;
  };
  // Under the dirt, across a hole's edge (on and off whole pixels), turned, half clear.
  for (Item it : {Item{150, 600, 0, 255}, Item{300, 400, 0, 255}, Item{352.5f, 331.25f, 0, 255},
                  Item{420, 420, 30, 255}, Item{260, 470, 0, 128}, Item{700, 150, 45, 128}}) {
    auto* vase = eng::Sprite::make("Vase.png");
    vase->place(it.x, it.y);
    vase->setAngle(it.rotation);
    vase->setAlpha(it.opacity);
    root->attach(vase);
  }
  auto* shade = eng::ColourPane::make({0, 80, 0, 255}, 200, 100);
  shade->place(600, 500);
  root->attach(shade);
  auto* holder = eng::Node::make();
  root->attach(holder, 3);
  auto* rt = eng::Canvas::make(1024, 768);
  rt->place(512, 384);
  holder->attach(rt);
  if (clipped) {
    // The depths matter: -1 opens the clip before the canvas is painted and 1 closes it after. One
    // without the other would leave the renderer's clips unbalanced.
    holder->attach(eng::intoPool(new WholeWindowClip(true)), -1);
    holder->attach(eng::intoPool(new WholeWindowClip(false)), 1);
  }
  auto* brush = eng::Sprite::make("Brush.png");
  brush->setBlend({eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
  brush->setScale(5);
  root->attach(brush, -1);
  rt->beginCleared(0.5f, 0.4f, 0.3f, 1.0f);
  // Makes 23 stamps, from (300, 350) to (454, 427). The brush is 20 * 5 = 100 units wide, so
  // stamps 7 apart in x overlap into one slanting stroke.
  for (float x = 300; x < 460; x += 7) {
    brush->place(x, 0.5f * x + 200);
    rt->drawNode(brush);
  }
  // At alpha 100 an opaque brush pixel keeps 1 - 100/255, about 61 percent, of the dirt, so this
  // single stamp leaves a half-cleared spot.
  brush->setAlpha(100);
  brush->place(800, 200);
  rt->drawNode(brush);
  rt->end();
  // The brush is still a child of the root and would be painted with its erasing blend, so it is
  // parked far outside the window.
  brush->place(12000, 12000);
  auto* above = eng::Sprite::make("Vase.png");
  above->place(520, 560);
  root->attach(above, 10);
  return root;
}

// Stacks pictures that differ in opacity, tint, own alpha and scale, each one depth above the
// last, so every layer blends with the result of those below.
eng::Node* blendedPictures() {
  auto& pics = eng::PictureCatalogue::instance();
  pics.declare("Room.png", eng::Extent(1024, 768));
  pics.declare("Shade.png", eng::Extent(1024, 768));
  pics.declare("Backdrop.png", eng::Extent(300, 200));
  pics.declare("Vase.png", eng::Extent(90, 70));
  struct Look {
    const char* picture;
    float x, y, scale;
    int opacity;
    eng::Rgb tint;
  };
  const Look looks[] = {
      {"Room.png", 512, 384, 1, 255, {255, 255, 255}},
      {"Vase.png", 200, 600, 1, 128, {255, 255, 255}},           // opaque, half clear
      {"Vase.png", 400, 600, 1, 255, {250, 100, 20}},            // opaque, tinted
      {"Vase.png", 600, 600, 1, 77, {90, 200, 255}},             // both
      {"SeeThrough.png", 200, 400, 1, 255, {255, 128, 0}},       // its own alpha, tinted
      {"SeeThrough.png", 600, 300, 1, 255, {255, 255, 255}},     // its own alpha only
      {"SeeThrough.png", 300, 150, 2.5f, 255, {255, 255, 255}},  // stretched inside the window
      {"Vase.png", 800, 150, 1.5f, 255, {255, 255, 255}},
      {"SeeThrough.png", 400, 400, 1, 140, {255, 255, 255}},
      {"Backdrop.png", 512, 384, 5, 255, {255, 255, 255}},  // far past the window
      {"Shade.png", 512, 384, 1, 150, {255, 255, 255}},
      {"Backdrop.png", 300, 200, 6, 100, {200, 255, 255}},
      {"SeeThrough.png", 700, 300, 30, 255, {255, 255, 255}},
      {"SeeThrough.png", 800, 500, 25, 180, {255, 200, 255}},
  };
  auto* root = eng::Node::make();
  int depth = 0;
  for (const Look& l : looks) {
    auto* s = eng::Sprite::make(l.picture);
    s->place(l.x, l.y);
    s->setScale(l.scale);
    s->setAlpha(l.opacity);
    s->setColour(l.tint);
    root->attach(s, depth++);
  }
  for (eng::Rgba c :
       {eng::Rgba{123, 23, 22, 2}, eng::Rgba{0, 0, 0, 150}, eng::Rgba{250, 240, 10, 254}}) {
    auto* pane = eng::ColourPane::make(c, 700, 500);
    // Depth has reached 14 after the pictures, so the panes start at x = 179.5, 199.5 and 219.5;
    // the fractions keep their edges off whole pixels.
    pane->place(-100.5f + depth * 20, 60.25f);
    root->attach(pane, depth++);
  }
  return root;
}

// The transform is ignored: the clip is always the whole 1024 by 768 window, wherever the node
// hangs.
void WholeWindowClip::paint(eng::Renderer& r, const eng::Affine&) {
  if (open_) {
    r.pushClip(eng::Box(0, 0, 1024, 768));
  } else {
    r.popClip();
  }
}

// Leaves the runtime inside a change from a red scene to a green one. The first step lets the red
// scene run before the switch is asked for, and one more follows the request, so frames = 0 still
// means one step after it.
void transitionUnderWay(eng::Transition t, int frames) {
  eng::Runtime::resetForTests();
  auto* d = eng::Runtime::instance();
  auto scene = [](eng::Rgba col) {
    auto* s = eng::Scene::make();
    s->attach(eng::ColourPane::make(col));
    return s;
  };
  d->startWith(scene({255, 0, 0, 255}));
  d->step();
  d->switchTo(scene({0, 255, 0, 255}), t);
  d->step();
  for (int i = 0; i < frames; ++i) d->step();
}

}  // namespace media_scenes
