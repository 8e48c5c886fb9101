// Menus with image items, buttons, the scroll view, the loading bar and text labels.
#include "eng/widgets.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "eng/renderer.h"
#include "eng/runtime.h"
#include "eng/services.h"

namespace eng {

namespace {
InputRouter& dispatcher() {
  return *Runtime::instance()->input();
}

// The node and every ancestor are visible.
bool visibleChain(const Node* n) {
  for (; n; n = n->parent())
    if (!n->isShown()) return false;
  return true;
}

// A world point in the node's own space; none when the node is squeezed flat somewhere up its
// chain (the inverse would send every point to its origin, so it would cover the whole window).
std::optional<Point> toLocal(const Node* n, Point world) {
  return convertPoint(world, nullptr, n);
}

Extent pictureSize(const std::string& name) {
  return PictureCatalogue::instance().sizeOf(name);
}

// Widgets claim and swallow the touches they take. Returns the listener's serial.
std::uint64_t listenSwallowing(Node* node, std::function<bool(Finger*)> began,
                               std::function<void(Finger*)> moved,
                               std::function<void(Finger*)> ended,
                               std::function<void(Finger*)> cancelled) {
  auto l = FingerListener::make();
  l->setConsuming(true);
  l->onDown = [f = std::move(began)](Finger* t, InputEvent*) { return f(t); };
  l->onMove = [f = std::move(moved)](Finger* t, InputEvent*) { f(t); };
  l->onUp = [f = std::move(ended)](Finger* t, InputEvent*) { f(t); };
  l->onCancel = [f = std::move(cancelled)](Finger* t, InputEvent*) { f(t); };
  // Widgets keep the serial and look the listener up again when they need it, so a listener that
  // is already gone is just not found.
  return dispatcher().listen(std::move(l), node)->serial();
}

bool isListening(std::uint64_t serial) {
  return dispatcher().findListener(serial) != nullptr;
}

// Zeroes the caller's serial whether or not the listener was still there, so the widget keeps no
// stale number.
void dropListener(std::uint64_t& serial) {
  if (Listener* l = dispatcher().findListener(serial)) dispatcher().dropListener(l);
  serial = 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TapItem
TapItem* TapItem::make(const std::string& normal, const std::string& selected, Callback cb) {
  return makeNode<TapItem>(normal, selected, std::move(cb));
}

bool TapItem::setUp(const std::string& normal, const std::string& selected, Callback cb) {
  setPivot({0.5f, 0.5f});
  setIdlePicture(normal);
  // The fallback is copied once: a later setIdlePicture does not change the pressed picture chosen
  // here.
  selected_ = selected.empty() ? normal : selected;
  callback_ = std::move(cb);
  return true;
}

// Only the idle picture sets the extent. The pressed one is drawn into the same box, so the touch
// area does not change while the item is held.
void TapItem::setIdlePicture(const std::string& picture) {
  normal_ = picture;
  setExtent(pictureSize(picture));
}

void TapItem::setPressedPicture(const std::string& picture) {
  selected_ = picture;
}

void TapItem::fire() {
  if (enabled_ && callback_) callback_(this);
}

void TapItem::paint(Renderer& r, const Affine& nodeToWorld) {
  r.drawPicture(shownPicture(), extent(), nodeToWorld, alpha(), isMirrored(), Rgb::kWhite);
}

// ---------------------------------------------------------------------------------------------
// Menu: its position is its origin, so the anchor sits at (0,0) and the size is empty.
TapMenu* TapMenu::make(std::vector<TapItem*> items) {
  return makeNode<TapMenu>(std::move(items));
}

bool TapMenu::setUp(std::vector<TapItem*> items) {
  setPivot({0.0f, 0.0f});
  for (TapItem* item : items)
    if (item) attach(item);
  return true;
}

void TapMenu::setEnabled(bool e) {
  enabled_ = e;
  // With nothing held, the release of a finger that is still down finds no chosen item and fires
  // nothing, even if the menu is enabled again in between.
  if (!e) letGoOfHeld();
}

void TapMenu::letGoOfHeld() {
  if (TapItem* held = heldItem_.get()) held->letGo();
  heldItem_.reset();
}

// Finds the item under the finger in the menu's own space, or null. A hidden, disabled or empty
// item is passed over, so it does not block an item lying beneath it.
TapItem* TapMenu::itemForTouch(Finger* t) {
  const std::optional<Point> local = toLocal(this, t->point());
  if (!local) return nullptr;
  const Point p = *local;
  const std::vector<Node*> items = children();
  // Top-most item first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto* item = dynamic_cast<TapItem*>(*it);
    if (!item || !item->isShown() || !item->isEnabled()) continue;
    const Box box = item->bounds();
    // An item shrunk to nothing is dead, not a one-point target.
    if (box.size.width <= 0.0f || box.size.height <= 0.0f) continue;
    if (box.contains(p)) return item;
  }
  return nullptr;
}

void TapMenu::onArrive() {
  Node::onArrive();
  // Arriving again while the old listener is still registered must not add a second one, or each
  // touch would be handled twice.
  if (isListening(listener_)) return;
  listener_ = listenSwallowing(
      this,
      [this](Finger* t) {
        // Returning false leaves the touch unclaimed, so a disabled or hidden menu does not
        // swallow it.
        if (!enabled_ || !isLive() || !visibleChain(this)) return false;
        TapItem* item = itemForTouch(t);
        if (!item) return false;
        // A second finger may press while an item is held. Letting go first keeps at most one item
        // held at a time.
        letGoOfHeld();
        heldItem_ = item;
        item->hold();
        return true;
      },
      [this](Finger* t) {
        if (!enabled_) return;
        TapItem* item = itemForTouch(t);
        // Moving within the held item changes nothing. Sliding off it lets go, and sliding onto
        // another item holds that one, so pressing A and releasing on B fires B.
        if (item == heldItem_.get()) return;
        letGoOfHeld();
        heldItem_ = item;
        if (item) item->hold();
      },
      [this](Finger* t) {
        // Read the held item before letGoOfHeld clears it. The callback runs last, when the menu
        // holds nothing, so it may change the menu freely.
        TapItem* chosen = heldItem_.get();
        letGoOfHeld();
        if (chosen && enabled_ && visibleChain(this) && itemForTouch(t) == chosen) chosen->fire();
      },
      [this](Finger*) { letGoOfHeld(); });
}

void TapMenu::onLeave() {
  dropListener(listener_);
  letGoOfHeld();
  Node::onLeave();
}

// ---------------------------------------------------------------------------------------------
// Button
PushButton* PushButton::make(const std::string& normal, const std::string& pressed) {
  return makeNode<PushButton>(normal, pressed);
}

bool PushButton::setUp(const std::string& normal, const std::string& pressed) {
  setPivot({0.5f, 0.5f});
  setPictures(normal, pressed);
  return true;
}

// The button's size, and with it the touch area, comes from the normal picture alone.
void PushButton::setPictures(const std::string& normal, const std::string& pressed) {
  normal_ = normal;
  pressedPic_ = pressed;
  setExtent(pictureSize(normal));
}

// Returns the nearest scroll view above the button, or null. It is searched for at each use, so
// moving the button to another parent needs no bookkeeping.
ScrollPane* PushButton::enclosingScrollView() const {
  for (Node* p = parent(); p; p = p->parent())
    if (auto* sv = dynamic_cast<ScrollPane*>(p)) return sv;
  return nullptr;
}

// The point must lie in the button's own box and, inside a scroll view, in the visible rectangle
// as well. A button scrolled half out of view can be pressed only on the half that shows.
bool PushButton::hitTest(Point world) const {
  const std::optional<Point> local = toLocal(this, world);
  const Extent s = extent();
  if (!local || !Box(0, 0, s.width, s.height).contains(*local)) return false;
  const ScrollPane* sv = enclosingScrollView();
  return !sv || sv->viewRectWorld().contains(world);
}

// Ends a press without a click. The flags are cleared before the callback, so a repeated call does
// nothing and the release that follows reports no second ending.
void PushButton::cancelPress() {
  if (!tracking_) return;
  tracking_ = false;
  pressed_ = false;
  if (callback_) callback_(this, PressPhase::CANCELED);
}

void PushButton::onArrive() {
  Node::onArrive();
  if (isListening(listener_)) return;
  listener_ = listenSwallowing(
      this,
      [this](Finger* t) {
        if (!enabled_ || !isLive() || !visibleChain(this) || !hitTest(t->point())) return false;
        tracking_ = true;
        pressed_ = true;
        // The button swallows this touch, so it passes every stage of it on to the view, which can
        // then still scroll when the drag starts on a button.
        if (ScrollPane* sv = enclosingScrollView()) sv->childDown(this, t);
        if (callback_) callback_(this, PressPhase::BEGAN);
        return true;
      },
      [this](Finger* t) {
        // The view may take the touch over here and cancel the press.
        if (ScrollPane* sv = enclosingScrollView()) sv->childMove(this, t);
        if (!tracking_) return;
        // The button looks pressed only while the finger is over it, but tracking goes on outside,
        // so sliding back in presses it again. MOVED is reported in both cases.
        pressed_ = hitTest(t->point());
        if (callback_) callback_(this, PressPhase::MOVED);
      },
      [this](Finger* t) {
        // Tell the view before the tracking test: when scrolling has already cancelled the press,
        // the view's drag must still be ended here.
        if (ScrollPane* sv = enclosingScrollView()) sv->childUp(this, t);
        if (!tracking_) return;
        tracking_ = false;
        pressed_ = false;
        // A button disabled during the press, or released outside its box, reports CANCELED
        // instead of ENDED.
        const bool inside = enabled_ && hitTest(t->point());
        if (callback_) callback_(this, inside ? PressPhase::ENDED : PressPhase::CANCELED);
      },
      [this](Finger* t) {
        if (ScrollPane* sv = enclosingScrollView()) sv->childUp(this, t);
        cancelPress();
      });
}

// A press cut short by leaving is dropped silently: the callback gets no CANCELED.
void PushButton::onLeave() {
  dropListener(listener_);
  tracking_ = false;
  pressed_ = false;
  Node::onLeave();
}

void PushButton::paint(Renderer& r, const Affine& nodeToWorld) {
  r.drawPicture(shownPicture(), extent(), nodeToWorld, alpha(), isMirrored(), Rgb::kWhite);
}

// ---------------------------------------------------------------------------------------------
// ScrollPane. Drawing order inside the view: the clip opens in a child below everything, the
// container draws, and a child above everything closes the clip again.
namespace {
constexpr float kTakeOverDistance = 10.0f;

class ScrollClipEdge : public Node {
 public:
  explicit ScrollClipEdge(bool opens) : opens_(opens) {}
  const char* kind() const override { return "ScrollClip"; }
  void paint(Renderer& r, const Affine&) override {
    // Under any other parent both edges draw nothing, so pushes and pops stay in balance.
    const auto* view = dynamic_cast<const ScrollPane*>(parent());
    if (!view) return;
    if (opens_)
      r.pushClip(view->viewRectWorld());
    else
      r.popClip();
  }

