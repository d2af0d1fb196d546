#pragma once

#include <iterator>
#include <utility>

#include "engine/core/random.h"
#include "engine/log/debug.h"

namespace game {

// Weighted and percentage draws on the scene's random source.
struct ProbabilityCalclator {
  // One key of `weights` (pairs of key and weight, walked in their order), chosen with
  // probability proportional to its weight. Works for float and int weights alike.
  template <class Weights>
  static auto DetermineFromDict(const Weights& weights) {
    using Key = std::remove_cvref_t<decltype(std::begin(weights)->first)>;
    float sum = 0.f;
    for (const auto& [key, weight] : weights) sum += static_cast<float>(weight);
    float draw = hl::Random::Range(0.f, sum);
    for (const auto& [key, weight] : weights) {
      draw -= static_cast<float>(weight);
      if (draw < 0.f) return Key(key);
    }
    hl::Debug::LogError("抽選ができませんでした");
    return std::begin(weights) == std::end(weights) ? Key{} : Key(std::begin(weights)->first);
  }

  static bool DetectFromPercent(float percent);
  static bool DetectFromPercent(int percent);
};

}  // namespace game
