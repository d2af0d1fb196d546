/*
 * Holds the state of the interface components and marks it stale for the layout. Nearly all
 * setters store a value and call Changed(), which moves the version that tells the layout to
 * rebuild the element's pieces. Fields() exposes the same members to a visitor, then brings some
 * of them back into range, since a visitor does not go through the setters. Canvases register with
 * the scene's UiSystem while enabled and convert between screen pixels and canvas units. A
 * button's click runs from its event through the handlers on its object to the message target.
 */
#include "engine/ui/ui_elements.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace hl {
namespace {

// The finite test comes first because std::clamp hands a NaN straight back. Infinity also gives 0
// rather than 1, while 1.7 gives 1.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f; }

}  // namespace

// Canvas.

void UiCanvas::SetReferenceSize(Vec2 size) {
  referenceSize_ = size;
  Changed();
}

void UiCanvas::SetWorldSpace(bool world) {
  worldSpace_ = world;
  Changed();
}

float UiCanvas::scaleFactor() const {
  // A world canvas is sized by its object's transform, so the screen plays no part and the
  // conversions below leave points unchanged.
  if (worldSpace_) return 1.f;
  const float w = static_cast<float>(Device::ScreenWidth()), h = static_cast<float>(Device::ScreenHeight());
  // A zero or negative reference side falls back to the default page, which keeps the divisions
  // below valid.
  const float rw = referenceSize_.x > 0.f ? referenceSize_.x : 640.f;
  const float rh = referenceSize_.y > 0.f ? referenceSize_.y : 1136.f;
  float s = 1.f;
  // Any mode other than "width" or "height" is treated as "fit". On a 1280 x 1136 screen with the
  // default page the ratios are 2 and 1, so fit takes 1 and size() reports a page of 1280 x 1136.
  if (scaleMode_ == "width")
    s = w / rw;
  else if (scaleMode_ == "height")
    s = h / rh;
  else
    s = std::min(w / rw, h / rh);
  // A screen side of 0 would give a scale of 0; 1 is returned instead because size() and
  // ScreenToCanvas() divide by this value.
  return s > 0.f && std::isfinite(s) ? s : 1.f;
}

Vec2 UiCanvas::size() const {
  if (worldSpace_) return referenceSize_;
  const float s = scaleFactor();
  return {static_cast<float>(Device::ScreenWidth()) / s, static_cast<float>(Device::ScreenHeight()) / s};
}

Vec2 UiCanvas::ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
Vec2 UiCanvas::CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

// Only x and y are rescaled; z stays the camera's depth, so callers can still test its sign.
Vec3 UiCanvas::WorldToCanvasPoint(const Camera& camera, Vec3 world) const {
  const Vec3 screen = camera.WorldToScreenPoint(world);
  const Vec2 p = ScreenToCanvas({screen.x, screen.y});
  return {p.x, p.y, screen.z};
}

void UiCanvas::SetSortOrder(int order) {
  sortOrder_ = order;
  Changed();
}

void UiCanvas::SetOverrideSorting(bool own) {
  overrideSorting_ = own;
  Changed();
}

void UiCanvas::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("referenceSize", referenceSize_);
  fields.Field("scaleMode", scaleMode_);
  fields.Field("worldSpace", worldSpace_);
  fields.Field("sortOrder", sortOrder_);
  fields.Field("overrideSorting", overrideSorting_);
  Changed();
}

// The system is handed this very object, so enabling and disabling must stay paired.
void UiCanvas::OnEnable() { UiSystem::Of(scene()).Register(*this); }
void UiCanvas::OnDisable() { UiSystem::Of(scene()).Unregister(*this); }

// Rectangle.

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

void UiRect::SetPivot(Vec2 pivot) {
  pivot_ = pivot;
  Changed();
}

void UiRect::SetSize(Vec2 size) {
  size_ = size;
  // size_ may be negative, as an inset from stretched anchors: -20 across a 300 span makes 280.
  // The frozen size is the whole size of a released element, so it stops at 0. Setting both lets a
  // released element be resized too.
  frozenSize_ = glm::max(size, Vec2{0.f});
  Changed();
}

void UiRect::SetDepth(int depth) {
  depth_ = depth;
  Changed();
}

void UiRect::SetAlpha(float alpha) {
  alpha_ = Clamp01(alpha);
  Changed();
}

Vec2 UiRect::anchoredPosition() const {
  const Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

// The position lives in the transform, so z is carried over and this part's own version does not
// move.
void UiRect::SetAnchoredPosition(Vec2 position) {
  const Vec3 p = transform().localPosition();
  transform().SetLocalPosition({position.x, position.y, p.z});
}

void UiRect::SetAnchored(bool anchored) {
  // Without this return, repeating the current value would drop the place already kept for a
  // released element.
  if (anchored_ == anchored) return;
  // The next layout keeps the place the element has then.
  anchored_ = anchored;
  // Cleared in both directions, so a place kept from an earlier release is not taken up again.
  frozen_ = false;
  Changed();
}

void UiRect::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("anchorMin", anchorMin_);
  fields.Field("anchorMax", anchorMax_);
  fields.Field("pivot", pivot_);
  fields.Field("size", size_);
  fields.Field("depth", depth_);
  fields.Field("alpha", alpha_);
  fields.Field("anchored", anchored_);
  alpha_ = Clamp01(alpha_);
  Changed();
}

