#include "game/foundation/probability_calclator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {
namespace {

// The shortest decimal text that reads back as the same float, as the float's default text form.
std::string ShortestText(float value) {
  char buffer[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace

bool ProbabilityCalclator::DetectFromPercent(float percent) {
  const std::string text = ShortestText(percent);
  const std::size_t dot = text.find('.');
  const int decimals = dot != std::string::npos && dot > 0 ? static_cast<int>(text.size() - dot - 1) : 0;
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const int draw = hl::Random::Range(0, 100 * scale);
  return draw < static_cast<int>(percent * static_cast<float>(scale));
}

bool ProbabilityCalclator::DetectFromPercent(int percent) { return hl::Random::Range(0, 100) < percent; }

}  // namespace game
