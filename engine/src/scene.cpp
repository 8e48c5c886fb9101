#include "eng/scene.h"

#include "eng/director.h"
#include "eng/renderer.h"

namespace eng {

Scene* Scene::create() {
  Scene* s = autorelease(new Scene());
  s->setContentSize(Director::getInstance()->getWinSize());
  return s;
}

std::string Scene::className() const {
  for (Node* c : getChildren())
    if (dynamic_cast<Layer*>(c) != nullptr) return c->className();
  return kind();
}

Layer* Layer::create() {
  return createNode<Layer>();
}

Layer::Layer() {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
}

Layer::~Layer() = default;

bool Layer::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

bool Layer::onTouchBegan(Touch*, Event*) {
  return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

void Layer::setKeypadEnabled(bool on) {
  keypad_ = on;
  updateKeyListener();
}

void Layer::setKeyboardEnabled(bool on) {
  keyboard_ = on;
  updateKeyListener();
}

void Layer::updateKeyListener() {
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  // The game may have removed the layer's listeners itself (on leaving).
  if (keyListener_ != nullptr && !d->hasListener(keyListener_)) keyListener_ = nullptr;
  bool want = keypad_ || keyboard_;
  if (want && keyListener_ == nullptr) {
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [this](KeyCode c, Event* e) { onKeyPressed(c, e); };
    l->onKeyReleased = [this](KeyCode c, Event* e) { onKeyReleased(c, e); };
    keyListener_ = d->addEventListenerWithSceneGraphPriority(std::move(l), this);
  } else if (!want && keyListener_ != nullptr) {
    d->removeEventListener(keyListener_);
    keyListener_ = nullptr;
  }
}

// The position is the lower-left corner; scale and rotation pivot on the anchor.
Affine Layer::nodeToParentTransform() const {
  const Size& cs = getContentSize();
  Vec2 pivot(getAnchorPoint().x * cs.width, getAnchorPoint().y * cs.height);
  return makeNodeTransform(getPosition() + pivot, pivot, getScaleX(), getScaleY(), getRotation());
}

LayerColor* LayerColor::create(const Color4B& color) {
  Size win = Director::getInstance()->getWinSize();
  return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* l = new LayerColor();
  if (!l->initWithColor(color, width, height)) {
    delete l;
    return nullptr;
  }
  return autorelease(l);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  color_ = color;
  setOpacity(color.a);
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(Renderer& r, const Affine& nodeToWorld) {
  Color4B c = color_;
  c.a = static_cast<std::uint8_t>(getOpacity());
  r.drawRect(getContentSize(), nodeToWorld, c);
}

}  // namespace eng
