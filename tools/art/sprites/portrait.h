#pragma once

#include <string>

#include "tools/art/atlas/sprite.h"
#include "tools/art/raster/colour.h"

namespace tools::art {

// What tells the characters apart at a glance: hair, headwear, face and clothes.
struct Character {
  enum class Hair { kSpiky, kShort, kLong, kWavy, kBald, kSlick, kSwept };
  enum class Hat { kNone, kHeadband, kSailorCap, kTricorn, kDoctorCap, kGoggles, kFlower };
  enum class Mouth { kGrin, kSmile, kSmirk, kOpenSmile };
  enum class Clothes { kVest, kStriped, kCoat, kDoctorCoat, kTee, kDress };

  std::string name;
  Rgba skin, hair, eyes;
  Hair hair_style;
  Hat hat;
  Rgba hat_colour;
  Mouth mouth;
  Clothes clothes;
  Rgba clothes_colour, trim_colour;
  bool angry = false;
  bool eyepatch = false;
  bool beard = false;
  bool moustache = false;
  bool freckles = false;
  bool earring = false;
  bool lashes = false;
};

// A head-and-shoulders portrait on a transparent ground.
Sprite DrawPortrait(const Character& who, int size);
// The same figure as a dark, unknown silhouette.
Sprite Silhouette(const std::string& name, const Sprite& portrait);

}  // namespace tools::art
