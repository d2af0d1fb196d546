/*
 * Gives enumerations a run-time list of their values and names, which C++ does not supply itself.
 * Each EnumValues specialization holds one constant table, and the EnumUtility templates count,
 * search or walk the table of the type they are given. Lookups go through the table from the
 * front, so a type without a specialization fails to compile. An enumerator added to one of these
 * enumerations stays unknown to the helpers until its table has an entry.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "game/foundation/chara_name.h"
#include "game/foundation/e_vibration_type.h"
#include "game/foundation/item_type.h"
#include "game/foundation/story_type.h"

namespace game {

// The declared values of an enumeration with their names, in declaration order.
template <class E>
struct EnumValues;

template <>
struct EnumValues<ItemType> {
  // The size is written by hand and has to match the entries. Too many entries do not compile, but
  // too few leave value-initialized ones at the end, with number 0 and an empty name, and these
  // would be counted and walked too.
  static constexpr std::array<std::pair<ItemType, std::string_view>, 10> kAll{{
      {ItemType::Tomato, "Tomato"},   {ItemType::Corn, "Corn"},         {ItemType::Apple, "Apple"},
      {ItemType::Chicken, "Chicken"}, {ItemType::Pork, "Pork"},         {ItemType::Fish, "Fish"},
      {ItemType::Wood, "Wood"},       {ItemType::Crystal, "Crystal"},   {ItemType::FOOD_FOOD, "FOOD_FOOD"},
      {ItemType::HEAL_BOX, "HEAL_BOX"},
  }};
};

template <>
struct EnumValues<CharaName> {
  static constexpr std::array<std::pair<CharaName, std::string_view>, 8> kAll{{
      {CharaName::PlayerPlayer, "PlayerPlayer"},
      {CharaName::Edward, "Edward"},
      {CharaName::Elina, "Elina"},
      {CharaName::Chara_3, "Chara_3"},
      {CharaName::Chara_4, "Chara_4"},
      {CharaName::Chara_5, "Chara_5"},
      {CharaName::Chara_6, "Chara_6"},
      {CharaName::Chara_7, "Chara_7"},
  }};
};

template <>
struct EnumValues<StoryType> {
  // None is an entry like the others, so Count gives 6 and ForEach visits it. Elina is also a
  // CharaName, which causes no clash because each lookup stays within one type's table.
  static constexpr std::array<std::pair<StoryType, std::string_view>, 6> kAll{{
      {StoryType::FirstSea, "FirstSea"},
      {StoryType::FirstIsland, "FirstIsland"},
      {StoryType::Elina, "Elina"},
      {StoryType::Boss1, "Boss1"},
      {StoryType::ClearBoss1, "ClearBoss1"},
      {StoryType::None, "None"},
  }};
};

template <>
struct EnumValues<EVibrationType> {
  static constexpr std::array<std::pair<EVibrationType, std::string_view>, 5> kAll{{
      {EVibrationType::VibrateSuperLight_Peek, "VibrateSuperLight_Peek"},
      {EVibrationType::VibrateLight_Pop, "VibrateLight_Pop"},
      {EVibrationType::VibrateLightLong_Cancelled, "VibrateLightLong_Cancelled"},
      {EVibrationType::Success, "Success"},
      {EVibrationType::Failed, "Failed"},
  }};
};

struct EnumUtility {
  template <class E>
  static constexpr int Count() {
    return static_cast<int>(EnumValues<E>::kAll.size());
  }

  // The match is exact, including case: "Corn" gives ItemType::Corn, "corn" gives no value.
  template <class E>
  static std::optional<E> FromName(std::string_view name) {
    for (const auto& [value, valueName] : EnumValues<E>::kAll) {
      if (valueName == name) return value;
    }
    return std::nullopt;
  }

  // A plain cast would accept a number that no enumerator has. Searching the table refuses it: for
  // ItemType, 9 gives HEAL_BOX and 10 gives no value.
  template <class E>
  static std::optional<E> FromNumber(int number) {
    for (const auto& [value, valueName] : EnumValues<E>::kAll) {
      if (static_cast<int>(value) == number) return value;
    }
    return std::nullopt;
  }

  template <class E>
  static bool HasName(std::string_view name) {
    return FromName<E>(name).has_value();
  }

  // Calls the action with the value alone, in table order. The action is taken by value, so a
  // caller that gathers results should capture its target by reference.
  template <class E, class Action>
  static void ForEach(Action action) {
    for (const auto& entry : EnumValues<E>::kAll) action(entry.first);
  }
};

}  // namespace game
