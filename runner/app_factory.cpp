#include "app_factory.h"

#ifdef TIDORA_HAVE_GAME_APP
#include "app/AppDelegate.h"

namespace runner {
std::unique_ptr<eng::Application> makeApp() {
  return createTidoraApp();
}
}  // namespace runner

#else
#include "eng/engine.h"

namespace runner {

namespace {

// A few sprites, a label and a burst where the finger lands.
class Demo_Screen : public eng::Layer {
 public:
  std::string className() const override { return "Demo_Screen"; }
  bool init() override {
    if (!Layer::init()) return false;
    addChild(eng::LayerColor::create({40, 60, 90, 255}), -1);
    auto* spin = eng::Sprite::create("Demo_Spinner.png");
    spin->setPosition(512, 384);
    addChild(spin, 1);
    spin->runAction(eng::RepeatForever(eng::RotateBy(2.0f, 360.0f)));
    for (int i = 0; i < 3; ++i) {
      auto* s = eng::Sprite::create("Demo_Item_" + std::to_string(i + 1) + ".png");
      s->setPosition(256.0f + 256.0f * i, 160.0f);
      addChild(s, 1);
    }
    auto* title = eng::Label::createWithTTF("Tidora", "Marker Felt.ttf", 30);
    title->setPosition(512, 720);
    addChild(title, 2);
    auto l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
      auto* burst = eng::ParticleSystemQuad::create("ExplodingRing.plist");
      burst->setPosition(t->getLocation());
      addChild(burst, 100);
      eng::Audio::instance().playEffect("Tap.mp3");
      return true;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        std::move(l), this);
    return true;
  }
};

class DemoApp : public eng::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto* scene = eng::Scene::create();
    scene->addChild(eng::createNode<Demo_Screen>());
    eng::Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { eng::Director::getInstance()->startAnimation(); }
};

}  // namespace

std::unique_ptr<eng::Application> makeApp() {
  return std::make_unique<DemoApp>();
}

}  // namespace runner
#endif
