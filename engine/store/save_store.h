#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store_backend.h"

namespace hl {

// The process-wide key-value store the game saves into. Each key holds one int, float or
// string; reading a missing key, or a key that holds another kind, gives the default.
// Until a backend is installed the store lives in memory only.
class SaveStore {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Flushes every write to disk.
  static void Save();

  // Every entry with its kind, ordered by key.
  static std::vector<StoreEntry> Entries();

  // Replaces the backend and reloads the entries from it; null gives a fresh memory store.
  static void UseBackend(std::unique_ptr<StoreBackend> backend);
};

}  // namespace hl
