// Menus, buttons and the scroll view, driven through the headless driver at design points.
#include <gtest/gtest.h>

#include "engine/test_app.h"

namespace {

using eng::PushButton;
using Type = eng::PushButton::PressPhase;

void declarePictures() {
  auto& pictures = eng::PictureCatalogue::instance();
  pictures.declare("test_item.png", {100, 60});
  pictures.declare("test_item_on.png", {100, 60});
  pictures.declare("test_button.png", {100, 60});
}

// ---------------------------------------------------------------------------------------------
// Menu: an item of 100 x 60 in a menu at (200, 300), inside a holder node.
struct MenuScene {
  eng::Node* holder = nullptr;
  eng::TapMenu* menu = nullptr;
  eng::TapItem* item = nullptr;
  int fired = 0;
  int layerBegan = 0;
};

class MenuTest : public ::testing::Test {
 protected:
  void launch(std::function<void(MenuScene&)> tweak = {}) {
    driver = std::make_unique<eng::Headless>(
        eng::Headless::Options{}, enginetest::buildApp([this, tweak](eng::Pane* l) {
          declarePictures();
          s.holder = eng::Node::make();
          l->attach(s.holder);
          s.item = eng::TapItem::make("test_item.png", "test_item_on.png",
                                      [this](eng::Node*) { ++s.fired; });
          s.menu = eng::TapMenu::make(s.item);
          s.menu->place(200, 300);
          s.holder->attach(s.menu);
          enginetest::countLayerTouches(l, &s.layerBegan);
          if (tweak) tweak(s);
        }));
    driver->launch();
    driver->frames(1);
  }
  MenuScene s;
  std::unique_ptr<eng::Headless> driver;
};

TEST_F(MenuTest, ItemIsCentredOnTheMenuPositionAndFiresOnRelease) {
  launch();
  EXPECT_EQ(driver->worldCentre(s.item), eng::Point(200, 300));
  driver->down(250, 330);  // closed edges: the corner still hits
  EXPECT_TRUE(s.item->isHeld());
  EXPECT_EQ(s.item->shownPicture(), "test_item_on.png");
  EXPECT_EQ(s.fired, 0);
  driver->up(250, 330);
  EXPECT_EQ(s.fired, 1);
  EXPECT_FALSE(s.item->isHeld());
  EXPECT_EQ(s.layerBegan, 0);  // claimed and swallowed
}

TEST_F(MenuTest, DeadMenusNeitherFireNorClaim) {
  const std::vector<std::pair<const char*, std::function<void(MenuScene&)>>> cases = {
      {"item hidden", [](MenuScene& m) { m.item->setShown(false); }},
      {"item disabled", [](MenuScene& m) { m.item->setEnabled(false); }},
      {"item at scale 0", [](MenuScene& m) { m.item->setScale(0.0f); }},
      {"menu hidden", [](MenuScene& m) { m.menu->setShown(false); }},
      {"menu disabled", [](MenuScene& m) { m.menu->setEnabled(false); }},
      {"ancestor hidden", [](MenuScene& m) { m.holder->setShown(false); }},
      {"ancestor at scale 0", [](MenuScene& m) { m.holder->setScale(0.0f); }},
      {"item moved away", [](MenuScene& m) { m.item->place(400, 0); }},
  };
  for (const auto& [name, tweak] : cases) {
    SCOPED_TRACE(name);
    s = MenuScene{};
    launch(tweak);
    driver->tap(200, 300);
    EXPECT_EQ(s.fired, 0);
    EXPECT_EQ(s.layerBegan, 1);  // the touch went on to the scene
  }
}

TEST_F(MenuTest, HitBoxFollowsTheItemsScaleAndPosition) {
  launch([](MenuScene& m) {
    m.item->setScale(2.0f);
    m.item->place(10, 0);
  });
  driver->tap(305, 300);  // outside the unscaled box, inside the scaled one
  EXPECT_EQ(s.fired, 1);
}

TEST_F(MenuTest, OnlyAReleaseOverTheSelectedItemFires) {
  launch();
  // Off and back on: the selection follows the finger.
  driver->down(200, 300);
  driver->move(400, 400);
  EXPECT_FALSE(s.item->isHeld());
  driver->move(210, 310);
  EXPECT_TRUE(s.item->isHeld());
  driver->up(210, 310);
  EXPECT_EQ(s.fired, 1);

  driver->down(200, 300);
  driver->move(400, 400);
  driver->up(400, 400);
  driver->down(200, 300);
  driver->up(600, 600);  // lifted elsewhere without a move
  driver->down(200, 300);
  driver->cancel(200, 300);
  EXPECT_FALSE(s.item->isHeld());
  driver->down(200, 300);
  s.menu->setEnabled(false);
  driver->up(200, 300);
  EXPECT_EQ(s.fired, 1);
}

// The held item leaves the menu mid-press and is freed; the rest of the press finds no item.
TEST_F(MenuTest, AnItemRemovedWhileHeldIsNotReachedByTheRestOfThePress) {
  launch();
  driver->down(200, 300);
  s.item->detach();
  s.item = nullptr;
  driver->frames(1);  // the item is freed
  driver->move(400, 400);
  driver->move(200, 300);
  driver->up(200, 300);
  driver->down(200, 300);  // nothing left to press: the layer gets it
  s.menu->setEnabled(false);
  driver->up(200, 300);
  EXPECT_EQ(s.fired, 0);
  EXPECT_EQ(s.layerBegan, 1);
}

// ---------------------------------------------------------------------------------------------
// Button: 100 x 60 at (500, 300) in a holder.
class ButtonTest : public ::testing::Test {
 protected:
  void launch(std::function<void(eng::Node*, PushButton*)> tweak = {}) {
    driver = std::make_unique<eng::Headless>(
        eng::Headless::Options{}, enginetest::buildApp([this, tweak](eng::Pane* l) {
          declarePictures();
          auto* holder = eng::Node::make();
          l->attach(holder);
          button = PushButton::make("test_button.png", "test_item_on.png");
          button->place(500, 300);
          button->setOnPress([this](eng::Node*, Type t) { events.push_back(t); });
          holder->attach(button);
          enginetest::countLayerTouches(l, &layerBegan);
          if (tweak) tweak(holder, button);
        }));
    driver->launch();
    driver->frames(1);
  }
  PushButton* button = nullptr;
  std::vector<Type> events;
  int layerBegan = 0;
  std::unique_ptr<eng::Headless> driver;
};

TEST_F(ButtonTest, EndedOnlyForALiftInside) {
  launch([](eng::Node*, PushButton* b) { b->setAlpha(0); });  // invisible rooms still take taps
  driver->down(500, 300);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(button->shownPicture(), "test_item_on.png");
  driver->move(700, 300);
  EXPECT_FALSE(button->isPressed());
  driver->move(520, 310);
  driver->up(520, 310);
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}));

  events.clear();
  driver->down(500, 300);
  driver->move(700, 300);
  driver->up(700, 300);
  driver->down(500, 300);
  driver->cancel(500, 300);
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED, Type::BEGAN,
                                       Type::CANCELED}));
  EXPECT_EQ(layerBegan, 0);  // swallowed

  driver->tap(600, 300);  // a miss goes on to the scene
  EXPECT_EQ(layerBegan, 1);
}