// Sprite.

void UiSprite::SetSpriteName(std::string name) {
  // Setting the same name again leaves the version alone, so callers may do it every frame without
  // causing a rebuild.
  if (name == sprite_) return;
  sprite_ = std::move(name);
  Changed();
}

void UiSprite::SetColor(Color color) {
  color_ = color;
  Changed();
}

void UiSprite::SetAlpha(float alpha) {
  color_.a = Clamp01(alpha);
  Changed();
}

void UiSprite::SetType(std::string type) {
  type_ = std::move(type);
  Changed();
}

void UiSprite::SetFillMethod(std::string method) {
  fillMethod_ = std::move(method);
  Changed();
}

void UiSprite::SetFillAmount(float amount) {
  fillAmount_ = Clamp01(amount);
  Changed();
}

void UiSprite::SetRaycastTarget(bool target) {
  raycastTarget_ = target;
  Changed();
}

// Does nothing when the atlas lacks the picture or the object has no UiRect.
void UiSprite::MakePixelPerfect() {
  const AtlasSprite* picture = UiAtlases::Sprites().Find(sprite_);
  UiRect* rect = GetComponent<UiRect>();
  if (!picture || !rect) return;
  const Vec2 span = rect->anchorMax() - rect->anchorMin();
  // Size is added to the anchors' span, so it equals the picture's size only when the anchors
  // coincide. With a 200 unit span, a 64 pixel picture would come out 264 wide. Stretching on
  // either axis leaves both untouched.
  if (span.x == 0.f && span.y == 0.f)
    rect->SetSize({static_cast<float>(picture->width), static_cast<float>(picture->height)});
}

void UiSprite::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("sprite", sprite_);
  fields.Field("color", color_);
  fields.Field("type", type_);
  fields.Field("fillMethod", fillMethod_);
  fields.Field("fillAmount", fillAmount_);
  fields.Field("fillOrigin", fillOrigin_);
  fields.Field("fillClockwise", fillClockwise_);
  fields.Field("raycastTarget", raycastTarget_);
  fillAmount_ = Clamp01(fillAmount_);
  Changed();
}

// Label.

void UiLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void UiLabel::SetFontSize(float size) {
  // Negative, infinite and NaN sizes all become 0. Line spacing below differs in that a negative
  // value is kept.
  fontSize_ = std::isfinite(size) ? std::max(size, 0.f) : 0.f;
  Changed();
}

void UiLabel::SetLineSpacing(float spacing) {
  lineSpacing_ = std::isfinite(spacing) ? spacing : 0.f;
  Changed();
}

void UiLabel::SetAlignment(std::string alignment) {
  alignment_ = std::move(alignment);
  Changed();
}

void UiLabel::SetWrap(bool wrap) {
  wrap_ = wrap;
  Changed();
}

void UiLabel::SetClip(bool clip) {
  clip_ = clip;
  Changed();
}

void UiLabel::SetColor(Color color) {
  color_ = color;
  Changed();
}

void UiLabel::SetAlpha(float alpha) {
  color_.a = Clamp01(alpha);
  Changed();
}

void UiLabel::SetOutline(bool outline, Color color, float width) {
  outline_ = outline;
  outlineColor_ = color;
  outlineWidth_ = width;
  Changed();
}

// Lays the whole text out again on each call, so keep the result rather than asking repeatedly.
Vec2 UiLabel::printedSize() const {
  // Stands in for the box when the element has no placement; it is wide enough that ordinary text
  // does not wrap.
  Vec2 box{1e6f};
  if (auto placed = UiSystem::Place(gameObject())) box = placed->rectMax - placed->rectMin;
  return LayoutText(UiAtlases::Glyphs(), DecodeUtf8(text_), UiStyleOf(*this), box).printedSize;
}

void UiLabel::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("text", text_);
  fields.Field("fontSize", fontSize_);
  fields.Field("lineSpacing", lineSpacing_);
  fields.Field("alignment", alignment_);
  fields.Field("wrap", wrap_);
  fields.Field("clip", clip_);
  fields.Field("color", color_);
  fields.Field("outline", outline_);
  fields.Field("outlineColor", outlineColor_);
  fields.Field("outlineWidth", outlineWidth_);
  fields.Field("raycastTarget", raycastTarget_);
  // The same limits as SetFontSize() and SetLineSpacing(), applied here because the visitor writes
  // the members directly.
  if (!std::isfinite(fontSize_) || fontSize_ < 0.f) fontSize_ = 0.f;
  if (!std::isfinite(lineSpacing_)) lineSpacing_ = 0.f;
  Changed();
}

