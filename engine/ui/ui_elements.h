#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/ui/ui_text.h"

namespace hl {

class Camera;

enum class UiPartKind { Canvas, Rect, Sprite, Label, Button };

// Every interface component: the layout finds them on an object in one pass and rebuilds
// an element's pieces only when its version moved.
class UiPart : public Component {
 public:
  UiPart() { ++generation_; }
  ~UiPart() override { ++generation_; }
  virtual UiPartKind kind() const = 0;
  std::uint64_t version() const { return version_; }
  // Grows whenever an interface part is made or deleted anywhere, so a cache of which
  // objects carry which parts knows when to start over.
  static std::uint64_t generation() { return generation_; }

 protected:
  void Changed() { ++version_; }

 private:
  std::uint64_t version_ = 1;
  static inline std::uint64_t generation_ = 0;
};

// The root of a tree of interface elements. A screen canvas lays its children out on a
// reference page (640 x 1136 portrait by default) scaled to the screen: "fit" keeps the whole
// page on screen, so a wider screen adds width and a taller one adds height; "width" and
// "height" follow one side only. A world canvas places its children in its object's x-y
// plane, one unit per canvas unit before the object's scale (price labels, rings, bars).
class UiCanvas : public UiPart {
 public:
  UiPartKind kind() const override { return UiPartKind::Canvas; }

  Vec2 referenceSize() const { return referenceSize_; }
  void SetReferenceSize(Vec2 size);
  const std::string& scaleMode() const { return scaleMode_; }
  bool worldSpace() const { return worldSpace_; }
  void SetWorldSpace(bool world);
  // Canvases draw in increasing order, world canvases before screen ones.
  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order);
  // A canvas inside another is laid out as part of it; with this set its branch draws, and
  // takes presses, at its own sort order among the other canvases (a window over a layer
  // that draws above the rest of its own canvas).
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool own);

  // Screen pixels per canvas unit, and the page's size in canvas units on the current screen.
  float scaleFactor() const;
  Vec2 size() const;
  // Between screen pixels (from the bottom-left) and canvas units (from the page's bottom-left).
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  // Where a world point shows on this canvas, through `camera` (coins flying from the world
  // to the counter); z is the depth in front of the camera, negative behind it.
  Vec3 WorldToCanvasPoint(const Camera& camera, Vec3 world) const;

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 referenceSize_{640.f, 1136.f};
  std::string scaleMode_ = "fit";
  bool worldSpace_ = false;
  int sortOrder_ = 0;
  bool overrideSorting_ = false;
};

// An element's rectangle within its parent's. The anchors are fractions of the parent's
// rectangle (equal anchors pin a point, different ones stretch); `size` is the element's
// size beyond the anchors' span; the pivot is the point of the element (fractions of its own
// size) that its transform's local position places, relative to the anchors' reference point.
// Local scale and rotation work about the pivot. Objects without a rectangle take their
// parent's, moved by their local position. Siblings draw in order of depth, then of the
// hierarchy; children over their parent. `alpha` fades the element and everything below it.
class UiRect : public UiPart {
 public:
  UiPartKind kind() const override { return UiPartKind::Rect; }

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot);
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  int depth() const { return depth_; }
  void SetDepth(int depth);
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  // The pivot's offset from the anchors' reference point: the transform's local x and y.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // An anchored element follows its parent's rectangle. Releasing the anchoring keeps the
  // element where and as large as it is now; from then on only its transform moves it.
  bool anchored() const { return anchored_; }
  void SetAnchored(bool anchored);

  void Fields(FieldVisitor& fields) override;

 private:
  friend class UiSystem;
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 size_{100.f};
  int depth_ = 0;
  float alpha_ = 1.f;
  bool anchored_ = true;
  // The reference point and size kept when anchoring was released.
  bool frozen_ = false;
  Vec2 frozenReference_{0.f};
  Vec2 frozenSize_{0.f};
};

// A picture from the sprite atlas filling its element's rectangle: "simple" stretches it,
// "sliced" keeps the atlas's nine-slice borders. The fill shows part of it: "horizontal"
// (origin 0 from the left, 1 from the right), "vertical" (0 from the bottom, 1 from the top)
// or "radial" (a ring sweep starting at the top, 1 right, 2 bottom, 3 left; clockwise unless
// told otherwise). A name the atlas lacks shows a magenta placeholder and logs one line.
class UiSprite : public UiPart {
 public:
  UiPartKind kind() const override { return UiPartKind::Sprite; }

