#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace game {

struct DictionaryExtensions {
  // The value under `key` when the dictionary exists and holds it, else `fallback`.
  template <class Map, class Key, class Value>
  static Value GetValueOrDefault(const Map* dictionary, const Key& key, Value fallback) {
    if (!dictionary) return fallback;
    auto it = dictionary->find(key);
    return it == dictionary->end() ? fallback : Value(it->second);
  }
};

struct StringExtensions {
  // The pieces between every occurrence of `separator`, empty pieces kept.
  static std::vector<std::string> Split(std::string_view text, std::string_view separator);
  static bool IsNullOrEmpty(const std::string* text) { return !text || text->empty(); }
};

struct PlacementExtension {
  static void SetPositionY(hl::GameObject& object, float y);
  static void SetLocalPositionX(hl::GameObject& object, float x);
  static void AddLocalPositionY(hl::GameObject& object, float dy);
  static void SetLocalEulerAngles(hl::GameObject& object, float x, float y, float z);
  static void SetLocalEulerAngleZ(hl::GameObject& object, float z);
};

struct StringUtility {
  // `length` lower-case letters from a freshly seeded generator.
  static std::string GenerateRandomString(int length);
};

}  // namespace game
