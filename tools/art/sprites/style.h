/*
 * Named compile-time colours shared by the drawing code, which reaches them through `using
 * namespace style` or the `style::` prefix. Some come in light and dark pairs, such as kWood with
 * kWoodDark, used as the top and bottom of a vertical gradient. Being inline constexpr, they can
 * be included by many source files without duplicate definitions.
 */
#pragma once

#include "tools/art/raster/colour.h"

// One palette for the whole interface: warm, saturated colours under a dark brown ink line.
namespace tools::art::style {

inline constexpr Rgba kInk = Hex(0x3d2716);
inline constexpr Rgba kWhite = Hex(0xffffff);
inline constexpr Rgba kCream = Hex(0xfff3d6);
inline constexpr Rgba kParchment = Hex(0xf7e2b0);
inline constexpr Rgba kWood = Hex(0xb86b2e);
inline constexpr Rgba kWoodDark = Hex(0x7a4119);
inline constexpr Rgba kGold = Hex(0xffc83a);
inline constexpr Rgba kGoldDark = Hex(0xd98a12);
inline constexpr Rgba kSea = Hex(0x2ea6e6);
inline constexpr Rgba kSeaDeep = Hex(0x1769b3);
inline constexpr Rgba kGreen = Hex(0x5dc43f);
inline constexpr Rgba kGreenDark = Hex(0x2f8a2a);
inline constexpr Rgba kRed = Hex(0xe8463a);
inline constexpr Rgba kRedDark = Hex(0xa82424);
inline constexpr Rgba kOrange = Hex(0xff9a2e);
inline constexpr Rgba kBlue = Hex(0x3d8cf0);
inline constexpr Rgba kGrey = Hex(0x9aa3ad);
inline constexpr Rgba kSlate = Hex(0x34435a);

}  // namespace tools::art::style