  const std::string& spriteName() const { return sprite_; }
  void SetSpriteName(std::string name);
  Color color() const { return color_; }
  void SetColor(Color color);
  void SetAlpha(float alpha);
  const std::string& type() const { return type_; }
  void SetType(std::string type);
  const std::string& fillMethod() const { return fillMethod_; }
  void SetFillMethod(std::string method);
  float fillAmount() const { return fillAmount_; }
  // Kept within [0, 1]; not a number reads as 0.
  void SetFillAmount(float amount);
  int fillOrigin() const { return fillOrigin_; }
  bool fillClockwise() const { return fillClockwise_; }
  // Whether a press on the sprite belongs to the interface.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target);
  // Sizes the element's rectangle to the picture's pixels.
  void MakePixelPerfect();

  void Fields(FieldVisitor& fields) override;

 private:
  std::string sprite_;
  Color color_;
  std::string type_ = "simple";
  std::string fillMethod_ = "none";
  float fillAmount_ = 1.f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool raycastTarget_ = true;
};

// Text in its element's rectangle, measured by the glyph atlas. `alignment` is one of
// "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom",
// "BottomRight". With `wrap` lines break at the box's width; with `clip` what falls outside
// the box is not shown. A character without a glyph shows as a box and logs one line.
class UiLabel : public UiPart {
 public:
  UiPartKind kind() const override { return UiPartKind::Label; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  const std::string& alignment() const { return alignment_; }
  void SetAlignment(std::string alignment);
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap);
  bool clip() const { return clip_; }
  void SetClip(bool clip);
  Color color() const { return color_; }
  void SetColor(Color color);
  void SetAlpha(float alpha);
  bool outline() const { return outline_; }
  Color outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }
  void SetOutline(bool outline, Color color, float width);
  bool raycastTarget() const { return raycastTarget_; }

  // The size the text takes in its box (the widest line, all lines), in canvas units.
  Vec2 printedSize() const;

  void Fields(FieldVisitor& fields) override;

 private:
  std::string text_;
  float fontSize_ = 24.f;
  float lineSpacing_ = 0.f;
  std::string alignment_ = "Center";
  bool wrap_ = true;
  bool clip_ = false;
  Color color_;
  bool outline_ = false;
  Color outlineColor_{0.f, 0.f, 0.f, 1.f};
  float outlineWidth_ = 1.f;
  bool raycastTarget_ = false;
};

// The label's layout settings; an alignment name it does not know reads as "Center".
UiTextStyle UiStyleOf(const UiLabel& label);

// Components on a button's object that take its clicks (the game's button base).
class UiClickHandler {
 public:
  virtual ~UiClickHandler() = default;
  virtual void OnUiClick() = 0;
};

// Components that take a button's named message (`message` sent to `messageTarget`). Each
// lists the messages it takes with what they do, so that a button naming one that no handler
// on its target lists is a content fault when its file loads, not a tap that does nothing.
class UiMessageHandler {
 public:
  struct Message {
    std::string_view name;
    void (*run)(UiMessageHandler& handler);
  };

  virtual ~UiMessageHandler() = default;
  virtual std::span<const Message> UiMessages() const = 0;

  bool TakesUiMessage(std::string_view message) const;
  // Runs the listed message of that name; any other does nothing.
  void OnUiMessage(std::string_view message);
};

// The entry of a handler's message table that calls `Owner::*Action`.
template <class Owner, void (Owner::*Action)()>
void RunUiMessage(UiMessageHandler& handler) {
  (static_cast<Owner&>(handler).*Action)();
}

enum class UiButtonState { Normal, Hover, Pressed, Disabled };

// A press and a release inside the element is a click: `onClick` is raised, every enabled
// UiClickHandler on the button's object is called, and `message` goes to the handlers on
// `messageTarget`. Children of a button (its icon, its label) press it too. The state
// sprites replace the picture of the sprite on the same object when set; the state colours
// tint it. A button that is not interactable, or disabled, still takes the press from the
// world but never clicks.
class UiButton : public UiPart {
 public:
  UiPartKind kind() const override { return UiPartKind::Button; }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  UiButtonState state() const { return state_; }

  const std::string& stateSprite(UiButtonState state) const;
  void SetStateSprite(UiButtonState state, std::string name);
  Color stateColor(UiButtonState state) const;
  void SetStateColor(UiButtonState state, Color color);

  // What a click does; the pointer handling calls it.
  void Click();

  Event<> onClick;

  void Fields(FieldVisitor& fields) override;
  // A message that no handler on `messageTarget` takes, or a message without a target.
  std::string ContentFault() const override;

 private:
  friend class UiSystem;
  void SetState(UiButtonState state);

  bool interactable_ = true;
  UiButtonState state_ = UiButtonState::Normal;
  std::string sprites_[4];
  Color colors_[4] = {{1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {0.78f, 0.78f, 0.78f, 1.f}, {0.5f, 0.5f, 0.5f, 1.f}};
  Handle<GameObject> messageTarget_;
  std::string message_;
};

}  // namespace hl