 private:
  bool opens_ = true;
};

// Fast at first, slow at the end: t = 0.5 gives 1 - 0.125 = 0.875, so most of the way is covered
// in the first half.
float easeOutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}
}  // namespace

ScrollPane* ScrollPane::make() {
  return makeNode<ScrollPane>();
}

bool ScrollPane::setUp() {
  setPivot({0.0f, 0.0f});
  // The extreme z values keep the two clip edges around everything else. A child attached straight
  // to the pane between them is clipped too, but only children of the container scroll.
  attach(intoPool(new ScrollClipEdge(true)), INT_MIN);
  // The container must exist before any size is set, because applySizes reads it at once.
  container_ = Node::make();
  container_->setPivot({0.0f, 0.0f});
  attach(container_, 0);
  attach(intoPool(new ScrollClipEdge(false)), INT_MAX);
  return true;
}

void ScrollPane::applySizes(Extent view, Extent inner) {
  // Size changes keep the top edge where it was; the container is never smaller than the view.
  const float fromTop = container_->y() - minOffset();
  // The base version is named on purpose: the pane's own setExtent calls applySizes and would
  // recurse without end.
  Node::setExtent(view);
  // The requested size is kept apart from the enlarged one. Content 200 high in a view of 300 gets
  // a container of 300, and if the view later shrinks to 100, the container goes back to 200.
  innerRequested_ = inner;
  container_->setExtent({std::max(inner.width, view.width), std::max(inner.height, view.height)});
  setOffset(minOffset() + fromTop);
}

void ScrollPane::setExtent(const Extent& viewSize) {
  applySizes(viewSize, innerRequested_);
}

void ScrollPane::setContentExtent(const Extent& s) {
  applySizes(extent(), s);
}

// This is the container's real size, which can be larger than the one passed to setContentExtent.
Extent ScrollPane::contentExtent() const {
  return container_->extent();
}

void ScrollPane::addScrolledChild(Node* child, int z, int tag) {
  if (tag == -1)
    container_->attach(child, z);  // keeps a tag set before
  else
    container_->attach(child, z, tag);
}

// The offset that shows the top of the content; 0 shows the bottom. It is never positive once
// applySizes has run, since the container is at least as tall as the view.
float ScrollPane::minOffset() const {
  return extent().height - container_->extent().height;
}

float ScrollPane::offset() const {
  return container_->y();
}

void ScrollPane::setOffset(float y) {
  // Every scroll position passes through this clamp, so drags and glides cannot leave the content.
  // The clamp needs minOffset() to be no greater than 0. The pane scrolls vertically only, hence x
  // stays 0.
  container_->place(0.0f, std::clamp(y, minOffset(), 0.0f));
}

void ScrollPane::startGlide(float target, float seconds, bool attenuated) {
  // No time means a jump. It also keeps a zero duration away from the division in tick.
  if (seconds <= 0.0f) {
    gliding_ = false;
    setOffset(target);
    return;
  }
  gliding_ = true;
  glideStartFrame_ = Runtime::instance()->frameCount();
  glideElapsed_ = 0.0;
  glideDuration_ = seconds;
  // Starting from the current offset lets a new glide replace a running one without a jump.
  glideFrom_ = offset();
  glideTo_ = target;
  glideAttenuated_ = attenuated;
  tickEveryFrame();
}

void ScrollPane::glideToBottom(float seconds, bool attenuated) {
  startGlide(0.0f, seconds, attenuated);
}

void ScrollPane::glideToTop(float seconds, bool attenuated) {
  startGlide(minOffset(), seconds, attenuated);
}

// The passed time step is ignored. A glide of 0.5 s is at t = 0.5 after 15 frames, which is half
// the distance when linear and 0.875 of it when attenuated, and it ends at frame 30.
void ScrollPane::tick(float) {
  if (!gliding_) return;
  // Counted in frames, so the glide ends in the same frame on every run.
  glideElapsed_ = static_cast<double>(Runtime::instance()->frameCount() - glideStartFrame_) / 60.0;
  // The small margin absorbs rounding: 0.1f is slightly more than 6 / 60, so without it a glide of
  // 0.1 s would take a seventh frame.
  if (glideElapsed_ >= glideDuration_ - 1e-6) {
    gliding_ = false;
    setOffset(glideTo_);
    return;
  }
  const float t = static_cast<float>(glideElapsed_ / glideDuration_);
  const float k = glideAttenuated_ ? easeOutCubic(t) : t;
  setOffset(glideFrom_ + (glideTo_ - glideFrom_) * k);
}

// Clipping, the pane's own touches and the hit test of buttons inside all use this rectangle, so
// what can be touched matches what is drawn.
Box ScrollPane::viewRectWorld() const {
  const Extent s = extent();
  return toWorldTransform().applyToRect(Box(0, 0, s.width, s.height));
}

void ScrollPane::dragBegan(Point p) {
  gliding_ = false;  // a finger stops a glide
  pressed_ = true;
  dragging_ = false;
  pressedButton_.reset();
  pressStart_ = p;
  lastPoint_ = p;
}

void ScrollPane::dragMoved(Point p) {
  if (!pressed_) return;
  if (!dragging_) {
    // Up to 10 units from the press the touch still belongs to the button. lastPoint_ is not
    // updated meanwhile, so after moves to 4, 8 and then 12 units the first scroll step covers all
    // 12 and the content catches up with the finger.
    if (p.distance(pressStart_) <= kTakeOverDistance) return;
    dragging_ = true;
    if (PushButton* b = pressedButton_.get()) {
      // Forget the button before cancelling, because cancelPress runs its callback, which may come
      // back to this pane.
      pressedButton_.reset();
      b->cancelPress();
    }
  }
  // In the view's own space, so a scaled parent scrolls with the finger.
  const float dy = worldToLocal(p).y - worldToLocal(lastPoint_).y;
  lastPoint_ = p;
  setOffset(offset() + dy);
}

// Serves release, cancel and leaving alike. The content stays where the finger left it, with no
// glide afterwards.
void ScrollPane::dragEnded() {
  pressed_ = false;
  dragging_ = false;
  pressedButton_.reset();
}

void ScrollPane::childDown(PushButton* b, Finger* t) {
  dragBegan(t->point());
  // Must follow dragBegan, which clears the remembered button.
  pressedButton_ = b;
}

void ScrollPane::childMove(PushButton*, Finger* t) {
  dragMoved(t->point());
}

void ScrollPane::childUp(PushButton*, Finger*) {
  dragEnded();
}

void ScrollPane::onArrive() {
  Node::onArrive();
  if (isListening(listener_)) return;
  listener_ = listenSwallowing(
      this,
      [this](Finger* t) {
        // Touches outside the visible rectangle are left to others, even where scrolled content
        // reaches that far.
        if (!isLive() || !visibleChain(this) || !viewRectWorld().contains(t->point())) return false;
        dragBegan(t->point());
        return true;
      },
      [this](Finger* t) { dragMoved(t->point()); }, [this](Finger*) { dragEnded(); },
      [this](Finger*) { dragEnded(); });
}

void ScrollPane::onLeave() {
  dropListener(listener_);
  dragEnded();
  // The glide is dropped, not paused: after arriving again the pane stays at the offset it had
  // reached.
  gliding_ = false;
  Node::onLeave();
}

// The pane draws nothing itself; its clip edges and container are children with their own
// painting.
void ScrollPane::paint(Renderer&, const Affine&) {}

// ---------------------------------------------------------------------------------------------
// ProgressBar
ProgressBar* ProgressBar::make(const std::string& picture, float percent) {
  return makeNode<ProgressBar>(picture, percent);
}

bool ProgressBar::setUp(const std::string& picture, float percent) {
  setPivot({0.5f, 0.5f});
  picture_ = picture;
  // The extent is that of the whole picture, whatever part of the bar is filled.
  setExtent(pictureSize(picture));
  setFilled(percent);
  return true;
}

void ProgressBar::paint(Renderer& r, const Affine& nodeToWorld) {
  r.drawLoadingBar(*this, nodeToWorld);
}

// ---------------------------------------------------------------------------------------------
// Label: the core loads no fonts, so the size is estimated from the text.
Caption* Caption::make(const std::string& text, const std::string& fontFile, float size) {
  return makeNode<Caption>(text, fontFile, size);
}

bool Caption::setUp(const std::string& text, const std::string& fontFile, float size) {
  setPivot({0.5f, 1.0f});
  font_ = fontFile;
  // A size that is zero, negative or not a number becomes 12. It must be set before setText, which
  // computes the extent from it.
  fontSize_ = size > 0.0f ? size : 12.0f;
  setText(text);
  return true;
}

void Caption::setText(const std::string& s) {
  text_ = s;
  updateSize();
}

// Width follows the longest line and height the number of lines. "Hi\nthere" at size 20 has 2
// lines and at most 5 characters, giving 5 * 20 * 0.55 = 55 by 2 * 20 * 1.25 = 50. Empty text has
// no width but still the height of one line.
void Caption::updateSize() {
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
  // The last line has no newline after it, so it is compared here.
  longest = std::max(longest, current);
  setExtent({static_cast<float>(longest) * fontSize_ * 0.55f,
             static_cast<float>(lines) * fontSize_ * 1.25f});
}

void Caption::paint(Renderer& r, const Affine& nodeToWorld) {
  r.drawLabel(*this, nodeToWorld);
}

}  // namespace eng
