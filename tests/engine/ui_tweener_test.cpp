/*
 * Runs the tweeners on a stepped scene and checks the value written to the transform or rectangle
 * after a known number of frames. Time comes only from scene steps at 60 a second, so a result
 * depends on frame counts and not on the machine. Settings such as the style are reached by name
 * through small field visitors passed to Fields. The cases cover direction, delay, looping, time
 * scale and starting by hand.
 */
#include <doctest/doctest.h>

#include "engine/core/partial_field_visitor.h"
#include "engine/ui/ui_tweener.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;
using ui_test::Fixture;

// Steps whole seconds at 60 frames a second.
void Seconds(Scene& scene, float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }

}  // namespace

// The value runs from -300 to 0 in one second, so each frame moves it by 5 and half a second gives
// -150.
TEST_CASE("A position tweener plays forward, reverse and from the beginning again") {
  Fixture f;
  GameObject* flag = f.Element("Flag", {10.f, 10.f});
  auto* tween = flag->AddComponent<UiTweenPosition>();
  tween->from = {-300.f, 0.f, 0.f};
  tween->to = {0.f, 0.f, 0.f};
  tween->SetDuration(1.f);
  int finished = 0;
  tween->onFinished.Add([&] { ++finished; });
  Seconds(f.scene, 0.5f);
  CHECK(flag->transform().localPosition().x == doctest::Approx(-150.f).epsilon(0.02));
  Seconds(f.scene, 1.f);
  CHECK(flag->transform().localPosition().x == doctest::Approx(0.f));
  CHECK(finished == 1);
  CHECK_FALSE(tween->playing());

  // Reverse starts from the end just reached: a quarter of a second takes it back to -75, and the
  // same time forward returns it to 0.
  tween->PlayReverse();
  Seconds(f.scene, 0.25f);
  CHECK(flag->transform().localPosition().x == doctest::Approx(-75.f).epsilon(0.02));
  tween->PlayForward();
  Seconds(f.scene, 0.25f);
  CHECK(flag->transform().localPosition().x == doctest::Approx(0.f).epsilon(0.02));

  tween->ResetToBeginning();
  // The start value is written by the call itself, with no frame stepped in between.
  CHECK(flag->transform().localPosition().x == doctest::Approx(-300.f));
  tween->PlayForward();
  Seconds(f.scene, 1.1f);
  // The three finishes are the first run, the return to the end after the reverse, and the run
  // after the reset. The reverse was turned round before reaching the start, so it adds none.
  CHECK(finished == 3);
}

TEST_CASE("A tweener waits its delay and follows its curve") {
  Fixture f;
  GameObject* title = f.Element("Title", {10.f, 10.f});
  auto* tween = title->AddComponent<UiTweenScale>();
  tween->from = Vec3{0.f};
  tween->to = Vec3{1.f};
  tween->SetDuration(1.f);
  tween->SetDelay(0.5f);
  Seconds(f.scene, 0.5f);
  // The scale is already 0 while the delay runs, so the start value is applied before the movement
  // begins.
  CHECK(title->transform().localScale().x == doctest::Approx(0.f));
  Seconds(f.scene, 0.5f);
  CHECK(title->transform().localScale().x == doctest::Approx(0.5f).epsilon(0.03));
}

TEST_CASE("Loops start over, ping-pong turns round at each end") {
  struct Case {
    const char* style;
    float after;
    float angle;
  };
  // With passes of one second, 1.25 is a quarter into the second pass: a loop starts over at -90,
  // while ping-pong is on its way back at 0.75 of the turn, -270. At 2.5 ping-pong is halfway
  // through its third pass, going forward again. "once" rests at its end.
  const Case cases[] = {{"loop", 1.25f, -90.f}, {"pingpong", 1.25f, -270.f}, {"pingpong", 2.5f, -180.f}, {"once", 3.f, -360.f}};
  for (const Case& c : cases) {
    CAPTURE(c.style);
    CAPTURE(c.after);
    Fixture f;
    GameObject* coin = f.scene.CreateGameObject("Coin");
    auto* tween = coin->AddComponent<UiTweenRotation>();
    // Fields hands over its values by reference, so assigning to the one named "style" changes the
    // tween. The using line keeps the base's other overloads visible, which this override would
    // otherwise hide.
    struct Style : PartialFieldVisitor {
      using PartialFieldVisitor::Field;
      const char* style;
      void Field(std::string_view name, std::string& value) override {
        if (name == "style") value = style;
      }
    } style;
    style.style = c.style;
    tween->Fields(style);
    tween->to = {0.f, 0.f, -360.f};
    Seconds(f.scene, c.after);
    // The tween writes euler angles; read the turn back about z.
    const Quat expected = QuatFromEuler({0.f, 0.f, c.angle});
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 counts as a
    // match.
    CHECK(std::abs(glm::dot(coin->transform().localRotation(), expected)) == doctest::Approx(1.f).epsilon(1e-3));
  }
}

TEST_CASE("A tweener on real time plays while the game is paused; one on game time waits") {
  Fixture f;
  GameObject* frame = f.Element("Frame", {10.f, 10.f});
  auto* real = frame->AddComponent<UiTweenScale>();
  real->from = Vec3{0.f};
  real->to = Vec3{1.f};
  real->SetDuration(0.5f);
  struct RealTime : PartialFieldVisitor {
    using PartialFieldVisitor::Field;
    void Field(std::string_view name, bool& value) override {
      if (name == "ignoreTimeScale") value = true;
    }
  } realTime;
  real->Fields(realTime);
  GameObject* other = f.Element("Other", {10.f, 10.f});
  auto* game = other->AddComponent<UiTweenAlpha>();
  game->from = 1.f;
  game->to = 0.f;
  // At scale 0 frames still step but game time stands still, so only the tween with
  // ignoreTimeScale moves on.
  f.scene.SetTimeScale(0.f);
  Seconds(f.scene, 1.f);
  CHECK(frame->transform().localScale().x == doctest::Approx(1.f));
  CHECK(other->GetComponent<UiRect>()->alpha() == doctest::Approx(1.f));
  f.scene.SetTimeScale(1.f);
  Seconds(f.scene, 0.5f);
  // Had the paused second counted, the fade would be over and alpha 0. It starts with the clock
  // and is half done after 30 frames.
  CHECK(other->GetComponent<UiRect>()->alpha() == doctest::Approx(0.5f).epsilon(0.03));
}

TEST_CASE("A tweener set not to play on enable waits for PlayForward") {
  Fixture f;
  GameObject* map = f.Element("Map", {10.f, 10.f});
  // The object is off while the component is added, so playOnEnable is already false at the first
  // enable.
  map->SetActive(false);
  auto* tween = map->AddComponent<UiTweenScale>();
  struct Idle : PartialFieldVisitor {
    using PartialFieldVisitor::Field;
    void Field(std::string_view name, bool& value) override {
      if (name == "playOnEnable") value = false;
    }
  } idle;
  tween->Fields(idle);
  tween->from = Vec3{0.2f};
  tween->to = Vec3{2.f};
  map->SetActive(true);
  f.scene.Step(30);
  // The object keeps its own scale of 1; the start value of 0.2 isn't applied before the tween
  // plays.
  CHECK(map->transform().localScale().x == doctest::Approx(1.f));
  tween->PlayForward();
  f.scene.Step(61);
  CHECK(map->transform().localScale().x == doctest::Approx(2.f));
}
