#include <doctest/doctest.h>

#include <memory>
#include <string>

#include "engine/log/debug.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_headless.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"
#include "tests/engine/ui_support.h"

// The world is drawn into a target of its own, then copied to the screen before the
// interface. Under an opaque cover over the whole screen neither is done: the frame costs the
// same draw calls as one drawn straight to the screen. The draw calls tell, not the picture,
// which the cover hides either way.
TEST_CASE("Under a cover the world's target is neither drawn nor copied to the screen") {
  constexpr int kWidth = 90, kHeight = 160;
  hl::LogCapture quiet;
  std::string why;
  auto gl = hl::HeadlessGl::Create(kWidth, kHeight, why);
  if (!gl) {
    MESSAGE("skipped: no GL here (" << why << ")");
    return;
  }
  auto renderer = hl::GlRenderer::Create(why);
  std::string note;
  REQUIRE_MESSAGE(renderer, why);
  REQUIRE_MESSAGE(renderer->DrawInterface(HL_BINARY_DIR "/assets", why, note), why);

  ui_test::Fixture f(kWidth, kHeight);
  hl::GameObject* eye = f.scene.CreateGameObject("Main Camera");
  eye->SetTag(hl::Camera::kMainCameraTag);
  eye->AddComponent<hl::Camera>();
  hl::GameObject* cover = f.Element("Cover", {0.f, 0.f});
  cover->GetComponent<hl::UiRect>()->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  cover->AddComponent<hl::UiSprite>()->SetSpriteName("white");

  const auto drawCalls = [&](bool covered, long worldPixels) {
    cover->SetActive(covered);
    f.scene.Step();
    REQUIRE(f.ui().drawList().covered == covered);
    renderer->SetWorldTarget(worldPixels, 1);
    const std::size_t calls = renderer->Render(f.scene, kWidth, kHeight).drawCalls;
    gl->Finish();
    return calls;
  };
  // Uncovered, the copy is one draw call more than drawing straight to the screen.
  CHECK(drawCalls(false, kWidth * kHeight) == drawCalls(false, 0) + 1);
  CHECK(drawCalls(true, kWidth * kHeight) == drawCalls(true, 0));
}

TEST_CASE("A held world is drawn once, then only copied, until the hold ends or the camera moves") {
  constexpr int kWidth = 90, kHeight = 160;
  hl::LogCapture quiet;
  std::string why;
  auto gl = hl::HeadlessGl::Create(kWidth, kHeight, why);
  if (!gl) {
    MESSAGE("skipped: no GL here (" << why << ")");
    return;
  }
  auto renderer = hl::GlRenderer::Create(why);
  std::string note;
  REQUIRE_MESSAGE(renderer, why);
  REQUIRE_MESSAGE(renderer->DrawInterface(HL_BINARY_DIR "/assets", why, note), why);
  renderer->SetWorldTarget(kWidth * kHeight, 1);

  ui_test::Fixture f(kWidth, kHeight);
  hl::GameObject* eye = f.scene.CreateGameObject("Main Camera");
  eye->SetTag(hl::Camera::kMainCameraTag);
  eye->AddComponent<hl::Camera>();
  hl::GameObject* thing = f.scene.CreateGameObject("Buoy");
  thing->transform().SetPosition({0.f, 0.f, 5.f});
  auto* sprite = thing->AddComponent<hl::SpriteRenderer>();
  sprite->SetSprite("white");
  sprite->SetSize({2.f, 2.f});
  f.Element("Story", {40.f, 40.f})->AddComponent<hl::UiSprite>()->SetSpriteName("white");

  const auto drawCalls = [&](std::string held) {
    f.scene.Step();
    renderer->HoldWorld(std::move(held));
    const std::size_t calls = renderer->Render(f.scene, kWidth, kHeight).drawCalls;
    gl->Finish();
    return calls;
  };
  const std::size_t play = drawCalls("");
  thing->SetActive(false);
  REQUIRE_MESSAGE(drawCalls("") < play, "the buoy draws nothing: the test cannot tell");
  thing->SetActive(true);
  CHECK(drawCalls("UI/Story") == play);  // the picture to hold is drawn first
  const std::size_t held = drawCalls("UI/Story");
  CHECK(held < play);
  CHECK(drawCalls("UI/Story") == held);
  eye->transform().SetPosition({0.1f, 0.f, 0.f});
  CHECK(drawCalls("UI/Story") == play);
  CHECK(drawCalls("UI/Story") == held);
  CHECK(drawCalls("") == play);
}
