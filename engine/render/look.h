#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace hl {

// The primitive solids a look is built from. Each fills the box `size` about its centre:
// a sphere or capsule of diameter x (and z) and height y, a cylinder or cone standing along
// y (the cone's tip up), a flat plane spanning x and z facing up.
enum class Primitive { Box, Sphere, Cylinder, Cone, Capsule, Plane };

// One part of an object's look, in the object's local space.
struct LookPart {
  Primitive shape = Primitive::Box;
  Vec3 size{1.f};
  Vec3 offset{0.f};
  // Euler angles in degrees, as transforms take them.
  Vec3 rotation{0.f};
  Color color;

  friend bool operator==(const LookPart&, const LookPart&) = default;
};

// Reads one part written as "shape [size] [at x y z] [rot x y z] [#rrggbb[aa]]", e.g.
// "cylinder 0.3 2 at 0 1 0 #8b5a2b". The size is one number (all axes), two (x and z, then y)
// or three (x y z); the rest may come in any order. Nothing, with `why` set, for bad text.
std::optional<LookPart> ParseLookPart(std::string_view text, std::string& why);

const char* PrimitiveName(Primitive shape);

}  // namespace hl
