#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/foundation/date_time.h"

namespace game {

// Typed saving on top of the save store, for the kinds it lacks.
//   bool: the key's own name for true, the empty text for false.
//   DateTime: its date text (see date_text.h). Map: its map text (see map_text.h).
struct PrefsUtility {
  PrefsUtility() = delete;

  static void Save(std::string_view key, int value);
  static void Save(std::string_view key, float value);
  static void Save(std::string_view key, std::string_view value);
  static void Save(std::string_view key, const char* value);
  static void Save(std::string_view key, bool value);
  static void Save(std::string_view key, const DateTime& value);

  // The default when the key is missing, or holds another kind or an unreadable text (logged).
  static int Load(std::string_view key, int defaultValue);
  static float Load(std::string_view key, float defaultValue);
  static std::string Load(std::string_view key, std::string_view defaultValue);
  static std::string Load(std::string_view key, const char* defaultValue);
  static bool Load(std::string_view key, bool defaultValue);
  static DateTime Load(std::string_view key, const DateTime& defaultValue);

  static void SaveDict(std::string_view key, const std::map<std::string, int>& dictionary);
  // An empty map when the key is missing or its text is unreadable (logged).
  static std::map<std::string, int> LoadDict(std::string_view key);
};

}  // namespace game
