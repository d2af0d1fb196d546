#pragma once

namespace hl {

// A colour with channels from 0 to 1.
struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace hl