TEST_F(ButtonTest, HitTestGoesThroughEveryTransform) {
  // Holder at (500, 300), scaled 2 and turned 90 degrees: the box is 120 x 200 about it.
  launch([](eng::Node* holder, PushButton* b) {
    holder->place(500, 300);
    holder->setScale(2.0f);
    holder->setAngle(90.0f);
    b->place(0, 0);
  });
  driver->tap(590, 300);  // inside the unturned box only
  EXPECT_TRUE(events.empty());
  driver->tap(555, 395);
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

// ---------------------------------------------------------------------------------------------
// Scroll view: a 400 x 300 view at the origin over a 400 x 900 container; a button near the
// container's top, and one beside the view (in the window but clipped away).
class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<eng::Headless>(
        eng::Headless::Options{}, enginetest::buildApp([this](eng::Pane* l) {
          declarePictures();
          view = eng::ScrollPane::make();
          view->setContentExtent({400, 900});
          view->setExtent({400, 300});
          l->attach(view);
          top = PushButton::make("test_button.png");
          top->setOnPress([this](eng::Node*, Type t) { events.push_back(t); });
          top->setTag(7);
          view->addScrolledChild(top, 200);
          top->place(200, 850);
          clipped = PushButton::make("test_button.png");
          clipped->setOnPress([this](eng::Node*, Type t) { events.push_back(t); });
          view->addScrolledChild(clipped);
          clipped->place(600, 850);
          enginetest::countLayerTouches(l, &layerBegan);
        }));
    driver->launch();
    driver->frames(1);
  }
  eng::ScrollPane* view = nullptr;
  PushButton* top = nullptr;
  PushButton* clipped = nullptr;
  std::vector<Type> events;
  int layerBegan = 0;
  std::unique_ptr<eng::Headless> driver;
};

