/*
 * Measures refreshing a heads-up display in two cases: one label changed since the last frame, and
 * nothing changed. Atlases made in code go into the shared UiAtlases first, then Hud builds a
 * scene of canvas, sprites, labels and buttons and refreshes it once, so both loops start from a
 * finished layout. The loops then call Refresh on that scene's UiSystem and look at the draw list
 * it holds.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace hl;

// Pictures of the sizes the heads-up display uses, and a glyph for every printable ASCII
// character at the shipped atlas's em size.
void UseBenchAtlases() {
  SpriteAtlas sprites;
  sprites.width = 2048;
  sprites.height = 1100;
  int x = 0;
  for (const char* name : {"panel", "frame_slot", "button_green", "button_red", "bar_back", "bar_fill", "icon_coin",
                           "icon_food_1", "btn_bag", "btn_upgrade", "btn_settings", "btn_close", "icon_hp"}) {
    AtlasSprite sprite{x, 0, 96, 96, 0, 0, 0, 0};
    const std::string n = name;
    // rfind(prefix, 0) == 0 tests for a leading prefix, so button_green matches and btn_bag does
    // not. The pictures given nonzero trailing values here and on the next line are the ones Hud
    // draws as sliced.
    if (n == "panel" || n == "frame_slot" || n.rfind("button_", 0) == 0) sprite = {x, 0, 96, 96, 30, 30, 30, 30};
    if (n.rfind("bar_", 0) == 0) sprite = {x, 0, 64, 28, 14, 0, 14, 0};
    sprites.sprites[n] = sprite;
    x += 100;
  }
  UiAtlases::Use(std::move(sprites));
  GlyphAtlas glyphs;
  glyphs.width = 512;
  glyphs.height = 340;
  glyphs.em = 32.f;
  glyphs.ascent = 37.f;
  glyphs.descent = -9.f;
  glyphs.lineHeight = 46.f;
  // Cells are 30 by 40, sixteen to a row: 'A' is 65, so column 1 and row 4 put it at x = 30, y =
  // 160. The last row starts at 280 and ends at 310, inside the height of 340.
  for (char32_t c = 32; c < 127; ++c)
    glyphs.glyphs[c] = AtlasGlyph{static_cast<int>(c % 16) * 30, static_cast<int>(c / 16) * 40, 20, 30, -1.f, -28.f, 18.f};
  UiAtlases::Use(std::move(glyphs));
}

// Owns the scene that its pointers lead into; coins is kept so that a benchmark can change one
// text after the build.
struct Hud {
  Scene scene;
  GameObject* canvas = nullptr;
  UiLabel* coins = nullptr;

  // Both anchors get the same point, and the size is set explicitly. parent is dereferenced and
  // must not be null, so the canvas, which has no parent, is created directly.
  GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec3 at) {
    GameObject* object = scene.CreateGameObject(name, &parent->transform());
    auto* rect = object->AddComponent<UiRect>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSize(size);
    object->transform().SetLocalPosition(at);
    return object;
  }
  // Adds the picture to the given object itself, while Label below makes a child for its text. The
  // sprite is returned so that the caller can set its fill.
  UiSprite* Sprite(GameObject* object, const char* name, bool sliced = false) {
    auto* sprite = object->AddComponent<UiSprite>();
    sprite->SetSpriteName(name);
    if (sliced) sprite->SetType("sliced");
    return sprite;
  }
  UiLabel* Label(GameObject* parent, const std::string& text, Vec2 size, Vec3 at) {
    auto* label = Element("Label", parent, Vec2{0.5f}, size, at)->AddComponent<UiLabel>();
    label->SetText(text);
    label->SetFontSize(26.f);
    return label;
  }

  // The heads-up display (coins, three hit-point bars, bag, upgrade and settings buttons)
  // with the bag window open over it: eight slots of frame, icon and count, and the detail
  // panel with its texts and buttons.
  Hud() {
    Device::SetScreenSize(1080, 1920);
    canvas = scene.CreateGameObject("UI");
    canvas->AddComponent<UiCanvas>();
    GameObject* top = Element("TopBar", canvas, {0.5f, 1.f}, {640.f, 110.f}, {0.f, -55.f, 0.f});
    Sprite(top, "panel", true);
    Sprite(Element("CoinIcon", top, {0.f, 0.5f}, {60.f, 60.f}, {50.f, 0.f, 0.f}), "icon_coin");
    coins = Label(top, "12.3K", {160.f, 50.f}, {-120.f, 0.f, 0.f});
    for (int i = 0; i < 3; ++i) {
      // Rows at y = 30, 0 and -30, each 24 high, leave 6 units between the bars.
      GameObject* bar = Element("HpBar" + std::to_string(i), top, {1.f, 0.5f}, {180.f, 24.f},
                                {-110.f, 30.f - 30.f * static_cast<float>(i), 0.f});
      Sprite(bar, "bar_back", true);
      UiSprite* fill = Sprite(Element("Fill", bar, Vec2{0.5f}, {176.f, 20.f}, Vec3{0.f}), "bar_fill", true);
      fill->SetFillMethod("horizontal");
      fill->SetFillAmount(0.7f);
    }
    const char* buttons[] = {"btn_bag", "btn_upgrade", "btn_settings"};
    for (int i = 0; i < 3; ++i) {
      GameObject* button = Element(buttons[i], canvas, {1.f, 0.f}, {110.f, 110.f}, {-70.f, 70.f + 120.f * static_cast<float>(i), 0.f});
      Sprite(button, buttons[i]);
      button->AddComponent<UiButton>();
    }
    GameObject* window = Element("Bag", canvas, Vec2{0.5f}, {600.f, 760.f}, Vec3{0.f});
    window->GetComponent<UiRect>()->SetDepth(10);
    Sprite(window, "panel", true);
    Label(window, "Bag", {300.f, 60.f}, {0.f, 340.f, 0.f});
    GameObject* close = Element("Close", window, {1.f, 1.f}, {80.f, 80.f}, {-20.f, -20.f, 0.f});
    Sprite(close, "btn_close");
    close->AddComponent<UiButton>();
    for (int i = 0; i < 8; ++i) {
      // Four columns by two rows: slot 5 has i % 4 = 1 and i / 4 = 1, so it lands at x = -70, y =
      // 50.
      const float x = -210.f + 140.f * static_cast<float>(i % 4), y = 200.f - 150.f * static_cast<float>(i / 4);
      GameObject* slot = Element("Slot" + std::to_string(i), window, Vec2{0.5f}, {120.f, 130.f}, {x, y, 0.f});
      Sprite(slot, "frame_slot", true);
      slot->AddComponent<UiButton>();
      Sprite(Element("Icon", slot, Vec2{0.5f}, {80.f, 80.f}, {0.f, 10.f, 0.f}), "icon_food_1");
      Label(slot, std::to_string(3 * i + 1), {100.f, 30.f}, {0.f, -45.f, 0.f});
    }
    GameObject* detail = Element("Detail", window, {0.5f, 0.f}, {560.f, 300.f}, {0.f, 170.f, 0.f});
    Sprite(detail, "panel", true);
    Sprite(Element("Icon", detail, {0.f, 0.5f}, {100.f, 100.f}, {80.f, 40.f, 0.f}), "icon_food_1");
    Label(detail, "Tomato", {240.f, 40.f}, {40.f, 90.f, 0.f});
    Label(detail, "x 3", {240.f, 40.f}, {40.f, 40.f, 0.f});
    const char* actions[] = {"Eat", "Remove"};
    for (int i = 0; i < 2; ++i) {
      GameObject* button = Element(actions[i], detail, {0.5f, 0.f}, {200.f, 80.f}, {-110.f + 220.f * static_cast<float>(i), 60.f, 0.f});
      Sprite(button, i == 0 ? "button_green" : "button_red", true);
      button->AddComponent<UiButton>();
      Label(button, actions[i], {180.f, 60.f}, Vec3{0.f});
    }
    // The first layout is paid for here, before any timing; the unchanged benchmark takes the
    // version this leaves as its baseline.
    UiSystem::Of(scene).Refresh();
  }
};

// Something on screen changes every frame (the coin counter counting up): a full layout and
// a new draw list.
void BM_UiHudWithBagChanging(benchmark::State& state) {
  // The atlases go in before Hud, whose constructor already refreshes the interface.
  UseBenchAtlases();
  Hud hud;
  UiSystem& ui = UiSystem::Of(hud.scene);
  int count = 0;
  for (auto _ : state) {
    // The number runs from 1000 to 5999 and wraps, so the text differs from the last one on each
    // pass while staying four digits long.
    hud.coins->SetText(std::to_string(1000 + (count++ % 5000)));
    ui.Refresh();
    benchmark::DoNotOptimize(ui.drawList().quads.data());
  }
  state.counters["quads"] = static_cast<double>(ui.drawList().quads.size());
}
BENCHMARK(BM_UiHudWithBagChanging)->Unit(benchmark::kMicrosecond);

// The same screen when nothing changed: the check finds it so and keeps the last draw list.
void BM_UiHudWithBagUnchanged(benchmark::State& state) {
  UseBenchAtlases();
  Hud hud;
  UiSystem& ui = UiSystem::Of(hud.scene);
  const auto built = ui.drawList().version;
  for (auto _ : state) {
    ui.Refresh();
    benchmark::DoNotOptimize(ui.drawList().version);
  }
  // A changed version means that the loop timed a rebuild, so the run is reported as an error.
  if (ui.drawList().version != built) state.SkipWithError("the draw list was rebuilt without a change");
}
BENCHMARK(BM_UiHudWithBagUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
