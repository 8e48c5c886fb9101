/*
 * Builds window-sized scenes and panes, plus a pane that paints one flat colour. The pane's input
 * handlers do nothing by default, and key events reach them only while a listener is registered
 * with the input router. Two switches share that listener, and its serial is the only link kept to
 * it.
 */
#include "eng/scene.h"

#include "eng/renderer.h"
#include "eng/runtime.h"

namespace eng {

Scene* Scene::make() {
  Scene* s = intoPool(new Scene());
  s->setExtent(Runtime::instance()->windowSize());
  return s;
}

std::string Scene::className() const {
  // The first direct child that is a Pane names the scene; without one, the scene's own kind is
  // used.
  for (Node* c : children())
    if (dynamic_cast<Pane*>(c) != nullptr) return c->className();
  return kind();
}

Pane* Pane::make() {
  return makeNode<Pane>();
}

Pane::Pane() {
  setPivot({0.5f, 0.5f});
  setExtent(Runtime::instance()->windowSize());
}

Pane::~Pane() = default;

bool Pane::setUp() {
  setExtent(Runtime::instance()->windowSize());
  return true;
}

bool Pane::onDown(Finger*, InputEvent*) {
  return false;
}
void Pane::onMove(Finger*, InputEvent*) {}
void Pane::onUp(Finger*, InputEvent*) {}
void Pane::onCancel(Finger*, InputEvent*) {}
void Pane::onKeyDown(Key, InputEvent*) {}
void Pane::onKeyUp(Key, InputEvent*) {}

void Pane::listenForBackKey(bool on) {
  keypad_ = on;
  updateKeyListener();
}

void Pane::listenForKeys(bool on) {
  keyboard_ = on;
  updateKeyListener();
}

void Pane::updateKeyListener() {
  InputRouter* d = Runtime::instance()->input();
  // Looked up by serial: the game may have removed the layer's listeners itself (on leaving).
  Listener* current = d->findListener(keyListener_);
  // One listener serves both switches: with both on, turning the keypad off leaves want true and
  // current set, so nothing changes. It is dropped only when both are off.
  bool want = keypad_ || keyboard_;
  if (want && current == nullptr) {
    auto l = KeyListener::make();
    l->onKeyDown = [this](Key c, InputEvent* e) { onKeyDown(c, e); };
    l->onKeyUp = [this](Key c, InputEvent* e) { onKeyUp(c, e); };
    keyListener_ = d->listen(std::move(l), this)->serial();
  } else if (!want && current != nullptr) {
    d->dropListener(current);
    keyListener_ = 0;
  }
}

// The position is the lower-left corner; scale and rotation pivot on the anchor.
Affine Pane::toParentTransform() const {
  const Extent& cs = extent();
  // With extent 100 x 40, pivot (0.5, 0.5) and position (10, 20), p is (50, 20) and the pivot
  // lands at (60, 40) in the parent.
  const Point p(pivot().x * cs.width, pivot().y * cs.height);
  return makeTurnedTransform(position() + p, p, scaleX(), scaleY(), turnSin(), turnCos());
}

ColourPane* ColourPane::make(const Rgba& color) {
  Extent win = Runtime::instance()->windowSize();
  return make(color, win.width, win.height);
}

ColourPane* ColourPane::make(const Rgba& color, float width, float height) {
  auto* l = new ColourPane();
  if (!l->setUpColour(color, width, height)) {
    // Not pooled yet, so it is deleted here, and the caller gets null.
    delete l;
    return nullptr;
  }
  return intoPool(l);
}

bool ColourPane::setUpColour(const Rgba& color, float width, float height) {
  if (!Pane::setUp()) return false;
  color_ = color;
  setAlpha(color.a);
  // Must follow Pane::setUp(), which sets the extent to the window size.
  setExtent(Extent(width, height));
  return true;
}

void ColourPane::paint(Renderer& r, const Affine& nodeToWorld) {
  Rgba c = color_;
  // The node's current alpha replaces the one stored in color_, so later alpha changes show.
  c.a = static_cast<std::uint8_t>(alpha());
  r.drawRect(extent(), nodeToWorld, c);
}

}  // namespace eng
