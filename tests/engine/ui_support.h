#pragma once

// A small screen, atlas and canvas shared by the interface tests.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

// Sprites in a 100 x 100 picture: a plain opaque one, a nine-slice panel and a wide icon. Glyphs at
// em 10: capital and small letters 5 wide, "あ" and "い" 10 wide, a space 3.
inline hl::SpriteAtlas TestSprites() {
  std::string error;
  auto atlas = hl::ParseSpriteAtlas(R"({"width": 100, "height": 100, "sprites": {
      "white": {"x": 0, "y": 0, "w": 4, "h": 4, "opaque": true},
      "panel": {"x": 10, "y": 20, "w": 30, "h": 30, "border": [10, 5, 10, 5]},
      "icon": {"x": 50, "y": 0, "w": 20, "h": 10},
      "btn_on": {"x": 0, "y": 60, "w": 20, "h": 20},
      "btn_off": {"x": 20, "y": 60, "w": 20, "h": 20}}})",
                                    error);
  return *atlas;
}

inline hl::GlyphAtlas TestGlyphs() {
  std::string glyphs;
  auto add = [&](unsigned code, float advance, int w) {
    if (!glyphs.empty()) glyphs += ",";
    glyphs += "{\"code\": " + std::to_string(code) + ", \"x\": 0, \"y\": 0, \"w\": " + std::to_string(w) +
              ", \"h\": 8, \"x_offset\": 0, \"y_offset\": -8, \"advance\": " + std::to_string(advance) + "}";
  };
  add(32, 3.f, 0);
  for (unsigned c = 'A'; c <= 'Z'; ++c) add(c, 5.f, 4);
  for (unsigned c = 'a'; c <= 'z'; ++c) add(c, 5.f, 4);
  add(0x3042, 10.f, 9);  // あ
  add(0x3044, 10.f, 9);  // い
  add(0x3002, 10.f, 4);  // 。
  std::string error;
  auto atlas = hl::ParseGlyphAtlas(R"({"width": 64, "height": 64, "em": 10, "ascent": 8, "descent": -2,
      "line_gap": 0, "line_height": 10, "glyphs": [)" + glyphs + "]}",
                                   error);
  return *atlas;
}

// A scene with a screen canvas on a screen of the reference size unless told otherwise.
struct Fixture {
  int oldWidth = hl::Device::ScreenWidth(), oldHeight = hl::Device::ScreenHeight();
  hl::Scene scene;
  hl::InputSystem& input = scene.System<hl::InputSystem>();
  hl::GameObject* canvasObject;
  hl::UiCanvas* canvas;

  explicit Fixture(int width = 640, int height = 1136) {
    hl::Device::SetScreenSize(width, height);
    hl::UiAtlases::Use(TestSprites());
    hl::UiAtlases::Use(TestGlyphs());
    canvasObject = scene.CreateGameObject("UI");
    canvas = canvasObject->AddComponent<hl::UiCanvas>();
  }
  ~Fixture() { hl::Device::SetScreenSize(oldWidth, oldHeight); }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  hl::UiSystem& ui() { return hl::UiSystem::Of(scene); }

  // An element with a rectangle under `parent` (the canvas by default).
  hl::GameObject* Element(const std::string& name, hl::Vec2 size, hl::Vec2 anchor = hl::Vec2{0.5f},
                          hl::Vec3 position = hl::Vec3{0.f}, hl::GameObject* parent = nullptr) {
    hl::GameObject* object = scene.CreateGameObject(name, &(parent ? parent : canvasObject)->transform());
    auto* rect = object->AddComponent<hl::UiRect>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSize(size);
    object->transform().SetLocalPosition(position);
    return object;
  }

  hl::Vec4 RectOf(hl::GameObject* object) { return hl::UiSystem::ScreenRectOf(*object).value_or(hl::Vec4{-1.f}); }

  // A tap: down on one frame, up on the next.
  void Tap(hl::Vec2 at) {
    input.PointerDown(at.x, at.y);
    scene.Step();
    input.PointerUp(at.x, at.y);
    scene.Step();
  }
};

inline bool Near(hl::Vec4 a, hl::Vec4 b, float tolerance = 0.01f) {
  return glm::all(glm::lessThan(glm::abs(a - b), hl::Vec4{tolerance}));
}

}  // namespace ui_test