UiTextStyle UiStyleOf(const UiLabel& label) {
  struct Named {
    const char* name;
    UiHAlign h;
    UiVAlign v;
  };
  static constexpr Named kAlignments[] = {
      {"TopLeft", UiHAlign::Left, UiVAlign::Top},       {"Top", UiHAlign::Center, UiVAlign::Top},
      {"TopRight", UiHAlign::Right, UiVAlign::Top},     {"Left", UiHAlign::Left, UiVAlign::Middle},
      {"Center", UiHAlign::Center, UiVAlign::Middle},   {"Right", UiHAlign::Right, UiVAlign::Middle},
      {"BottomLeft", UiHAlign::Left, UiVAlign::Bottom}, {"Bottom", UiHAlign::Center, UiVAlign::Bottom},
      {"BottomRight", UiHAlign::Right, UiVAlign::Bottom}};
  UiTextStyle style;
  style.fontSize = label.fontSize();
  style.lineSpacing = label.lineSpacing();
  style.wrap = label.wrap();
  style.clip = label.clip();
  // Names must match exactly, including case. Without a match the style keeps the alignment it was
  // constructed with.
  for (const Named& named : kAlignments) {
    if (label.alignment() == named.name) {
      style.hAlign = named.h;
      style.vAlign = named.v;
    }
  }
  return style;
}

// Button.

void UiButton::SetInteractable(bool interactable) {
  interactable_ = interactable;
  Changed();
}

// The state's enum value is the array index: Normal 0, Hover 1, Pressed 2, Disabled 3.
const std::string& UiButton::stateSprite(UiButtonState state) const { return sprites_[static_cast<int>(state)]; }

void UiButton::SetStateSprite(UiButtonState state, std::string name) {
  sprites_[static_cast<int>(state)] = std::move(name);
  Changed();
}

Color UiButton::stateColor(UiButtonState state) const { return colors_[static_cast<int>(state)]; }

void UiButton::SetStateColor(UiButtonState state, Color color) {
  colors_[static_cast<int>(state)] = color;
  Changed();
}

void UiButton::SetState(UiButtonState state) {
  // Pointer handling can report the same state repeatedly; only a real change moves the version.
  if (state_ == state) return;
  state_ = state;
  Changed();
}

// Raises the event first, then calls the click handlers, then sends the message. interactable_ is
// not consulted, so the caller must settle that beforehand.
void UiButton::Click() {
  // A listener may delete this button, for instance by closing its window. The handle then turns
  // empty, and no member may be touched after that, hence the checks after the event and after
  // each click handler.
  const Handle<UiButton> self(this);
  onClick.Invoke();
  if (!self) return;
  for (UiClickHandler* handler : gameObject().GetComponents<UiClickHandler>()) {
    // UiClickHandler is not itself a Component, so this casts across to the object's other base to
    // read its enabled state. A handler that is not a component is skipped.
    auto* component = dynamic_cast<Component*>(handler);
    if (component && component->isActiveAndEnabled()) handler->OnUiClick();
    if (!self) return;
  }
  if (message_.empty()) return;
  if (GameObject* target = messageTarget_.get()) {
    for (UiMessageHandler* handler : target->GetComponents<UiMessageHandler>()) {
      auto* component = dynamic_cast<Component*>(handler);
      if (component && component->isActiveAndEnabled()) handler->OnUiMessage(message_);
    }
  }
}

// An empty result means no fault, and a button without a message has none. One handler listing the
// message is enough, and unlike in Click() a disabled handler counts, since it may be enabled
// later.
std::string UiButton::ContentFault() const {
  if (message_.empty()) return {};
  const std::string field = "field \"message\": \"" + message_ + "\"";
  const GameObject* target = messageTarget_.get();
  if (!target) return field + " goes nowhere: the button has no messageTarget";
  for (const UiMessageHandler* handler : target->GetComponents<UiMessageHandler>()) {
    if (handler->TakesUiMessage(message_)) return {};
  }
  return field + " is not a message any component on \"" + target->path() + "\" takes; a click does nothing";
}

bool UiMessageHandler::TakesUiMessage(std::string_view message) const {
  for (const Message& known : UiMessages()) {
    if (known.name == message) return true;
  }
  return false;
}

void UiMessageHandler::OnUiMessage(std::string_view message) {
  for (const Message& known : UiMessages()) {
    if (known.name == message) {
      // The first entry of that name wins and a later duplicate never runs. The entry made by
      // RunUiMessage casts the handler down to its Owner, so a table must name the class that the
      // object really is. Returning straight afterwards keeps the loop from reading the table once
      // the action has run.
      known.run(*this);
      return;
    }
  }
}

void UiButton::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("interactable", interactable_);
  // Indices follow the order of UiButtonState, here and for the colours, so reordering the enum
  // means changing these lines too. The current state is not a field and therefore is not visited.
  fields.Field("normalSprite", sprites_[0]);
  fields.Field("hoverSprite", sprites_[1]);
  fields.Field("pressedSprite", sprites_[2]);
  fields.Field("disabledSprite", sprites_[3]);
  fields.Field("normalColor", colors_[0]);
  fields.Field("hoverColor", colors_[1]);
  fields.Field("pressedColor", colors_[2]);
  fields.Field("disabledColor", colors_[3]);
  fields.Field("messageTarget", messageTarget_);
  fields.Field("message", message_);
  Changed();
}

}  // namespace hl
