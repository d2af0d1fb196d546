#pragma once

#include <cstdint>

namespace tools::art {

// Straight (not premultiplied) colour, channels from 0 to 1.
struct Rgba {
  float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
};

// 0xRRGGBB with an optional opacity.
constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
          static_cast<float>(rgb & 0xff) / 255.f, alpha};
}

inline Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Towards black (t > 0) or white (t < 0) without changing the opacity.
inline Rgba Shade(Rgba c, float t) {
  return t >= 0.f ? Mix(c, Rgba{0.f, 0.f, 0.f, c.a}, t) : Mix(c, Rgba{1.f, 1.f, 1.f, c.a}, -t);
}

}  // namespace tools::art
