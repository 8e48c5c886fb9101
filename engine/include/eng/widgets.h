// Menus with image items, button widgets, the scroll view, the loading bar and text labels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/input.h"
#include "eng/sprite.h"

namespace eng {

class MenuItemImage;

// Image item: normal and selected pictures, a call-back with the sender.
class MenuItemImage : public Node {
 public:
  using Callback = std::function<void(Node* sender)>;
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               Callback cb = {});
  const char* kind() const override { return "MenuItemImage"; }
  bool init(const std::string& normal, const std::string& selected, Callback cb);

  void setNormalImage(const std::string& picture);
  void setSelectedImage(const std::string& picture);
  const std::string& getNormalImage() const { return normal_; }
  const std::string& getSelectedImage() const { return selected_; }
  void setCallback(Callback cb) { callback_ = std::move(cb); }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selectedState_; }
  // Engine side (the menu drives these).
  void selected() { selectedState_ = true; }
  void unselected() { selectedState_ = false; }
  void activate();
  // The picture currently shown.
  const std::string& shownPicture() const { return selectedState_ ? selected_ : normal_; }
  void draw(Renderer& r, const Affine& nodeToWorld) override;

 private:
  std::string normal_;
  std::string selected_;
  Callback callback_;
  bool enabled_ = true;
  bool selectedState_ = false;
};

// A menu is placed by its own origin; its items are centred on their anchors at their own
// positions (one item at (0,0) centres on the menu's position). It claims and swallows a touch
// only when it and all its ancestors are visible, it is enabled, and the touch is in a visible
// item.
class Menu : public Node {
 public:
  static Menu* create(std::vector<MenuItemImage*> items);
  template <class... I>
  static Menu* create(I*... items) {
    return create(std::vector<MenuItemImage*>{items...});
  }
  const char* kind() const override { return "Menu"; }
  bool init(std::vector<MenuItemImage*> items);
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  void onEnter() override;
  void onExit() override;

 private:
  MenuItemImage* itemForTouch(Touch* t);
  bool enabled_ = true;
  MenuItemImage* selectedItem_ = nullptr;
  EventListener* listener_ = nullptr;
};

class ScrollView;

// Push button widget; Ended fires only for a lift inside the button, everything else that
// ends a press is Canceled. Swallows. Opacity 0 does not stop hits.
class Button : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using Callback = std::function<void(Node* sender, TouchEventType type)>;
  static Button* create(const std::string& normal, const std::string& pressed = "");
  const char* kind() const override { return "Button"; }
  bool init(const std::string& normal, const std::string& pressed);
  void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }
  void loadTextures(const std::string& normal, const std::string& pressed);
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  bool isHighlighted() const { return pressed_; }
  const std::string& getNormalImage() const { return normal_; }
  const std::string& shownPicture() const {
    return pressed_ && !pressedPic_.empty() ? pressedPic_ : normal_;
  }
  void onEnter() override;
  void onExit() override;
  void draw(Renderer& r, const Affine& nodeToWorld) override;
  // Engine side: the scroll view takes over a press.
  void cancelPress();

 private:
  bool hitTest(Vec2 world) const;
  ScrollView* enclosingScrollView() const;
  std::string normal_;
  std::string pressedPic_;
  Callback callback_;
  bool enabled_ = true;
  bool pressed_ = false;
  bool tracking_ = false;
  EventListener* listener_ = nullptr;
};

// Vertical scroll view without bounce. The view size is the content size; children live in
// the inner container. It starts showing the top of the container.
class ScrollView : public Node {
 public:
  static ScrollView* create();
  const char* kind() const override { return "ScrollView"; }
  bool init();
  void setContentSize(const Size& viewSize) override;
  void setInnerContainerSize(const Size& s);
  Size getInnerContainerSize() const;
  Node* getInnerContainer() const { return container_; }
  // Adds to the inner container.
  void addScrolledChild(Node* child, int z = 0, int tag = -1);
  // Glides to the bottom over the given time, slowing down towards its end.
  void scrollToBottom(float seconds, bool attenuated = true);
  void scrollToTop(float seconds, bool attenuated = true);
  // Container's y offset: 0 shows the bottom, (viewH - innerH) shows the top.
  float getScrollOffset() const;
  void setScrollOffset(float y);
  void setBounceEnabled(bool) {}
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  // Clipping rectangle in world space.
  Rect viewRectWorld() const;

  // Engine side: a child button forwards its press so the view can take it over.
  void childTouchBegan(Button* b, Touch* t);
  void childTouchMoved(Button* b, Touch* t);
  void childTouchEnded(Button* b, Touch* t);
  bool isDragging() const { return dragging_; }
  void draw(Renderer& r, const Affine& nodeToWorld) override;

 private:
  void dragBegan(Vec2 p);
  void dragMoved(Vec2 p);
  void dragEnded();
  float minOffset() const;
  void applySizes(Size view, Size inner);
  void startGlide(float target, float seconds, bool attenuated);
  Node* container_ = nullptr;
  Size innerRequested_;
  EventListener* listener_ = nullptr;
  bool dragging_ = false;
  bool pressed_ = false;
  Vec2 pressStart_;
  Vec2 lastPoint_;
  Button* pressedButton_ = nullptr;
  // scripted glide
  bool gliding_ = false;
  std::uint64_t glideStartFrame_ = 0;
  double glideElapsed_ = 0.0;
  double glideDuration_ = 0.0;
  float glideFrom_ = 0.0f;
  float glideTo_ = 0.0f;
  bool glideAttenuated_ = true;
};

class LoadingBar : public Node {
 public:
  static LoadingBar* create(const std::string& picture, float percent = 0.0f);
  const char* kind() const override { return "LoadingBar"; }
  bool init(const std::string& picture, float percent);
  void setPercent(float p) { percent_ = p < 0 ? 0 : (p > 100 ? 100 : p); }
  float getPercent() const { return percent_; }
  const std::string& getPictureName() const { return picture_; }
  void draw(Renderer& r, const Affine& nodeToWorld) override;

 private:
  std::string picture_;
  float percent_ = 0.0f;
};

// Text with no fixed box; anchored at its top centre by default.
class Label : public Node {
 public:
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size);
  const char* kind() const override { return "Label"; }
  bool init(const std::string& text, const std::string& fontFile, float size);
  void setString(const std::string& s);
  const std::string& getString() const { return text_; }
  const std::string& getFontFile() const { return font_; }
  float getFontSize() const { return fontSize_; }
  void setTextColor(const Color4B& c) { color_ = c; }
  void setColor(const Color3B& c) { color_ = {c.r, c.g, c.b, 255}; }
  const Color4B& getTextColor() const { return color_; }
  void draw(Renderer& r, const Affine& nodeToWorld) override;

 private:
  void updateSize();
  std::string text_;
  std::string font_;
  float fontSize_ = 12.0f;
  Color4B color_{255, 255, 255, 255};
};

}  // namespace eng
