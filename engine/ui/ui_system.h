#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_system.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_elements.h"

namespace hl {

class Scene;

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct UiAffine {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  UiAffine Then(const UiAffine& inner) const;  // this after inner
  std::optional<UiAffine> Inverse() const;
  friend bool operator==(const UiAffine&, const UiAffine&) = default;
};

// Where an element is: its rectangle in its own units (relative to its pivot), and the map
// from those units to screen pixels (screen canvases) or to its world canvas's plane.
struct UiPlacement {
  UiAffine toCanvas;
  Vec2 rectMin{0.f}, rectMax{0.f};
  bool world = false;
  Handle<UiCanvas> canvas;
};

// One element as the interface showed it in the last built frame.
struct UiShownElement {
  Handle<GameObject> object;
  std::string path;
  UiPlacement placement;
  float alpha = 1.f;
  bool blocks = false;            // takes presses
  Handle<UiButton> button;        // pressed through it: its own or the nearest above it
  bool ownButton = false;         // the button is on this element's own object
  Mat4 world{1.f};                // world elements: the canvas plane into the world
  Handle<UiRect> rect;
  Handle<UiSprite> sprite;
  Handle<UiLabel> label;
  std::uint64_t signature = 0;    // versions and states that shape its pieces
  int sortOrder = 0;              // of its canvas, or of a nested canvas that sorts on its own
};

namespace detail {
// The interface parts of one object, found in one pass over its components.
struct UiParts {
  UiRect* rect = nullptr;
  UiSprite* sprite = nullptr;
  UiLabel* label = nullptr;
  UiButton* button = nullptr;
  UiCanvas* canvas = nullptr;
  bool any() const { return rect || sprite || label || button; }
};
struct UiChild {
  GameObject* object;
  UiParts parts;
};
}  // namespace detail

// Lays out the scene's canvases, builds the draw list, and owns the pointer where the
// interface is under it. The layout is redone only when something that shapes it changed.
class UiSystem : public SceneSystem {
 public:
  static UiSystem& Of(Scene& scene);

  // The smallest press target, in the platform's points (Device::PixelRatio pixels each).
  static constexpr float kFingerPoints = 44.f;

  void BeforeUpdate() override;
  void FrameEnd() override;

  // Lays out and rebuilds the draw list now when anything changed since the last time.
  void Refresh();
  const UiDrawList& drawList() const { return drawList_; }
  // In draw order, as of the last refresh.
  const std::vector<UiShownElement>& shown() const { return shown_; }

  // The pointer pressed on an interface element: from that press through its release the
  // pointer belongs to the interface, and the world (hero, ship, camera) leaves it alone.
  bool pointerCaptured() const { return captured_; }
  // The pointer is over an element that takes presses now.
  bool pointerOverInterface() const { return over_; }

  // Fresh placement of an element (null for one outside any active canvas).
  static std::optional<UiPlacement> Place(GameObject& object);
  // The element's rectangle in screen pixels (its bounding box); world elements go through
  // the main camera. Null for objects that are not shown interface elements.
  static std::optional<Vec4> ScreenRectOf(GameObject& object);
  // A screen point in the frame of `element` (relative to its pivot, in its units): where a
  // child without a rectangle sits when its local position is that point.
  static std::optional<Vec2> ScreenToLocal(GameObject& element, Vec2 screen);

  // Every shown element as JSON: path, kind, screen rectangle, sprite, text, fill, alpha.
  std::string DumpJson();

  void Register(UiCanvas& canvas);
  void Unregister(UiCanvas& canvas);

 private:
  static void PlaceIn(const UiAffine& parentMap, Vec2 parentMin, Vec2 parentMax, const Transform& transform,
                      UiRect* rect, UiAffine& map, Vec2& rectMin, Vec2& rectMax);
  void Layout(std::vector<UiShownElement>& out);
  void Rebuild();
  void MarkShownChange();
  void HandlePointer();
  const UiShownElement* HitTest(Vec2 screen) const;

  std::vector<detail::UiChild> childBuffer_;
  std::vector<Handle<UiCanvas>> canvases_;
  std::vector<UiShownElement> shown_;
  std::vector<UiShownElement> scratch_;
  UiDrawList drawList_;
  bool everBuilt_ = false;
  std::uint64_t builtSignature_ = 0;
  std::uint64_t shownSignature_ = 0;

  bool captured_ = false;
  bool over_ = false;
  Handle<UiButton> pressed_;
};

// What game code asks about the pointer (the current scene's interface).
struct UiPointer {
  // The press being held (or released this frame) began on the interface.
  static bool Captured();
  static bool OverInterface();
};

}  // namespace hl