TEST_F(ScrollTest, StartsAtTheTopAndClipsItsChildren) {
  EXPECT_EQ(view->offset(), -600.0f);
  EXPECT_EQ(top->tag(), 7);  // added with its tag kept
  EXPECT_EQ(driver->worldCentre(top), eng::Point(200, 250));
  driver->tap(200, 250);
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
  events.clear();
  driver->tap(600, 250);  // drawn outside the view: no hit
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(layerBegan, 1);
}

TEST_F(ScrollTest, DragPastTheThresholdTakesTheTouchFromTheButton) {
  driver->down(200, 250);
  driver->move(200, 258);  // within the threshold: still the button's
  EXPECT_EQ(view->offset(), -600.0f);
  driver->move(200, 270);
  EXPECT_TRUE(view->isDragging());
  EXPECT_EQ(view->offset(), -580.0f);  // the content stays under the finger
  driver->move(200, 200);
  driver->up(200, 200);
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
  EXPECT_EQ(view->offset(), -600.0f);  // clamped at the top
  EXPECT_FALSE(view->isDragging());

  // A drag on the bare view scrolls too, and stops at the bottom.
  driver->drag({100, 20}, {100, 290}, 0.2);
  EXPECT_EQ(view->offset(), -600.0f + 270.0f);
  driver->drag({100, 20}, {100, 290}, 0.2);
  driver->drag({100, 20}, {100, 290}, 0.2);
  EXPECT_EQ(view->offset(), 0.0f);
  EXPECT_EQ(layerBegan, 0);
}

// The pressed button leaves the view mid-press (and is freed at the end of that frame); a later
// drag on the bare view must not reach it.
TEST_F(ScrollTest, AButtonRemovedWhilePressedIsNotReachedByALaterDrag) {
  driver->down(200, 250);
  top->detach();
  top = nullptr;
  driver->frames(1);  // the button is freed
  driver->drag({100, 20}, {100, 290}, 0.2);
  EXPECT_EQ(view->offset(), -600.0f + 270.0f);
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN}));
  driver->up(200, 250);  // the lost press's lift reaches nothing
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN}));
}

TEST_F(ScrollTest, GlideToTheBottomSlowsDownAndEndsExactly) {
  view->glideToBottom(3.0f, true);
  std::vector<float> offsets;
  for (int i = 0; i < 179; ++i) {
    driver->frames(1);
    offsets.push_back(view->offset());
  }
  EXPECT_LT(offsets.back(), 0.0f);
  EXPECT_GT(offsets[89], -600.0f + 300.0f);  // more than half the way at half the time
  for (std::size_t i = 1; i < offsets.size(); ++i) {
    EXPECT_GE(offsets[i], offsets[i - 1]);
    if (i > 1) {
      EXPECT_LE(offsets[i] - offsets[i - 1], offsets[i - 1] - offsets[i - 2] + 1e-3f);
    }
  }
  driver->frames(1);
  EXPECT_EQ(view->offset(), 0.0f);
}

}  // namespace
