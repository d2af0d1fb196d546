/*
 * Checks enum lookups by name and by number against real game enums, including the misses that
 * give no value.
 */
#include <doctest/doctest.h>

#include <vector>

#include "game/foundation/enum_utility.h"

using game::EnumUtility;
using game::ItemType;
using game::StoryType;

TEST_CASE("enum utility reads names and numbers in declaration order") {
  CHECK(EnumUtility::Count<ItemType>() == 10);
  CHECK(EnumUtility::Count<StoryType>() == 6);
  CHECK(EnumUtility::FromName<ItemType>("Crystal") == ItemType::Crystal);
  // Names must match in case as well.
  CHECK_FALSE(EnumUtility::FromName<ItemType>("crystal").has_value());
  CHECK(EnumUtility::FromNumber<StoryType>(4) == StoryType::ClearBoss1);
  // Six entries are numbered 0 to 5, so 6 is the first number refused.
  CHECK_FALSE(EnumUtility::FromNumber<StoryType>(6).has_value());
  CHECK(EnumUtility::HasName<game::CharaName>("Chara_7"));
  CHECK_FALSE(EnumUtility::HasName<game::CharaName>("Jack"));
  std::vector<int> numbers;
  EnumUtility::ForEach<game::EVibrationType>(
      [&](game::EVibrationType t) { numbers.push_back(static_cast<int>(t)); });
  // Shows that ForEach visits the entries in declaration order, without gaps.
  CHECK(numbers == std::vector<int>{0, 1, 2, 3, 4});
}
