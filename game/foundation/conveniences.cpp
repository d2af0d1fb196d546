/*
 * Small helpers for splitting text, changing single coordinates of an object and making random
 * names. The placement helpers read the whole vector, change one component and write it back, so
 * the other axes keep their values.
 */
#include "game/foundation/conveniences.h"

#include <chrono>

#include "engine/core/random.h"

namespace game {

std::vector<std::string> StringExtensions::Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // An empty separator would match at start without moving on, and the loop below would never end.
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest after the last separator is added even when empty: "a,,b" gives "a", "", "b", and
  // "a," gives "a", "".
  pieces.emplace_back(text.substr(start));
  return pieces;
}

void PlacementExtension::SetPositionY(hl::GameObject& object, float y) {
  // This one works in world space, unlike the local-space helpers below.
  hl::Vec3 p = object.transform().position();
  p.y = y;
  object.transform().SetPosition(p);
}

void PlacementExtension::SetLocalPositionX(hl::GameObject& object, float x) {
  hl::Vec3 p = object.transform().localPosition();
  p.x = x;
  object.transform().SetLocalPosition(p);
}

void PlacementExtension::AddLocalPositionY(hl::GameObject& object, float dy) {
  hl::Vec3 p = object.transform().localPosition();
  p.y += dy;
  object.transform().SetLocalPosition(p);
}

void PlacementExtension::SetLocalEulerAngles(hl::GameObject& object, float x, float y, float z) {
  object.transform().SetLocalEulerAngles({x, y, z});
}

void PlacementExtension::SetLocalEulerAngleZ(hl::GameObject& object, float z) {
  hl::Vec3 angles = object.transform().localEulerAngles();
  angles.z = z;
  object.transform().SetLocalEulerAngles(angles);
}

std::string StringUtility::GenerateRandomString(int length) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  hl::Rng rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string text;
  // Valid indices are 0 to 25, so this relies on Range leaving out 26. A length of zero or less
  // gives an empty string.
  for (int i = 0; i < length; ++i) text += kLetters[static_cast<std::size_t>(rng.Range(0, 26))];
  return text;
}

}  // namespace game
