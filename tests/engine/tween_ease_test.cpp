/*
 * Checks the ease curves as pure functions from progress to value. A table groups the curves into
 * in, out and in-out variants, so that the end points and the symmetry between variants can be
 * tested by looping over it. Fixed sample values then pin down the actual shapes, and a scan over
 * the inner range covers how far the curves leave 0 to 1.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/ease.h"

namespace {

using hl::Ease;
using hl::EaseValue;

// The three variants of one curve; `name` only labels a failure.
struct Family {
  std::string name;
  Ease in;
  Ease out;
  Ease inOut;
};

// Entries are filled by position, in the order in, out, in-out. A swapped pair would break the
// mirror checks below.
const std::vector<Family> kFamilies = {
    {"sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST_CASE("every ease starts at 0 and ends exactly at 1") {
  std::vector<Ease> all{Ease::Linear};
  for (const Family& f : kFamilies) all.insert(all.end(), {f.in, f.out, f.inOut});
  for (const Ease ease : all) {
    CAPTURE(static_cast<int>(ease));
    CHECK(EaseValue(ease, 0.f) == doctest::Approx(0.f).epsilon(1e-6));
    // The end is compared without tolerance, so that a finished tween can land on its end value
    // exactly; the start is allowed a rounding error.
    CHECK(EaseValue(ease, 1.f) == 1.f);
    // Outside the tween's span the progress is clamped.
    CHECK(EaseValue(ease, -0.5f) == EaseValue(ease, 0.f));
    CHECK(EaseValue(ease, 1.5f) == EaseValue(ease, 1.f));
  }
}

TEST_CASE("out mirrors in, and in-out runs in then out over half the time each") {
  for (const Family& f : kFamilies) {
    CAPTURE(f.name);
    // Runs through 0.05, 0.15 and so on up to 0.95. It steps over 0.5, where the two halves meet,
    // so that point has its own check after the loop.
    for (float t = 0.05f; t < 1.f; t += 0.1f) {
      CAPTURE(t);
      // For quad at t = 0.25: in(0.75) = 0.5625, so out must be 0.4375.
      CHECK(EaseValue(f.out, t) == doctest::Approx(1.f - EaseValue(f.in, 1.f - t)).epsilon(1e-5));
      const float expected = t < 0.5f ? EaseValue(f.in, 2.f * t) / 2.f : 0.5f + EaseValue(f.out, 2.f * t - 1.f) / 2.f;
      CHECK(EaseValue(f.inOut, t) == doctest::Approx(expected).epsilon(1e-5));
    }
    CHECK(EaseValue(f.inOut, 0.5f) == doctest::Approx(0.5f));
  }
}

TEST_CASE("ease curves have their known values") {
  struct Case {
    Ease ease;
    float t;
    float value;
  };
  // The bounce at 1 / 2.75 is the end of its first arc, where 7.5625 * t * t reaches 1. At 0.5 it
  // is in the second arc: 0.75 + 7.5625 * (0.5 - 1.5 / 2.75)^2 = 0.765625.
  for (const Case c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                       Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InCubic, 0.5f, 0.125f},
                       Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::InQuart, 0.5f, 0.0625f},
                       Case{Ease::InSine, 0.5f, 1.f - std::sqrt(0.5f)}, Case{Ease::OutSine, 0.5f, std::sqrt(0.5f)},
                       Case{Ease::InExpo, 0.5f, 1.f / 32.f}, Case{Ease::OutBounce, 0.5f, 0.765625f},
                       Case{Ease::OutBounce, 1.f / 2.75f, 1.f}}) {
    CAPTURE(static_cast<int>(c.ease));
    CAPTURE(c.t);
    CHECK(EaseValue(c.ease, c.t) == doctest::Approx(c.value).epsilon(1e-5));
  }
}

TEST_CASE("back and elastic overshoot, bounce stays within the span") {
  float backPeak = 0.f;
  float backDip = 0.f;
  float elasticPeak = 0.f;
  float bounceLow = 1.f;
  float bounceHigh = 0.f;
  // Only inner points are sampled, since the ends are fixed at 0 and 1.
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.f;
    backPeak = std::max(backPeak, EaseValue(Ease::OutBack, t));
    backDip = std::min(backDip, EaseValue(Ease::InBack, t));
    elasticPeak = std::max(elasticPeak, EaseValue(Ease::OutElastic, t));
    bounceLow = std::min(bounceLow, EaseValue(Ease::OutBounce, t));
    bounceHigh = std::max(bounceHigh, EaseValue(Ease::OutBounce, t));
  }
  // The classic back overshoot of 1.70158 peaks about 10 % past the end.
  CHECK(backPeak == doctest::Approx(1.1f).epsilon(0.01));
  // In mirrors out, so its dip below 0 is as deep as the peak above 1.
  CHECK(backDip == doctest::Approx(-0.1f).epsilon(0.01));
  CHECK(elasticPeak > 1.2f);
  CHECK(bounceLow >= 0.f);
  CHECK(bounceHigh <= 1.f);
}
