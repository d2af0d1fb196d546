/*
 * Steps scenes frame by frame and checks when tweens start, write values, call back and end. A
 * frame lasts 1/60 s, so a duration of 0.5 s is 30 frames, and the expected values follow from
 * counting frames. Control goes through the returned handle, which may be used after its tween,
 * its target or even its scene is gone. Callbacks and setters write into locals or components, and
 * the checks read those afterwards.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/tween/tween.h"

namespace {

using namespace hl;

// A value tween over x from 0 to 1, linear, with every callback written down.
struct Probe {
  // Last value written by the tween; with the linear ease it equals the progress.
  float x = 0.f;
  // Callback names in the order they arrived.
  std::vector<std::string> calls;

  // The callbacks capture `this`, so the probe must stay in place while the tween can run. The
  // handle is returned so that a test can chain more settings; a later OnComplete takes the place
  // of the one set here.
  TweenHandle Start(float duration) {
    return Tween::FromTo([this](float v) { x = v; }, 0.f, 1.f, duration)
        .SetEase(Ease::Linear)
        .OnStart([this] { calls.push_back("start"); })
        .OnComplete([this] { calls.push_back("complete"); });
  }
};

// Gives a value tween a component to aim at.
struct Holder : Component {
  float value = 0.f;
};

}  // namespace

TEST_CASE("loops restart or go back and forth, and complete after the last one") {
  struct Case {
    LoopType type;
    int frames;
    float value;
  };
  // Three loops of half a second each.
  for (const Case c : {Case{LoopType::Restart, 15, 0.5f}, Case{LoopType::Restart, 45, 0.5f},
                       Case{LoopType::Restart, 90, 1.f}, Case{LoopType::Yoyo, 15, 0.5f}, Case{LoopType::Yoyo, 40, 2.f / 3.f},
                       Case{LoopType::Yoyo, 30, 1.f}, Case{LoopType::Yoyo, 60, 0.f}, Case{LoopType::Yoyo, 90, 1.f}}) {
    CAPTURE(static_cast<int>(c.type));
    CAPTURE(c.frames);
    Scene scene;
    Probe probe;
    // One loop is 30 frames. Yoyo at frame 40 is 10 frames into its second, backward pass: 1 - 10
    // / 30 = 2 / 3. Its third pass runs forward again, so it ends at 1.
    const TweenHandle tween = probe.Start(0.5f).SetLoops(3, c.type);
    scene.Step(c.frames);
    CHECK(probe.x == doctest::Approx(c.value).epsilon(1e-3));
    CHECK(tween.isActive() == (c.frames < 90));
  }
}

TEST_CASE("an endless loop never completes") {
  Scene scene;
  Probe probe;
  const TweenHandle tween = probe.Start(0.25f).SetLoops(-1);
  // 600 frames are 40 loops of 15 frames. Start is still reported only once, and elapsed time adds
  // up over the loops instead of beginning anew.
  scene.Step(600);
  CHECK(tween.isActive());
  CHECK(probe.calls == std::vector<std::string>{"start"});
  CHECK(tween.elapsed() == doctest::Approx(10.f).epsilon(1e-4));
}

TEST_CASE("callbacks: start after the delay, an update each moving frame, complete once at the end") {
  Scene scene;
  Probe probe;
  std::vector<std::uint64_t> updates;
  std::uint64_t completedOn = 0;
  // This OnComplete replaces the probe's own, so it has to record "complete" itself.
  probe.Start(0.5f).SetDelay(0.25f).OnUpdate([&] { updates.push_back(scene.frameCount()); }).OnComplete([&] {
    probe.calls.push_back("complete");
    completedOn = scene.frameCount();
  });
  scene.Step(100);
  CHECK(probe.calls == std::vector<std::string>{"start", "complete"});
  CHECK(completedOn == 45);
  // The delay ends on frame 15 and the motion on frame 45. Both frames send an update, which makes
  // 31 and not 30.
  REQUIRE(updates.size() == 31);
  CHECK(updates.front() == 15);
  CHECK(updates.back() == 45);
}

TEST_CASE("kill stops where it is; kill with completion and complete jump to the end") {
  struct Case {
    std::string name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*stop)(const TweenHandle&);
    float value;
    bool completed;
  };
  for (const Case& c : {Case{"kill", [](const TweenHandle& t) { t.Kill(); }, 0.5f, false},
                       Case{"kill completing", [](const TweenHandle& t) { t.Kill(true); }, 1.f, true},
                       Case{"complete", [](const TweenHandle& t) { t.Complete(); }, 1.f, true}}) {
    CAPTURE(c.name);
    Scene scene;
    Probe probe;
    const TweenHandle tween = probe.Start(1.f);
    scene.Step(30);
    c.stop(tween);
    CHECK_FALSE(tween.isActive());
    // Enough frames for the tween to have finished had it survived, so a late write or callback
    // would show below.
    scene.Step(60);
    CHECK(probe.x == doctest::Approx(c.value).epsilon(1e-3));
    CHECK((probe.calls.back() == "complete") == c.completed);
    // A second stop of a dead tween does nothing.
    c.stop(tween);
    // A killed tween has only recorded "start"; a completed one has "start" and one "complete".
    CHECK(probe.calls.size() == (c.completed ? 2u : 1u));
  }
}

TEST_CASE("a paused tween holds its value and goes on from there when played") {
  Scene scene;
  Probe probe;
  const TweenHandle tween = probe.Start(1.f);
  scene.Step(15);
  tween.Pause();
  CHECK_FALSE(tween.isPlaying());
  // These 100 frames must not count. The tween has used 15 of its 60 frames, so after Play it
  // needs 45 more: 44 leave it active and the next one ends it.
  scene.Step(100);
  CHECK(probe.x == doctest::Approx(0.25f).epsilon(1e-3));
  tween.Play();
  scene.Step(44);
  CHECK(tween.isActive());
  scene.Step();
  CHECK_FALSE(tween.isActive());
  CHECK(probe.x == 1.f);
}

TEST_CASE("tweens run on scaled game time unless told to use unscaled time") {
  Scene scene;
  Probe game;
  Probe panel;
  game.Start(1.f);
  panel.Start(1.f).SetUpdate(true);
  scene.Step(30);
  Time::SetTimeScale(0.f);
  // The game tween stands still at 0.5 while the unscaled one goes on to 45 / 60 = 0.75.
  scene.Step(15);
  CHECK(game.x == doctest::Approx(0.5f).epsilon(1e-3));
  CHECK(panel.x == doctest::Approx(0.75f).epsilon(1e-3));
  Time::SetTimeScale(2.f);
  // At double speed 15 frames count as 30 for the game tween, taking it from 0.5 to 1. The
  // unscaled one gains just its last quarter.
  scene.Step(15);
  CHECK(game.x == doctest::Approx(1.f));
  CHECK(panel.x == doctest::Approx(1.f));
}

TEST_CASE("a delay is frozen by time scale 0 too") {
  Scene scene;
  Probe probe;
  probe.Start(0.5f).SetDelay(0.5f);
  scene.Step(20);
  Time::SetTimeScale(0.f);
  // The delay needs 30 frames of game time: 20 before the freeze, none during it and 10 after.
  scene.Step(300);
  CHECK(probe.calls.empty());
  Time::SetTimeScale(1.f);
  scene.Step(10);
  CHECK(probe.calls == std::vector<std::string>{"start"});
}

TEST_CASE("destroying the target ends its tweens without a callback into it") {
  struct Case {
    std::string name;
    // Destroying the parent must end the child's tweens as well.
    bool destroyParent;
  };
  for (const Case& c : {Case{"the object", false}, Case{"its parent", true}}) {
    CAPTURE(c.name);
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* product = scene.CreateGameObject("Product", &parent->transform());
    int callbacks = 0;
    const TweenHandle move = Tween::Move(product->transform(), {0.f, 5.f, 0.f}, 1.f)
                                 .OnUpdate([&] { ++callbacks; })
                                 .OnComplete([&] { ++callbacks; });
    // Its delay outlasts the test, so this covers a tween that is destroyed while still waiting.
    const TweenHandle jump = Tween::Jump(product->transform(), {1.f, 0.f, 0.f}, 1.f, 1, 1.f).SetDelay(2.f);
    scene.Step(10);
    const int before = callbacks;
    Destroy(c.destroyParent ? parent : product);
    CHECK(move.isActive());  // destruction waits for the end of the frame
    scene.Step();
    CHECK_FALSE(move.isActive());
    CHECK_FALSE(jump.isActive());
    scene.Step(120);
    // The one extra call is the update from the frame in which Destroy was carried out. The
    // completion callback never comes.
    CHECK(callbacks == before + 1);
    CHECK(TweenSystem::Of(scene).activeCount() == 0);
    // Every call on the handles of the gone tweens is harmless.
    move.Restart();
    move.Kill(true);
    jump.PlayBackwards();
  }
}

TEST_CASE("a value tween aimed at a component ends with the component") {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Label");
  Holder* holder = go->AddComponent<Holder>();
  // Both lambdas hold a raw pointer to the component. SetTarget ties the tween to the component's
  // life; without it the setter would go on writing after the component is destroyed.
  const TweenHandle tween = Tween::To([holder] { return holder->value; }, [holder](float v) { holder->value = v; }, 10.f, 1.f)
                                .SetTarget(holder);
  scene.Step(30);
  CHECK(holder->value > 0.f);
  Destroy(holder);
  scene.Step(60);
  CHECK_FALSE(tween.isActive());
  CHECK(go->GetComponent<Holder>() == nullptr);
}

TEST_CASE("a tween handle outlives its scene") {
  // Declared outside the block, so that it is still there when the scene is destroyed.
  TweenHandle tween;
  {
    Scene scene;
    GameObject* go = scene.CreateGameObject();
    tween = Tween::Move(go->transform(), {1.f, 0.f, 0.f}, 5.f);
    scene.Step(10);
    CHECK(tween.isActive());
  }
  CHECK_FALSE(tween.isActive());
  tween.Play();
  // Settings on a dead handle are ignored but still return something to chain on.
  tween.SetEase(Ease::InQuad).OnComplete([] {});
  CHECK(tween.elapsed() == 0.f);
}

TEST_CASE("kill by transform ends every tween aimed at that object and no other") {
  Scene scene;
  GameObject* a = scene.CreateGameObject("A");
  GameObject* b = scene.CreateGameObject("B");
  const TweenHandle move = Tween::Move(a->transform(), {1.f, 0.f, 0.f}, 1.f);
  const TweenHandle scale = Tween::Scale(a->transform(), 2.f, 1.f);
  const TweenHandle other = Tween::Move(b->transform(), {1.f, 0.f, 0.f}, 1.f);
  scene.Step(10);
  // The result counts the tweens that were ended. Passing true completes them first, which is why
  // the scale has reached 2.
  CHECK(Tween::Kill(a->transform(), true) == 2);
  CHECK(a->transform().localScale() == Vec3{2.f});
  CHECK_FALSE(move.isActive());
  CHECK_FALSE(scale.isActive());
  CHECK(other.isActive());
}

TEST_CASE("a kept tween plays forwards, backwards, from the beginning and again") {
  Scene scene;
  GameObject* flag = scene.CreateGameObject("Flag");
  float x = 0.f;
  int completions = 0;
  const TweenHandle tween = Tween::FromTo([&](float v) { x = v; }, -100.f, 0.f, 0.5f)
                                .SetEase(Ease::Linear)
                                .SetDelay(0.25f)
                                .SetAutoKill(false)
                                .SetTarget(flag)
                                .OnComplete([&] { ++completions; });
  // 15 frames of delay plus 30 of motion.
  scene.Step(45);
  CHECK(x == 0.f);
  CHECK(tween.isComplete());
  CHECK(tween.isActive());
  CHECK(completions == 1);

  // Backwards from the end, without the delay, stopping on the start value.
  tween.PlayBackwards();
  scene.Step(15);
  CHECK(x == doctest::Approx(-50.f).epsilon(1e-3));
  scene.Step(15);
  CHECK(x == -100.f);
  CHECK_FALSE(tween.isPlaying());
  // Arriving back at the start does not count as a completion.
  CHECK(completions == 1);

  // Rewind, then forward again waits the delay.
  tween.PlayForward();
  // Played from the start without a rewind, the delay is not repeated: 15 of 30 frames give the
  // halfway value.
  scene.Step(15);
  CHECK(x == doctest::Approx(-50.f).epsilon(1e-3));
  tween.Rewind();
  CHECK(x == -100.f);
  CHECK_FALSE(tween.isPlaying());
  tween.PlayForward();
  scene.Step(15);
  CHECK(x == -100.f);
  scene.Step(30);
  CHECK(x == 0.f);
  CHECK(completions == 2);

  // Restart includes the delay too, so 30 frames are 15 of waiting and 15 of motion.
  tween.Restart();
  scene.Step(30);
  CHECK(x == doctest::Approx(-50.f).epsilon(1e-3));
  scene.Step(15);
  CHECK(completions == 3);
  CHECK(tween.isActive());
}

TEST_CASE("rewinding a tween that has not started writes nothing") {
  Scene scene;
  GameObject* go = scene.CreateGameObject();
  go->transform().SetPosition({4.f, 0.f, 0.f});
  const TweenHandle tween = Tween::Move(go->transform(), {0.f, 0.f, 0.f}, 1.f).SetDelay(1.f);
  scene.Step(10);
  // The start position is read only when the delay ends. Before that there is nothing to go back
  // to, and a write would move the object off x = 4.
  tween.Rewind();
  CHECK(go->transform().position() == Vec3{4.f, 0.f, 0.f});
}

TEST_CASE("value tweens read their getter when they start and carry colours and vectors") {
  Scene scene;
  float volume = 0.8f;
  Tween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  scene.Step(20);
  volume = 0.4f;  // changed before the tween starts: it fades from here
  // Reaches frame 45. The tween began on frame 30 from 0.4, so it is halfway to 0.
  scene.Step(25);
  CHECK(volume == doctest::Approx(0.2f).epsilon(1e-3));

  Color color{1.f, 1.f, 1.f, 0.f};
  Tween::FromTo([&](Color c) { color = c; }, Color{1.f, 0.f, 0.f, 0.f}, Color{0.f, 0.f, 1.f, 1.f}, 1.f)
      .SetEase(Ease::Linear);
  Vec2 anchor{0.f};
  Tween::To([&] { return anchor; }, [&](Vec2 v) { anchor = v; }, Vec2{640.f, 1136.f}, 1.f).SetEase(Ease::Linear);
  scene.Step(30);
  CHECK(color.r == doctest::Approx(0.5f).epsilon(1e-3));
  CHECK(color.b == doctest::Approx(0.5f).epsilon(1e-3));
  CHECK(color.a == doctest::Approx(0.5f).epsilon(1e-3));
  CHECK(anchor.y == doctest::Approx(568.f).epsilon(1e-3));
  scene.Step(30);
  CHECK(color == Color{0.f, 0.f, 1.f, 1.f});
}

TEST_CASE("a tween chained on another's completion moves from the next frame, taking no frame twice") {
  Scene scene;
  float x = 0.f;
  std::uint64_t secondDone = 0;
  Tween::FromTo([&](float v) { x = v; }, 0.f, 1.f, 0.5f).OnComplete([&] {
    // Created during frame 30, it must not also move in that frame. Its 30 frames are then 31 to
    // 60; counting frame 30 twice would finish it on 59.
    Tween::FromTo([&](float v) { x = v; }, 1.f, 2.f, 0.5f).OnComplete([&] { secondDone = scene.frameCount(); });
  });
  scene.Step(30);
  CHECK(x == 1.f);
  scene.Step(40);
  CHECK(secondDone == 60);
  CHECK(x == 2.f);
}

TEST_CASE("a tween started in Update moves in that frame; its time matches a timed wait of the same length") {
  struct Flyer : Component {
    // Both stay 0 until the event has happened.
    std::uint64_t arrivedFrame = 0;
    std::uint64_t waitedFrame = 0;
    void Start() override {
      // Started during the first frame and moved in that same frame, so the 18 frames of 0.3 s are
      // frames 1 to 18.
      Tween::Move(transform(), {0.f, 1.f, 0.f}, 0.3f).OnComplete([this] { arrivedFrame = scene().frameCount(); });
      StartRoutine(Wait());
    }
    Routine Wait() {
      co_await WaitForSeconds{0.3f};
      waitedFrame = scene().frameCount();
    }
  };
  Scene scene;
  Flyer* flyer = scene.CreateGameObject("Coin")->AddComponent<Flyer>();
  scene.Step();
  CHECK(flyer->transform().position().y > 0.f);
  scene.Step(30);
  CHECK(flyer->arrivedFrame == 18);
  // The coin has arrived by the frame the routine that waited as long resumes in.
  CHECK(flyer->waitedFrame == 19);
}

TEST_CASE("a zero-length tween lands on its end value in its first frame") {
  Scene scene;
  float x = 0.f;
  // There is no duration to divide by, so progress has to go straight to the end.
  const TweenHandle tween = Tween::FromTo([&](float v) { x = v; }, 3.f, 5.f, 0.f);
  scene.Step();
  CHECK(x == 5.f);
  CHECK_FALSE(tween.isActive());
}

TEST_CASE("a tween of no number of seconds takes none, with a log line; an endless one holds until completed") {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float duration;
    float delay;
    // Value after 60 frames, before Complete is called.
    float afterOneSecond;
    std::size_t logLines;
  };
  // A NaN duration or delay counts as 0 and is logged once. Infinity is accepted without a log
  // line and leaves the value at its start.
  for (const Case c : {Case{nan, 0.f, 1.f, 1}, Case{1.f, nan, 1.f, 1}, Case{inf, 0.f, 0.f, 0}, Case{1.f, inf, 0.f, 0}}) {
    CAPTURE(c.duration);
    CAPTURE(c.delay);
    Scene scene;
    LogCapture log;
    Probe probe;
    const TweenHandle tween = probe.Start(c.duration).SetDelay(c.delay);
    scene.Step(60);
    CHECK(probe.x == c.afterOneSecond);
    CHECK(log.entries().size() == c.logLines);
    // For the infinite cases this jumps to the end, even out of a delay that never ends. For the
    // NaN cases the tween is already over and nothing changes.
    tween.Complete();
    CHECK(probe.x == 1.f);
    CHECK(probe.calls.back() == "complete");
  }
}

TEST_CASE("a completion handler that kills other tweens does not spare any of those being killed") {
  Scene scene;
  GameObject* a = scene.CreateGameObject("A");
  GameObject* b = scene.CreateGameObject("B");
  const TweenHandle other = Tween::Move(b->transform(), {1.f, 0.f, 0.f}, 1.f);
  // The handler runs while Kill is still working through the tweens of A. If ending B's tween
  // shifted the entries being walked, the scale tween could be skipped.
  const TweenHandle first = Tween::Move(a->transform(), {1.f, 0.f, 0.f}, 1.f).OnComplete([b] { Tween::Kill(b->transform()); });
  const TweenHandle second = Tween::Scale(a->transform(), 2.f, 1.f);
  scene.Step(10);
  // Counts only the two tweens aimed at A, not the one its handler killed.
  CHECK(Tween::Kill(a->transform(), true) == 2);
  CHECK_FALSE(other.isActive());
  CHECK_FALSE(first.isActive());
  CHECK_FALSE(second.isActive());
  CHECK(a->transform().localScale() == Vec3{2.f});
}
