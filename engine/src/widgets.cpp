// Menus with image items, buttons, the scroll view, the loading bar and text labels.
#include "eng/widgets.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "eng/director.h"
#include "eng/renderer.h"
#include "eng/services.h"

namespace eng {

namespace {
EventDispatcher& dispatcher() {
  return *Director::getInstance()->getEventDispatcher();
}

// The node and every ancestor are visible.
bool visibleChain(const Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// A world point in the node's own space; none when the node is squeezed flat somewhere up its
// chain (the inverse would send every point to its origin, so it would cover the whole window).
std::optional<Vec2> toLocal(const Node* n, Vec2 world) {
  const Affine m = n->nodeToWorldTransform();
  if (m.a * m.d - m.b * m.c == 0.0f) return std::nullopt;
  return m.inverse().apply(world);
}

Size pictureSize(const std::string& name) {
  return PictureCatalogue::instance().sizeOf(name);
}

// Widgets claim and swallow the touches they take.
EventListener* listenSwallowing(Node* node, std::function<bool(Touch*)> began,
                                std::function<void(Touch*)> moved,
                                std::function<void(Touch*)> ended,
                                std::function<void(Touch*)> cancelled) {
  auto l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [f = std::move(began)](Touch* t, Event*) { return f(t); };
  l->onTouchMoved = [f = std::move(moved)](Touch* t, Event*) { f(t); };
  l->onTouchEnded = [f = std::move(ended)](Touch* t, Event*) { f(t); };
  l->onTouchCancelled = [f = std::move(cancelled)](Touch* t, Event*) { f(t); };
  return dispatcher().addEventListenerWithSceneGraphPriority(std::move(l), node);
}

void dropListener(EventListener*& l) {
  if (l) dispatcher().removeEventListener(l);
  l = nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// MenuItemImage
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback cb) {
  return createNode<MenuItemImage>(normal, selected, std::move(cb));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, Callback cb) {
  setAnchorPoint({0.5f, 0.5f});
  setNormalImage(normal);
  selected_ = selected.empty() ? normal : selected;
  callback_ = std::move(cb);
  return true;
}

void MenuItemImage::setNormalImage(const std::string& picture) {
  normal_ = picture;
  setContentSize(pictureSize(picture));
}

void MenuItemImage::setSelectedImage(const std::string& picture) {
  selected_ = picture;
}

void MenuItemImage::activate() {
  if (enabled_ && callback_) callback_(this);
}

void MenuItemImage::draw(Renderer& r, const Affine& nodeToWorld) {
  r.drawPicture(shownPicture(), getContentSize(), nodeToWorld, getOpacity(), isFlippedX(),
                Color3B::WHITE);
}

// ---------------------------------------------------------------------------------------------
// Menu: its position is its origin, so the anchor sits at (0,0) and the size is empty.
Menu* Menu::create(std::vector<MenuItemImage*> items) {
  return createNode<Menu>(std::move(items));
}

bool Menu::init(std::vector<MenuItemImage*> items) {
  setAnchorPoint({0.0f, 0.0f});
  for (MenuItemImage* item : items)
    if (item) addChild(item);
  return true;
}

void Menu::setEnabled(bool e) {
  enabled_ = e;
  if (!e && selectedItem_) {
    selectedItem_->unselected();
    selectedItem_ = nullptr;
  }
}

MenuItemImage* Menu::itemForTouch(Touch* t) {
  const std::optional<Vec2> local = toLocal(this, t->getLocation());
  if (!local) return nullptr;
  const Vec2 p = *local;
  const std::vector<Node*> children = getChildren();
  // Top-most item first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItemImage*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    const Rect box = item->getBoundingBox();
    // An item shrunk to nothing is dead, not a one-point target.
    if (box.size.width <= 0.0f || box.size.height <= 0.0f) continue;
    if (box.containsPoint(p)) return item;
  }
  return nullptr;
}

void Menu::onEnter() {
  Node::onEnter();
  if (listener_) return;
  listener_ = listenSwallowing(
      this,
      [this](Touch* t) {
        if (!enabled_ || !isRunning() || !visibleChain(this)) return false;
        MenuItemImage* item = itemForTouch(t);
        if (!item) return false;
        if (selectedItem_ && selectedItem_ != item) selectedItem_->unselected();
        selectedItem_ = item;
        item->selected();
        return true;
      },
      [this](Touch* t) {
        if (!enabled_) return;
        MenuItemImage* item = itemForTouch(t);
        if (item == selectedItem_) return;
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = item;
        if (item) item->selected();
      },
      [this](Touch* t) {
        MenuItemImage* chosen = selectedItem_;
        if (!chosen) return;
        chosen->unselected();
        selectedItem_ = nullptr;
        if (enabled_ && visibleChain(this) && itemForTouch(t) == chosen) chosen->activate();
      },
      [this](Touch*) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
      });
}

void Menu::onExit() {
  dropListener(listener_);
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = nullptr;
  Node::onExit();
}

// ---------------------------------------------------------------------------------------------
// Button
Button* Button::create(const std::string& normal, const std::string& pressed) {
  return createNode<Button>(normal, pressed);
}

bool Button::init(const std::string& normal, const std::string& pressed) {
  setAnchorPoint({0.5f, 0.5f});
  loadTextures(normal, pressed);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed) {
  normal_ = normal;
  pressedPic_ = pressed;
  setContentSize(pictureSize(normal));
}

ScrollView* Button::enclosingScrollView() const {
  for (Node* p = getParent(); p; p = p->getParent())
    if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
  return nullptr;
}

bool Button::hitTest(Vec2 world) const {
  const std::optional<Vec2> local = toLocal(this, world);
  const Size s = getContentSize();
  if (!local || !Rect(0, 0, s.width, s.height).containsPoint(*local)) return false;
  const ScrollView* sv = enclosingScrollView();
  return !sv || sv->viewRectWorld().containsPoint(world);
}

void Button::cancelPress() {
  if (!tracking_) return;
  tracking_ = false;
  pressed_ = false;
  if (callback_) callback_(this, TouchEventType::CANCELED);
}

void Button::onEnter() {
  Node::onEnter();
  if (listener_) return;
  listener_ = listenSwallowing(
      this,
      [this](Touch* t) {
        if (!enabled_ || !isRunning() || !visibleChain(this) || !hitTest(t->getLocation()))
          return false;
        tracking_ = true;
        pressed_ = true;
        if (ScrollView* sv = enclosingScrollView()) sv->childTouchBegan(this, t);
        if (callback_) callback_(this, TouchEventType::BEGAN);
        return true;
      },
      [this](Touch* t) {
        // The view may take the touch over here and cancel the press.
        if (ScrollView* sv = enclosingScrollView()) sv->childTouchMoved(this, t);
        if (!tracking_) return;
        pressed_ = hitTest(t->getLocation());
        if (callback_) callback_(this, TouchEventType::MOVED);
      },
      [this](Touch* t) {
        if (ScrollView* sv = enclosingScrollView()) sv->childTouchEnded(this, t);
        if (!tracking_) return;
        tracking_ = false;
        pressed_ = false;
        const bool inside = enabled_ && hitTest(t->getLocation());
        if (callback_) callback_(this, inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
      },
      [this](Touch* t) {
        if (ScrollView* sv = enclosingScrollView()) sv->childTouchEnded(this, t);
        cancelPress();
      });
}

void Button::onExit() {
  dropListener(listener_);
  tracking_ = false;
  pressed_ = false;
  Node::onExit();
}

void Button::draw(Renderer& r, const Affine& nodeToWorld) {
  r.drawPicture(shownPicture(), getContentSize(), nodeToWorld, getOpacity(), isFlippedX(),
                Color3B::WHITE);
}

// ---------------------------------------------------------------------------------------------
// ScrollView. Drawing order inside the view: the clip opens in a child below everything, the
// container draws, and a child above everything closes the clip again.
namespace {
constexpr float kTakeOverDistance = 10.0f;

class ScrollClipEdge : public Node {
 public:
  explicit ScrollClipEdge(bool opens) : opens_(opens) {}
  const char* kind() const override { return "ScrollClip"; }
  void draw(Renderer& r, const Affine&) override {
    const auto* view = dynamic_cast<const ScrollView*>(getParent());
    if (!view) return;
    if (opens_)
      r.pushClip(view->viewRectWorld());
    else
      r.popClip();
  }

 private:
  bool opens_ = true;
};

float easeOutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}
}  // namespace

ScrollView* ScrollView::create() {
  return createNode<ScrollView>();
}

bool ScrollView::init() {
  setAnchorPoint({0.0f, 0.0f});
  addChild(autorelease(new ScrollClipEdge(true)), INT_MIN);
  container_ = Node::create();
  container_->setAnchorPoint({0.0f, 0.0f});
  addChild(container_, 0);
  addChild(autorelease(new ScrollClipEdge(false)), INT_MAX);
  return true;
}

void ScrollView::applySizes(Size view, Size inner) {
  // Size changes keep the top edge where it was; the container is never smaller than the view.
  const float fromTop = container_->getPositionY() - minOffset();
  Node::setContentSize(view);
  innerRequested_ = inner;
  container_->setContentSize(
      {std::max(inner.width, view.width), std::max(inner.height, view.height)});
  setScrollOffset(minOffset() + fromTop);
}

void ScrollView::setContentSize(const Size& viewSize) {
  applySizes(viewSize, innerRequested_);
}

void ScrollView::setInnerContainerSize(const Size& s) {
  applySizes(getContentSize(), s);
}

Size ScrollView::getInnerContainerSize() const {
  return container_->getContentSize();
}

void ScrollView::addScrolledChild(Node* child, int z, int tag) {
  if (tag == -1)
    container_->addChild(child, z);  // keeps a tag set before
  else
    container_->addChild(child, z, tag);
}

float ScrollView::minOffset() const {
  return getContentSize().height - container_->getContentSize().height;
}

float ScrollView::getScrollOffset() const {
  return container_->getPositionY();
}

void ScrollView::setScrollOffset(float y) {
  container_->setPosition(0.0f, std::clamp(y, minOffset(), 0.0f));
}

void ScrollView::startGlide(float target, float seconds, bool attenuated) {
  if (seconds <= 0.0f) {
    gliding_ = false;
    setScrollOffset(target);
    return;
  }
  gliding_ = true;
  glideStartFrame_ = Director::getInstance()->getFrameCount();
  glideElapsed_ = 0.0;
  glideDuration_ = seconds;
  glideFrom_ = getScrollOffset();
  glideTo_ = target;
  glideAttenuated_ = attenuated;
  scheduleUpdate();
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
  startGlide(0.0f, seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
  startGlide(minOffset(), seconds, attenuated);
}

void ScrollView::update(float) {
  if (!gliding_) return;
  // Counted in frames, so the glide ends in the same frame on every run.
  glideElapsed_ =
      static_cast<double>(Director::getInstance()->getFrameCount() - glideStartFrame_) / 60.0;
  if (glideElapsed_ >= glideDuration_ - 1e-6) {
    gliding_ = false;
    setScrollOffset(glideTo_);
    return;
  }
  const float t = static_cast<float>(glideElapsed_ / glideDuration_);
  const float k = glideAttenuated_ ? easeOutCubic(t) : t;
  setScrollOffset(glideFrom_ + (glideTo_ - glideFrom_) * k);
}

Rect ScrollView::viewRectWorld() const {
  const Size s = getContentSize();
  return nodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

void ScrollView::dragBegan(Vec2 p) {
  gliding_ = false;  // a finger stops a glide
  pressed_ = true;
  dragging_ = false;
  pressStart_ = p;
  lastPoint_ = p;
}

void ScrollView::dragMoved(Vec2 p) {
  if (!pressed_) return;
  if (!dragging_) {
    if (p.distance(pressStart_) <= kTakeOverDistance) return;
    dragging_ = true;
    if (Button* b = pressedButton_) {
      pressedButton_ = nullptr;
      b->cancelPress();
    }
  }
  // In the view's own space, so a scaled parent scrolls with the finger.
  const float dy = convertToNodeSpace(p).y - convertToNodeSpace(lastPoint_).y;
  lastPoint_ = p;
  setScrollOffset(getScrollOffset() + dy);
}

void ScrollView::dragEnded() {
  pressed_ = false;
  dragging_ = false;
  pressedButton_ = nullptr;
}

void ScrollView::childTouchBegan(Button* b, Touch* t) {
  dragBegan(t->getLocation());
  pressedButton_ = b;
}

void ScrollView::childTouchMoved(Button*, Touch* t) {
  dragMoved(t->getLocation());
}

void ScrollView::childTouchEnded(Button*, Touch*) {
  dragEnded();
}

void ScrollView::onEnter() {
  Node::onEnter();
  if (listener_) return;
  listener_ = listenSwallowing(
      this,
      [this](Touch* t) {
        if (!isRunning() || !visibleChain(this) || !viewRectWorld().containsPoint(t->getLocation()))
          return false;
        dragBegan(t->getLocation());
        return true;
      },
      [this](Touch* t) { dragMoved(t->getLocation()); }, [this](Touch*) { dragEnded(); },
      [this](Touch*) { dragEnded(); });
}

void ScrollView::onExit() {
  dropListener(listener_);
  dragEnded();
  gliding_ = false;
  Node::onExit();
}

void ScrollView::draw(Renderer&, const Affine&) {}

// ---------------------------------------------------------------------------------------------
// LoadingBar
LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
  return createNode<LoadingBar>(picture, percent);
}

bool LoadingBar::init(const std::string& picture, float percent) {
  setAnchorPoint({0.5f, 0.5f});
  picture_ = picture;
  setContentSize(pictureSize(picture));
  setPercent(percent);
  return true;
}

void LoadingBar::draw(Renderer& r, const Affine& nodeToWorld) {
  r.drawLoadingBar(*this, nodeToWorld);
}

// ---------------------------------------------------------------------------------------------
// Label: the core loads no fonts, so the size is estimated from the text.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size) {
  return createNode<Label>(text, fontFile, size);
}

bool Label::init(const std::string& text, const std::string& fontFile, float size) {
  setAnchorPoint({0.5f, 1.0f});
  font_ = fontFile;
  fontSize_ = size > 0.0f ? size : 12.0f;
  setString(text);
  return true;
}

void Label::setString(const std::string& s) {
  text_ = s;
  updateSize();
}

void Label::updateSize() {
  std::size_t lines = 1, longest = 0, current = 0;
  for (unsigned char c : text_) {
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else if ((c & 0xC0) != 0x80) {  // count code points, not UTF-8 bytes
      ++current;
    }
  }
  longest = std::max(longest, current);
  setContentSize({static_cast<float>(longest) * fontSize_ * 0.55f,
                  static_cast<float>(lines) * fontSize_ * 1.25f});
}

void Label::draw(Renderer& r, const Affine& nodeToWorld) {
  r.drawLabel(*this, nodeToWorld);
}

}  // namespace eng
