/*
 * Feeds made-up frame times to the pacer and checks how many steps of 1/60 second it hands out,
 * how it carries a remainder over and how it limits a stall.
 */
#include <doctest/doctest.h>

#include <cmath>

#include "app/common/frame_pacer.h"

using app::FramePacer;

TEST_CASE("the game never steps faster than real time, whatever the display's frame rate") {
  for (const double displayHz : {30.0, 60.0, 75.0, 144.0, 1000.0}) {
    CAPTURE(displayHz);
    FramePacer pacer;
    int steps = 0;
    const int frames = static_cast<int>(displayHz * 10.0);
    for (int i = 0; i < frames; ++i) steps += pacer.StepsFor(1.0 / displayHz);
    // Ten seconds hold 600 steps. One fewer is accepted, since rounding in the summed frame times
    // can leave the last step just short.
    CHECK(steps <= 600);
    CHECK(steps >= 599);  // and keeps up with it
  }
}

TEST_CASE("a stall costs a few steps at most; the rest of the lost time is dropped") {
  const struct {
    double stall;
    int steps;
  } cases[] = {{0.05, 3}, {0.25, FramePacer::kMaxStepsPerFrame}, {30.0, FramePacer::kMaxStepsPerFrame}};
  for (const auto& c : cases) {
    CAPTURE(c.stall);
    FramePacer pacer;
    CHECK(pacer.StepsFor(c.stall) == c.steps);
    CHECK(pacer.StepsFor(1.0 / 60.0) <= 1);  // no backlog carried into the next frames
  }
}

TEST_CASE("bad clock readings and pauses owe nothing") {
  FramePacer pacer;
  CHECK(pacer.StepsFor(-5.0) == 0);
  CHECK(pacer.StepsFor(std::nan("")) == 0);
  CHECK(pacer.StepsFor(0.01) == 0);
  CHECK(pacer.SecondsToNextStep() == doctest::Approx(1.0 / 60.0 - 0.01));
  // Without the reset the 0.01 s already carried and the next 0.01 s would make 0.02 s, more than
  // 1/60, and give a step.
  pacer.Reset();
  CHECK(pacer.SecondsToNextStep() == doctest::Approx(1.0 / 60.0));
  CHECK(pacer.StepsFor(0.01) == 0);
}
