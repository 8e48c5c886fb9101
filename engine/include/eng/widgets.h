// Menus with image items, button widgets, the scroll view, the loading bar and text labels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/input.h"
#include "eng/sprite.h"

namespace eng {

class TapItem;

// Image item: normal and selected pictures, a call-back with the sender.
class TapItem : public Node {
 public:
  using Callback = std::function<void(Node* sender)>;
  static TapItem* make(const std::string& normal, const std::string& selected, Callback cb = {});
  const char* kind() const override { return "TapItem"; }
  bool setUp(const std::string& normal, const std::string& selected, Callback cb);

  void setIdlePicture(const std::string& picture);
  void setPressedPicture(const std::string& picture);
  const std::string& idlePicture() const { return normal_; }
  const std::string& pressedPicture() const { return selected_; }
  void setCallback(Callback cb) { callback_ = std::move(cb); }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  bool isHeld() const { return held_; }
  // Engine side (the menu drives these).
  void hold() { held_ = true; }
  void letGo() { held_ = false; }
  void fire();
  // The picture currently shown.
  const std::string& shownPicture() const { return held_ ? selected_ : normal_; }
  void paint(Renderer& r, const Affine& nodeToWorld) override;

 private:
  std::string normal_;
  std::string selected_;
  Callback callback_;
  bool enabled_ = true;
  bool held_ = false;
};

// A menu is placed by its own origin; its items are centred on their anchors at their own
// positions (one item at (0,0) centres on the menu's position). It claims and swallows a touch
// only when it and all its ancestors are visible, it is enabled, and the touch is in a visible
// item.
class TapMenu : public Node {
 public:
  static TapMenu* make(std::vector<TapItem*> items);
  template <class... I>
  static TapMenu* make(I*... items) {
    return make(std::vector<TapItem*>{items...});
  }
  const char* kind() const override { return "TapMenu"; }
  bool setUp(std::vector<TapItem*> items);
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  void onArrive() override;
  void onLeave() override;

 private:
  TapItem* itemForTouch(Finger* t);
  void letGoOfHeld();
  bool enabled_ = true;
  // An item may leave the menu while held, so the menu does not keep a plain pointer to it.
  NodeRef<TapItem> heldItem_;
  std::uint64_t listener_ = 0;  // serial
};

class ScrollPane;

// Push button widget; Ended fires only for a lift inside the button, everything else that
// ends a press is Canceled. Swallows. Opacity 0 does not stop hits.
class PushButton : public Node {
 public:
  enum class PressPhase { BEGAN, MOVED, ENDED, CANCELED };
  using Callback = std::function<void(Node* sender, PressPhase type)>;
  static PushButton* make(const std::string& normal, const std::string& pressed = "");
  const char* kind() const override { return "PushButton"; }
  bool setUp(const std::string& normal, const std::string& pressed);
  void setOnPress(Callback cb) { callback_ = std::move(cb); }
  void setPictures(const std::string& normal, const std::string& pressed);
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  bool isPressed() const { return pressed_; }
  const std::string& idlePicture() const { return normal_; }
  const std::string& shownPicture() const {
    return pressed_ && !pressedPic_.empty() ? pressedPic_ : normal_;
  }
  void onArrive() override;
  void onLeave() override;
  void paint(Renderer& r, const Affine& nodeToWorld) override;
  // Engine side: the scroll view takes over a press.
  void cancelPress();

 private:
  bool hitTest(Point world) const;
  ScrollPane* enclosingScrollView() const;
  std::string normal_;
  std::string pressedPic_;
  Callback callback_;
  bool enabled_ = true;
  bool pressed_ = false;
  bool tracking_ = false;
  std::uint64_t listener_ = 0;  // serial
};

// Vertical scroll view without bounce. The view size is the content size; children live in
// the inner container. It starts showing the top of the container.
class ScrollPane : public Node {
 public:
  static ScrollPane* make();
  const char* kind() const override { return "ScrollPane"; }
  bool setUp();
  void setExtent(const Extent& viewSize) override;
  void setContentExtent(const Extent& s);
  Extent contentExtent() const;
  Node* content() const { return container_; }
  // Adds to the inner container.
  void addScrolledChild(Node* child, int z = 0, int tag = -1);
  // Glides to the bottom over the given time, slowing down towards its end.
  void glideToBottom(float seconds, bool attenuated = true);
  void glideToTop(float seconds, bool attenuated = true);
  // Container's y offset: 0 shows the bottom, (viewH - innerH) shows the top.
  float offset() const;
  void setOffset(float y);
  void setBounce(bool) {}
  void onArrive() override;
  void onLeave() override;
  void tick(float dt) override;
  // Clipping rectangle in world space.
  Box viewRectWorld() const;

  // Engine side: a child button forwards its press so the view can take it over.
  void childDown(PushButton* b, Finger* t);
  void childMove(PushButton* b, Finger* t);
  void childUp(PushButton* b, Finger* t);
  bool isDragging() const { return dragging_; }
  void paint(Renderer& r, const Affine& nodeToWorld) override;

 private:
  void dragBegan(Point p);
  void dragMoved(Point p);
  void dragEnded();
  float minOffset() const;
  void applySizes(Extent view, Extent inner);
  void startGlide(float target, float seconds, bool attenuated);
  Node* container_ = nullptr;
  Extent innerRequested_;
  std::uint64_t listener_ = 0;  // serial
  bool dragging_ = false;
  bool pressed_ = false;
  Point pressStart_;
  Point lastPoint_;
  // The button may leave the view (and be freed) while pressed.
  NodeRef<PushButton> pressedButton_;
  // scripted glide
  bool gliding_ = false;
  std::uint64_t glideStartFrame_ = 0;
  double glideElapsed_ = 0.0;
  double glideDuration_ = 0.0;
  float glideFrom_ = 0.0f;
  float glideTo_ = 0.0f;
  bool glideAttenuated_ = true;
};

class ProgressBar : public Node {
 public:
  static ProgressBar* make(const std::string& picture, float percent = 0.0f);
  const char* kind() const override { return "ProgressBar"; }
  bool setUp(const std::string& picture, float percent);
  void setFilled(float p) { percent_ = p < 0 ? 0 : (p > 100 ? 100 : p); }
  float filled() const { return percent_; }
  const std::string& pictureName() const { return picture_; }
  void paint(Renderer& r, const Affine& nodeToWorld) override;

 private:
  std::string picture_;
  float percent_ = 0.0f;
};

// Text with no fixed box; anchored at its top centre by default.
class Caption : public Node {
 public:
  static Caption* make(const std::string& text, const std::string& fontFile, float size);
  const char* kind() const override { return "Caption"; }
  bool setUp(const std::string& text, const std::string& fontFile, float size);
  void setText(const std::string& s);
  const std::string& text() const { return text_; }
  const std::string& fontFile() const { return font_; }
  float fontSize() const { return fontSize_; }
  void setColour(const Rgba& c) { color_ = c; }
  void setColour(const Rgb& c) { color_ = {c.r, c.g, c.b, 255}; }
  const Rgba& colour() const { return color_; }
  void paint(Renderer& r, const Affine& nodeToWorld) override;

 private:
  void updateSize();
  std::string text_;
  std::string font_;
  float fontSize_ = 12.0f;
  Rgba color_{255, 255, 255, 255};
};

}  // namespace eng
