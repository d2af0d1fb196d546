/*
 * Turns the active canvases into a flat list of elements in draw order, builds the quads for them,
 * and decides which button the pointer acts on. Refresh lays out into scratch_, hashes the result,
 * and goes on to swap it into shown_ and rebuild drawList_ when the hash differs from the last
 * built one. HandlePointer tests the pointer against shown_, so presses are judged by what was
 * last built, and the button states it sets are read at the next layout. Place answers questions
 * about single elements without shown_: it climbs to the canvas and repeats the placement through
 * the same PlaceIn that Layout uses.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_text.h"

namespace hl {
namespace {

// Far deeper than any screen; a runaway hierarchy must not exhaust the stack.
constexpr int kMaxLevels = 200;

// Folds a value into a running hash. The old hash feeds back through the shifts, so the order of
// calls counts as well as the values: two elements that trade places give a different signature.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash;
}

// Hashes the bit pattern, so the smallest change of a float counts, and 0 and -0 differ. memcpy
// reads the bits without breaking the aliasing rules.
std::uint64_t MixFloat(std::uint64_t hash, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Mix(hash, bits);
}

using Parts = detail::UiParts;
using UiChild = detail::UiChild;

// The cast filters out components that are not interface parts, kind() picks the slot, and
// GetComponent supplies the typed pointer. A second part of the same kind finds its slot filled
// and is skipped. Nothing here asks whether a part is enabled; callers must.
Parts FindParts(const GameObject& object) {
  Parts parts;
  for (const auto& component : object.components()) {
    auto* part = dynamic_cast<UiPart*>(component.get());
    if (!part) continue;
    switch (part->kind()) {
      case UiPartKind::Rect:
        if (!parts.rect) parts.rect = object.GetComponent<UiRect>();
        break;
      case UiPartKind::Sprite:
        if (!parts.sprite) parts.sprite = object.GetComponent<UiSprite>();
        break;
      case UiPartKind::Label:
        if (!parts.label) parts.label = object.GetComponent<UiLabel>();
        break;
      case UiPartKind::Button:
        if (!parts.button) parts.button = object.GetComponent<UiButton>();
        break;
      case UiPartKind::Canvas:
        if (!parts.canvas) parts.canvas = object.GetComponent<UiCanvas>();
        break;
    }
  }
  return parts;
}

// Which parts each object carries, kept until a part is made or deleted anywhere.
struct PartsCache {
  // Starts at all ones so that the first lookup sees a mismatch with a counter that has not
  // reached that value, and adopts the real one.
  std::uint64_t generation = ~std::uint64_t{0};
  std::unordered_map<std::uint64_t, Parts> byObject;
};

PartsCache& ThePartsCache() {
  static PartsCache cache;
  return cache;
}

// Returns a copy, so a later clear of the map does not disturb what the caller holds. The pointers
// inside are raw and hold good while the generation stands.
Parts PartsOf(const GameObject& object) {
  PartsCache& cache = ThePartsCache();
  // Must come before the lookup: an entry from an older generation may point to a deleted part.
  if (cache.generation != UiPart::generation()) {
    cache.byObject.clear();
    cache.generation = UiPart::generation();
  }
  // Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002.
  // An index used again under a new generation gets a key of its own.
  const std::uint64_t key = (static_cast<std::uint64_t>(object.id().index) << 32) | object.id().generation;
  const auto found = cache.byObject.find(key);
  if (found != cache.byObject.end()) return found->second;
  const Parts parts = FindParts(object);
  cache.byObject.emplace(key, parts);
  return parts;
}

}  // namespace

// The element's own frame within its parent's: rectangle and map.
void UiSystem::PlaceIn(const UiAffine& parentMap, Vec2 parentMin, Vec2 parentMax, const Transform& transform, UiRect* rect,
             UiAffine& map, Vec2& rectMin, Vec2& rectMax) {
  const Vec3 local = transform.localPosition();
  Vec2 origin{local.x, local.y};
  if (rect) {
    Vec2 reference, size;
    // An anchored rect is measured against its parent on each call. One that is not anchored is
    // measured once and then keeps that reference and size, whatever the parent does later. Place
    // comes through here too, so a mere query can be the call that freezes it.
    if (rect->anchored() || !rect->frozen_) {
      const Vec2 span = parentMax - parentMin;
      // Anchors are fractions of the parent's rectangle and size() is added to the span between
      // them. With a parent from (-400,-300) to (400,300), anchors (0,0) and (1,0), size (0,50)
      // and pivot (0.5,0), the size becomes (800,50) and the reference (0,-300).
      const Vec2 lo = parentMin + rect->anchorMin() * span, hi = parentMin + rect->anchorMax() * span;
      // A negative size() insets the rect from its anchors; the clamp stops a narrow parent from
      // turning it inside out.
      size = glm::max(hi - lo + rect->size(), Vec2{0.f});
      reference = lo + (hi - lo) * rect->pivot();
      if (!rect->anchored()) {
        rect->frozen_ = true;
        rect->frozenReference_ = reference;
        rect->frozenSize_ = size;
      }
    } else {
      reference = rect->frozenReference_;
      size = rect->frozenSize_;
    }
    origin += reference;
    // The rectangle is kept relative to the pivot, which lies at the local origin, so rotation and
    // scale turn about the pivot.
    rectMin = -rect->pivot() * size;
    rectMax = (Vec2{1.f} - rect->pivot()) * size;
  } else {
    // Without a rect the parent's rectangle is handed down with the same numbers, while this
    // object's position, rotation and scale still enter the map.
    rectMin = parentMin;
    rectMax = parentMax;
  }
  const glm::mat3 turn = glm::mat3_cast(transform.localRotation());
  const Vec3 scale = transform.localScale();
  // The columns are the rotated x and y axes times their scale, with z dropped. A quarter turn
  // about z with scale (2,1) gives a=0, b=2, c=-1, d=0.
  UiAffine own{turn[0][0] * scale.x, turn[0][1] * scale.x, turn[1][0] * scale.y, turn[1][1] * scale.y, origin.x,
               origin.y};
  map = parentMap.Then(own);
}

namespace {

// The canvas's own frame: its page centred on its pivot.
void CanvasFrame(const UiCanvas& canvas, UiAffine& map, Vec2& rectMin, Vec2& rectMax) {
  const Vec2 size = canvas.size();
  rectMin = -size * 0.5f;
  rectMax = size * 0.5f;
  // A world canvas leaves its elements in canvas units; its matrix is applied later, when Rebuild
  // makes the corners.
  if (canvas.worldSpace()) {
    map = UiAffine{};
  } else {
    // Moves the centred page so that its lower corner lands on pixel (0,0). A 1920x1080 page at
    // scale 0.5 gets the offset (480,270), which sends (-960,-540) to (0,0) and (960,540) to
    // (960,540).
    const float s = canvas.scaleFactor();
    map = UiAffine{s, 0.f, 0.f, s, s * size.x * 0.5f, s * size.y * 0.5f};
  }
}

// Begins at the parent, so a canvas does not find itself, and passes over inactive or disabled
// canvases. The answer is the nearest one; reaching the outermost takes repeated calls, as in
// Place.
UiCanvas* EnclosingCanvas(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (UiCanvas* canvas = t->gameObject().GetComponent<UiCanvas>(); canvas && canvas->isActiveAndEnabled())
      return canvas;
  }
  return nullptr;
}

// An unknown method falls back to None and is reported once per method name, not once per sprite,
// since this runs at each rebuild and dump.
UiFill FillOf(const UiSprite& sprite) {
  const std::string& method = sprite.fillMethod();
  if (method == "horizontal") return UiFill::Horizontal;
  if (method == "vertical") return UiFill::Vertical;
  if (method == "radial") return UiFill::Radial;
  if (method != "none" && !method.empty()) {
    static std::set<std::string> told;
    if (told.insert(method).second)
      Debug::LogWarning("Interface sprite " + sprite.gameObject().path() + ": no fill method \"" + method +
                        "\"; it is drawn whole");
  }
  return UiFill::None;
}

// The picture of the button's current state comes first, then the one for Normal, then the
// sprite's own. A hovered button without a hover picture therefore shows its Normal one.
const std::string& ShownSpriteName(const UiSprite& sprite, const UiButton* ownButton) {
  if (ownButton && ownButton->enabled()) {
    const std::string& state = ownButton->stateSprite(ownButton->state());
    if (!state.empty()) return state;
    const std::string& normal = ownButton->stateSprite(UiButtonState::Normal);
    if (!normal.empty()) return normal;
  }
  return sprite.spriteName();
}

// Multiplies the two colours channel by channel; the alpha gathered down the hierarchy scales the
// result's alpha alone.
Color Tint(Color a, Color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, float value) {
  char text[32];
  // JSON has no way to write NaN or infinity, so those come out as 0. Six significant digits turn
  // 1234567 into 1.23457e+06, which is still a valid JSON number.
  std::snprintf(text, sizeof text, "%.6g", std::isfinite(value) ? static_cast<double>(value) : 0.0);
  out += text;
}

// An upright screen rectangle reaching every edge of the screen.
bool CoversScreen(const UiPlacement& placement) {
  const UiAffine& m = placement.toCanvas;
  // With b and c zero and both scales positive, two opposite corners are enough to describe the
  // rectangle. The negated comparisons also turn away NaN.
  if (placement.world || m.b != 0.f || m.c != 0.f || !(m.a > 0.f) || !(m.d > 0.f)) return false;
  const Vec2 lo = m.Apply(placement.rectMin), hi = m.Apply(placement.rectMax);
  constexpr float kSlack = 0.5f;  // rounding in the canvas's scale
  return lo.x <= kSlack && lo.y <= kSlack && hi.x >= static_cast<float>(Device::ScreenWidth()) - kSlack &&
         hi.y >= static_cast<float>(Device::ScreenHeight()) - kSlack;
}

}  // namespace

// The inner map is applied first. An outer map of scale 2 and offset 10 with an inner offset of 3
// gives tx = 2*3+10 = 16, so 1 goes to 4 and then to 18, the same as 2*1+16.
UiAffine UiAffine::Then(const UiAffine& inner) const {
  return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
          b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

// Null for a map that flattens its plane, such as an element scaled to zero, and for NaN, which
// fails the negated test. The offset is the inverted linear part applied to (tx,ty) and negated:
// scale 2 with tx 10 inverts to scale 0.5 with tx -5.
std::optional<UiAffine> UiAffine::Inverse() const {
  const float det = a * d - b * c;
  if (!(std::abs(det) > 1e-12f)) return std::nullopt;
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return UiAffine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

UiSystem& UiSystem::Of(Scene& scene) { return scene.System<UiSystem>(); }

// A second registration adds nothing; a duplicate entry would lay out the canvas's elements twice.
void UiSystem::Register(UiCanvas& canvas) {
  const Handle<UiCanvas> handle(&canvas);
  if (std::find(canvases_.begin(), canvases_.end(), handle) == canvases_.end()) canvases_.push_back(handle);
}

void UiSystem::Unregister(UiCanvas& canvas) {
  const Handle<UiCanvas> handle(&canvas);
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), handle), canvases_.end());
}

void UiSystem::BeforeUpdate() { HandlePointer(); }

void UiSystem::FrameEnd() { Refresh(); }

void UiSystem::Layout(std::vector<UiShownElement>& out) {
  out.clear();
  // Handles to canvases that are gone are dropped first, because the loop below dereferences each
  // handle without a test.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Handle<UiCanvas>& c) { return !c; }),
                  canvases_.end());
  std::vector<UiCanvas*> order;
  for (const Handle<UiCanvas>& handle : canvases_) {
    UiCanvas* canvas = handle.get();
    // A canvas inside another is laid out as part of the outer one.
    if (canvas->isActiveAndEnabled() && !EnclosingCanvas(canvas->gameObject())) order.push_back(canvas);
  }
  // World canvases come first, then ascending sort order; the stable sort leaves ties in
  // registration order. Screen 5, world 9 and screen 0 become world 9, screen 0, screen 5.
  std::stable_sort(order.begin(), order.end(), [](const UiCanvas* x, const UiCanvas* y) {
    if (x->worldSpace() != y->worldSpace()) return x->worldSpace();
    return x->sortOrder() < y->sortOrder();
  });

  // Depth-first walk of one canvas that lists a parent before its children, so children draw over
  // it. order and level describe the current branch and are put back by Element; reordered is
  // shared by the walks of all canvases.
  struct Visit {
    std::vector<UiShownElement>& out;
    std::vector<UiChild>& buffer;
    const UiCanvas* canvas;
    Mat4 world;
    bool& reordered;
    int order = 0;
    int level = 0;

    void Children(const GameObject& parent, const UiAffine& map, Vec2 lo, Vec2 hi, float alpha,
                  const Handle<UiButton>& button) {
      const auto& children = parent.transform().children();
      if (children.empty()) return;
      // One buffer serves the whole walk: each level works on its own tail of it.
      const std::size_t base = buffer.size();
      bool depths = false;
      for (const Transform* child : children) {
        GameObject& object = child->gameObject();
        // activeSelf is enough: the walk starts at an active canvas and enters no inactive object,
        // so the ancestors are known to be active.
        if (!object.activeSelf()) continue;
        buffer.push_back({&object, PartsOf(object)});
        if (buffer.back().parts.rect && buffer.back().parts.rect->depth() != 0) depths = true;
      }
      // Fixed before the loop because deeper levels append past this point. With three children at
      // 0 to 2, the first one's two children sit at 3 and 4 and are gone again before index 1 is
      // read.
      const std::size_t end = buffer.size();
      // Sorts this level's tail alone. A child without a rect counts as depth 0 and ties keep
      // hierarchy order: depths 2, 0, -1 draw as -1, 0, 2. With every depth at zero the sort is
      // skipped.
      if (depths)
        std::stable_sort(buffer.begin() + static_cast<std::ptrdiff_t>(base), buffer.end(),
                         [](const UiChild& x, const UiChild& y) {
                           return (x.parts.rect ? x.parts.rect->depth() : 0) < (y.parts.rect ? y.parts.rect->depth() : 0);
                         });
      for (std::size_t i = base; i < end; ++i) {
        // A copy, not a reference: the recursion pushes into the same vector and may move its
        // storage.
        const UiChild child = buffer[i];
        Element(*child.object, child.parts, map, lo, hi, alpha, button);
      }
      buffer.resize(base);
    }

    void Element(GameObject& object, const Parts& parts, const UiAffine& parentMap, Vec2 parentMin, Vec2 parentMax,
                 float parentAlpha, Handle<UiButton> button) {
      UiAffine map;
      Vec2 lo, hi;
      PlaceIn(parentMap, parentMin, parentMax, object.transform(), parts.rect, map, lo, hi);
      const float alpha = parentAlpha * (parts.rect ? parts.rect->alpha() : 1.f);
      // Alpha multiplies down the tree, so nothing below a transparent element could show, and the
      // whole branch is left out. It takes no presses either, as HitTest sees listed elements
      // alone. Leaving here is fine for order and level, which have not been touched yet.
      if (!(alpha > 0.f)) return;
      // Put back at the end, so a nested canvas's own sort order holds for its branch and not for
      // the siblings visited after it.
      const int parentOrder = order;
      if (parts.canvas && parts.canvas->isActiveAndEnabled() && parts.canvas->overrideSorting() &&
          parts.canvas->sortOrder() != order) {
        order = parts.canvas->sortOrder();
        reordered = true;
      }
      const bool ownButton = parts.button && parts.button->enabled();
      // button is passed by value, so the change reaches this element and its descendants. A press
      // on a label inside a button thus counts for that button; a disabled button leaves the one
      // above it in charge.
      if (ownButton) button = Handle<UiButton>(parts.button);
      // An object with none of these parts gets no entry, but its children are still walked with
      // its map.
      if (parts.any()) {
        UiShownElement shown;
        shown.object = Handle<GameObject>(&object);
        shown.placement = UiPlacement{map, lo, hi, canvas->worldSpace(), Handle<UiCanvas>(const_cast<UiCanvas*>(canvas))};
        shown.alpha = alpha;
        shown.button = button;
        shown.ownButton = ownButton;
        shown.world = world;
        shown.rect = Handle<UiRect>(parts.rect);
        const bool spriteOn = parts.sprite && parts.sprite->enabled();
        const bool labelOn = parts.label && parts.label->enabled();
        shown.sprite = spriteOn ? Handle<UiSprite>(parts.sprite) : Handle<UiSprite>();
        shown.label = labelOn ? Handle<UiLabel>(parts.label) : Handle<UiLabel>();
        // Elements of world canvases take no presses. On a screen canvas an enabled button does so
        // even without a sprite or label of its own.
        shown.blocks = !canvas->worldSpace() && (ownButton || (spriteOn && parts.sprite->raycastTarget()) ||
                                                 (labelOn && parts.label->raycastTarget()));
        // Refresh compares these signatures to decide whether to rebuild. A new property that
        // affects an element's quads has to be mixed in here, or a change to it alone would leave
        // the old draw list standing.
        std::uint64_t h = Mix(0, (static_cast<std::uint64_t>(object.id().index) << 32) | object.id().generation);
        for (const float f : {map.a, map.b, map.c, map.d, map.tx, map.ty, lo.x, lo.y, hi.x, hi.y, alpha})
          h = MixFloat(h, f);
        h = Mix(h, spriteOn ? parts.sprite->version() : 0);
        h = Mix(h, labelOn ? parts.label->version() : 0);
        h = Mix(h, ownButton ? parts.button->version() : 0);
        // Moving a world canvas changes neither the map nor the rectangles, so its matrix must
        // count. For screen canvases it is the identity.
        if (canvas->worldSpace())
          for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) h = MixFloat(h, world[column][row]);
        // Going through a signed 64-bit value gives negative sort orders a definite pattern: -1
        // becomes all ones.
        shown.signature = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(order)));
        shown.sortOrder = order;
        out.push_back(std::move(shown));
      }
      // The canvas's direct children are level 1. An element at level 201 is still listed, having
      // been added above, but its children are not. The error is logged once per run, and level is
      // lowered again on both paths.
      if (++level > kMaxLevels) {
        static bool told = false;
        if (!told)
          Debug::LogError("Interface element " + object.path() + " is nested deeper than " +
                          std::to_string(kMaxLevels) + " levels; what lies below it is not shown");
        told = true;
      } else {
        Children(object, map, lo, hi, alpha, button);
      }
      --level;
      order = parentOrder;
    }
  };

  bool reordered = false;
  for (UiCanvas* canvas : order) {
    UiAffine map;
    Vec2 lo, hi;
    CanvasFrame(*canvas, map, lo, hi);
    const Mat4 world = canvas->worldSpace() ? canvas->transform().localToWorldMatrix() : Mat4{1.f};
    Visit visit{out, childBuffer_, canvas, world, reordered, canvas->sortOrder()};
    // The walk starts with the children, so a top-level canvas object gets no entry of its own.
    visit.Children(canvas->gameObject(), map, lo, hi, 1.f, Handle<UiButton>());
  }
  // Branches that sort on their own move among the canvases; everything else keeps its place.
  if (reordered)
    std::stable_sort(out.begin(), out.end(), [](const UiShownElement& x, const UiShownElement& y) {
      // World elements stay ahead whatever their sort order. A branch set to 5 inside a canvas of
      // order 0 moves behind the elements of a canvas of order 3, and so draws over them; equal
      // numbers keep the order of the walk.
      if (x.placement.world != y.placement.world) return x.placement.world;
      return x.sortOrder < y.sortOrder;
    });
}

void UiSystem::Refresh() {
  Layout(scratch_);
  // A new atlas generation forces a rebuild even when no element moved, since the quads carry
  // texture coordinates.
  std::uint64_t signature = Mix(UiAtlases::generation(), scratch_.size());
  // Width fills the high half and height the low. The screen size counts because CoversScreen
  // depends on it.
  signature = Mix(signature, static_cast<std::uint64_t>(Device::ScreenWidth()) << 32 |
                                 static_cast<std::uint32_t>(Device::ScreenHeight()));
  for (const UiShownElement& shown : scratch_) signature = Mix(signature, shown.signature);
  // everBuilt_ covers the first call, when builtSignature_ has no meaning yet. On an early return
  // shown_ stays as it was, and scratch_ is cleared by the next layout.
  if (everBuilt_ && signature == builtSignature_) return;
  // Swapping keeps the storage of both lists for reuse. Pointers into shown_, such as HitTest's
  // result, must not be kept across a refresh.
  shown_.swap(scratch_);
  builtSignature_ = signature;
  everBuilt_ = true;
  Rebuild();
  MarkShownChange();
}

// version rises with each rebuild; shownVersion rises when something from firstShown on differs.
// Recolouring a sprite beneath an opaque full-screen one raises the first alone. Adding an item
// there raises both, because firstShown itself is hashed.
void UiSystem::MarkShownChange() {
  std::uint64_t h = Mix(drawList_.covered ? 1 : 0, drawList_.firstShown);
  for (std::size_t i = drawList_.firstShown; i < drawList_.items.size(); ++i) {
    const UiDrawItem& item = drawList_.items[i];
    // Each property has bits of its own: kind 1, texture 1 and a world item without outline give
    // 0x112.
    h = Mix(h, static_cast<std::uint64_t>(item.kind) << 8 | static_cast<std::uint64_t>(item.texture) << 4 |
                   (item.world ? 2u : 0u) | (item.outline ? 1u : 0u));
    for (const float f : {item.fontSize, item.outlineWidth, item.outlineColor.r, item.outlineColor.g,
                          item.outlineColor.b, item.outlineColor.a})
      h = MixFloat(h, f);
    const std::size_t end = std::min(item.firstQuad + item.quadCount, drawList_.quads.size());
    h = Mix(h, end - item.firstQuad);
    for (std::size_t q = item.firstQuad; q < end; ++q) {
      const UiQuad& quad = drawList_.quads[q];
      for (int c = 0; c < 4; ++c) {
        for (const float f : {quad.corners[c].x, quad.corners[c].y, quad.corners[c].z, quad.uv[c].x, quad.uv[c].y})
          h = MixFloat(h, f);
      }
      for (const float f : {quad.color.r, quad.color.g, quad.color.b, quad.color.a}) h = MixFloat(h, f);
      h = Mix(h, quad.solid ? 1 : 0);
    }
  }
  // A shownVersion of 0 means nothing has been marked yet, so the first pass counts even if its
  // hash equals the initial shownSignature_.
  if (drawList_.shownVersion != 0 && h == shownSignature_) return;
  shownSignature_ = h;
  ++drawList_.shownVersion;
}

void UiSystem::Rebuild() {
  drawList_.quads.clear();
  drawList_.items.clear();
  drawList_.firstShown = 0;
  drawList_.covered = false;
  ++drawList_.version;
  const SpriteAtlas& sprites = UiAtlases::Sprites();
  const GlyphAtlas& glyphs = UiAtlases::Glyphs();
  std::vector<UiLocalQuad> local;
  for (UiShownElement& shown : shown_) {
    GameObject* object = shown.object.get();
    if (!object) continue;
    // Layout leaves the path empty; it is filled in here, once a list has been accepted, for the
    // draw items, the log and DumpJson.
    shown.path = object->path();
    const UiPlacement& placement = shown.placement;
    // Appends everything in local as one item, so local must hold the quads of that piece alone.
    // The returned pointer is into items and holds until the next emit.
    auto emit = [&](UiItemKind kind, UiTexture texture, Color color) {
      UiDrawItem item;
      item.kind = kind;
      item.texture = texture;
      item.world = placement.world;
      item.firstQuad = drawList_.quads.size();
      item.quadCount = local.size();
      item.path = shown.path;
      for (const UiLocalQuad& q : local) {
        UiQuad quad;
        for (int i = 0; i < 4; ++i) {
          const Vec2 p = placement.toCanvas.Apply(q.p[i]);
          quad.corners[i] = placement.world ? Vec3(shown.world * Vec4{p.x, p.y, 0.f, 1.f}) : Vec3{p.x, p.y, 0.f};
          quad.uv[i] = q.uv[i];
        }
        // A solid sprite quad is the placeholder for a missing picture and shows in magenta,
        // fading with the element. Solid quads in text, the boxes for missing characters, keep the
        // text's colour.
        quad.color = q.solid && kind == UiItemKind::Sprite ? Color{1.f, 0.f, 1.f, color.a} : color;
        quad.solid = q.solid;
        drawList_.quads.push_back(quad);
      }
      drawList_.items.push_back(std::move(item));
      return &drawList_.items.back();
    };
    if (UiSprite* sprite = shown.sprite.get()) {
      // State pictures and colours come from a button on the same object; a sprite that merely
      // lies under a button higher up is not tinted by it.
      const UiButton* own = shown.ownButton ? shown.button.get() : nullptr;
      const std::string& name = ShownSpriteName(*sprite, own);
      const AtlasSprite* picture = name.empty() ? nullptr : sprites.Find(name);
      if (!picture) {
        static std::set<std::string> told;
        if (told.insert(name).second)
          Debug::LogError("Interface sprite " + shown.path + ": the atlas has no sprite \"" + name +
                          "\"; a placeholder shows instead");
      }
      UiSpriteShape shape;
      shape.sliced = sprite->type() == "sliced";
      shape.fill = FillOf(*sprite);
      shape.amount = sprite->fillAmount();
      shape.origin = sprite->fillOrigin();
      shape.clockwise = sprite->fillClockwise();
      local.clear();
      AppendSpriteQuads(sprites, picture, shape, placement.rectMin, placement.rectMax, local);
      const Color state = own ? own->stateColor(own->state()) : Color{};
      const Color tint = Tint(sprite->color(), state, shown.alpha);
      emit(UiItemKind::Sprite, UiTexture::Sprites, tint);
      // An opaque, untrimmed picture over the whole screen hides the items before it, so drawing
      // can start with the one just emitted. This has to come before the label's emit, while
      // size()-1 is still the sprite. A later covering sprite moves firstShown further on.
      if (picture && picture->opaque && tint.a >= 1.f && shape.fill == UiFill::None && CoversScreen(placement)) {
        drawList_.firstShown = drawList_.items.size() - 1;
        drawList_.covered = true;
      }
    }
    // Emitted after the sprite of the same object, so the text lies over its picture.
    if (UiLabel* label = shown.label.get()) {
      const TextLayout layout = LayoutText(glyphs, DecodeUtf8(label->text()), UiStyleOf(*label),
                                           placement.rectMax - placement.rectMin);
      for (const char32_t missing : layout.missing) {
        static std::set<char32_t> told;
        if (told.insert(missing).second) {
          char code[16];
          std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
          Debug::LogError("Interface label " + shown.path + ": no glyph for " + code + "; a box shows instead");
        }
      }
      local.clear();
      AppendTextQuads(glyphs, layout, label->fontSize(), placement.rectMin, placement.rectMax, local);
      UiDrawItem* item = emit(UiItemKind::Text, UiTexture::Glyphs, Tint(label->color(), Color{}, shown.alpha));
      item->fontSize = label->fontSize();
      item->outline = label->outline();
      item->outlineColor = label->outlineColor();
      item->outlineWidth = label->outlineWidth();
    }
  }
}

// Walks from the topmost element down and returns a pointer into shown_, or null when nothing
// takes the press.
const UiShownElement* UiSystem::HitTest(Vec2 screen) const {
  // A finger covers more than a small button: one smaller on screen than a finger takes
  // presses within a finger's reach of its centre, as long as the point is not on a button of
  // its own (a nearby button aimed at keeps its press).
  const float finger = kFingerPoints * Device::PixelRatio();
  const UiShownElement* reached = nullptr;
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if (!it->blocks || it->placement.world || !it->object) continue;
    const UiAffine& map = it->placement.toCanvas;
    const auto inverse = map.Inverse();
    if (!inverse) continue;
    const Vec2 p = inverse->Apply(screen);
    const Vec2 lo = it->placement.rectMin, hi = it->placement.rectMax;
    // An earlier near miss lies above this element, so it keeps the press against a plain panel
    // hit exactly below it. An exact hit on something that belongs to a button wins over the near
    // miss.
    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return reached && !it->button ? reached : &*it;
    if (reached || !it->ownButton) continue;
    // The lengths of the map's columns are pixels per unit along each axis, which holds for
    // rotated elements too.
    const Vec2 perUnit{std::hypot(map.a, map.b), std::hypot(map.c, map.d)};
    const Vec2 centre = (lo + hi) * 0.5f;
    // The reach is turned into the element's units. With finger at 88 pixels and scale 0.5, a
    // button 60 units wide gets max(30, 44/0.5) = 88 units to each side, or 44 pixels. The small
    // floor prevents division by zero.
    const Vec2 half = glm::max((hi - lo) * 0.5f, Vec2{finger * 0.5f} / glm::max(perUnit, Vec2{1e-6f}));
    if (std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y) reached = &*it;
  }
  return reached;
}

void UiSystem::HandlePointer() {
  if (!everBuilt_) Refresh();
  const InputSystem& input = Scene::Current().System<InputSystem>();
  const UiShownElement* hit = HitTest(input.position());
  const Handle<UiButton> under = hit ? hit->button : Handle<UiButton>();
  over_ = hit != nullptr;
  // captured_ is settled at the press and lasts through the frame of the release; the first frame
  // with neither clears it. It can be true while pressed_ is empty, when the press landed on a
  // panel without a button.
  if (input.pressedThisFrame()) {
    captured_ = hit != nullptr;
    pressed_ = under;
  } else if (!input.held() && !input.releasedThisFrame()) {
    captured_ = false;
    pressed_ = Handle<UiButton>();
  }
  Handle<UiButton> clicked;
  if (input.releasedThisFrame()) {
    // A click needs the release over the button that took the press, so dragging off cancels it. A
    // press and release within one frame still click, because pressed_ was set just above.
    if (pressed_ && under == pressed_) clicked = pressed_;
    pressed_ = Handle<UiButton>();
  }
  for (const UiShownElement& shown : shown_) {
    if (!shown.ownButton) continue;
    UiButton* button = shown.button.get();
    if (!button) continue;
    // While the pointer is held, a button shows Pressed if the press began on it and Normal
    // otherwise; a press dragged in from elsewhere does not make it hover.
    UiButtonState state = UiButtonState::Normal;
    if (!button->interactable())
      state = UiButtonState::Disabled;
    else if (under == shown.button && input.held())
      state = pressed_ == shown.button ? UiButtonState::Pressed : UiButtonState::Normal;
    else if (under == shown.button)
      state = UiButtonState::Hover;
    button->SetState(state);
  }
  // Comes last, after the loop over shown_, so that a click handler may refresh the interface
  // without upsetting the iteration. interactable() is tested here because a button that is not
  // interactable still takes the press in HitTest.
  if (UiButton* button = clicked.get(); button && button->interactable() && button->isActiveAndEnabled())
    button->Click();
}

std::optional<UiPlacement> UiSystem::Place(GameObject& object) {
  if (!object.activeInHierarchy()) return std::nullopt;
  std::vector<GameObject*> chain;
  UiCanvas* canvas = nullptr;
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    // A canvas on the object itself does not count; the object is placed within the canvas above
    // it.
    if (t != &object.transform()) {
      UiCanvas* found = t->gameObject().GetComponent<UiCanvas>();
      if (found && found->isActiveAndEnabled()) canvas = found;
    }
    if (canvas) break;
    chain.push_back(&t->gameObject());
  }
  if (!canvas) return std::nullopt;
  // An outer canvas lays this one's tree out.
  while (UiCanvas* outer = EnclosingCanvas(canvas->gameObject())) {
    // The inner canvas is itself an element of the outer one, so its object joins the chain along
    // with those between the two.
    for (Transform* t = &canvas->transform(); t != &outer->transform(); t = t->parent()) chain.push_back(&t->gameObject());
    canvas = outer;
  }
  UiPlacement placement;
  CanvasFrame(*canvas, placement.toCanvas, placement.rectMin, placement.rectMax);
  // The chain was gathered from the element upward, so it is read backwards: each step needs its
  // parent's finished frame. For an icon in a panel, the panel is placed first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    UiAffine map;
    Vec2 lo, hi;
    PlaceIn(placement.toCanvas, placement.rectMin, placement.rectMax, (*it)->transform(),
            PartsOf(**it).rect, map, lo, hi);
    placement.toCanvas = map;
    placement.rectMin = lo;
    placement.rectMax = hi;
  }
  placement.world = canvas->worldSpace();
  placement.canvas = Handle<UiCanvas>(canvas);
  return placement;
}

std::optional<Vec4> UiSystem::ScreenRectOf(GameObject& object) {
  const auto placement = Place(object);
  if (!placement) return std::nullopt;
  // All four corners are needed, since under rotation any of them can be the extreme one.
  const Vec2 corners[4] = {placement->rectMin, {placement->rectMax.x, placement->rectMin.y}, placement->rectMax,
                           {placement->rectMin.x, placement->rectMax.y}};
  Vec2 lo{1e30f}, hi{-1e30f};
  for (const Vec2& corner : corners) {
    Vec2 p = placement->toCanvas.Apply(corner);
    if (placement->world) {
      const Camera* camera = Camera::main();
      const UiCanvas* canvas = placement->canvas.get();
      if (!camera || !canvas) return std::nullopt;
      const Vec3 world = Vec3(canvas->transform().localToWorldMatrix() * Vec4{p.x, p.y, 0.f, 1.f});
      const Vec3 screen = camera->WorldToScreenPoint(world);
      p = {screen.x, screen.y};
    }
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Lower corner, then width and height: corners (10,20) and (110,60) give (10,20,100,40).
  return Vec4{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> UiSystem::ScreenToLocal(GameObject& element, Vec2 screen) {
  const auto placement = Place(element);
  // World elements are refused because their map ends in the canvas's plane, not in screen pixels.
  if (!placement || placement->world) return std::nullopt;
  const auto inverse = placement->toCanvas.Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(screen);
}

std::string UiSystem::DumpJson() {
  // Brings shown_ up to date first, so the dump reflects changes made since the last refresh.
  Refresh();
  std::string out = "[";
  bool first = true;
  for (const UiShownElement& shown : shown_) {
    GameObject* object = shown.object.get();
    if (!object) continue;
    const UiSprite* sprite = shown.sprite.get();
    const UiLabel* label = shown.label.get();
    const char* kind = shown.ownButton ? "button" : sprite ? "sprite" : label ? "label" : "rect";
    out += first ? "\n  {" : ",\n  {";
    first = false;
    out += "\"path\": ";
    AppendJsonString(out, shown.path);
    out += ", \"kind\": \"";
    out += kind;
    out += "\"";
    if (shown.placement.world) out += ", \"world\": true";
    // Left out when there is no placement to report, for instance for a world element without a
    // main camera.
    if (const auto rect = ScreenRectOf(*object)) {
      out += ", \"rect\": [";
      for (int i = 0; i < 4; ++i) {
        if (i) out += ", ";
        AppendNumber(out, (*rect)[i]);
      }
      out += "]";
    }
    // The reported alpha includes the sprite's own, or the label's when there is no sprite: 0.5
    // from the hierarchy and 0.8 from the colour give 0.4. The button's state colour is not
    // included.
    float alpha = shown.alpha;
    if (sprite) {
      out += ", \"sprite\": ";
      AppendJsonString(out, ShownSpriteName(*sprite, shown.ownButton ? shown.button.get() : nullptr));
      if (FillOf(*sprite) != UiFill::None) {
        out += ", \"fill\": ";
        AppendNumber(out, sprite->fillAmount());
      }
      alpha *= sprite->color().a;
    } else if (label) {
      alpha *= label->color().a;
    }
    if (label) {
      out += ", \"text\": ";
      AppendJsonString(out, label->text());
      // The letters' colour and their outline's, for checks of how well they read.
      const auto appendColor = [&out](const char* name, Color color) {
        out += ", \"";
        out += name;
        out += "\": [";
        AppendNumber(out, color.r);
        out += ", ";
        AppendNumber(out, color.g);
        out += ", ";
        AppendNumber(out, color.b);
        out += "]";
      };
      appendColor("color", label->color());
      if (label->outline()) appendColor("outline", label->outlineColor());
    }
    if (shown.ownButton) {
      if (const UiButton* button = shown.button.get()) out += button->interactable() ? ", \"interactable\": true" : ", \"interactable\": false";
    }
    out += ", \"alpha\": ";
    AppendNumber(out, alpha);
    out += "}";
  }
  out += first ? "]" : "\n]";
  return out;
}

// Without a current scene the answer is false, so callers need no check of their own.
bool UiPointer::Captured() {
  Scene* scene = Scene::TryCurrent();
  return scene && UiSystem::Of(*scene).pointerCaptured();
}

bool UiPointer::OverInterface() {
  Scene* scene = Scene::TryCurrent();
  return scene && UiSystem::Of(*scene).pointerOverInterface();
}

}  // namespace hl
