#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store_backend.h"

namespace hl {

// The process-wide key-value store the game saves into. Each key holds one int, float or
// string; reading a missing key, or a key that holds another kind, gives the default.
// Until a backend is installed the store lives in memory only.
//
// A write the store cannot keep as given (a float that is not finite, a key or text longer
// than kMaxTextBytes) is refused with a log line and the key keeps what it held, whatever the
// backend: a value must never come back as 0 or empty text in its place.
class SaveStore {
 public:
  // The longest key or text the store keeps. Every backend holds this much: SQLite far more,
  // a phone browser's storage not a great deal more.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Flushes every write to disk; the writes of a group still open land when it ends.
  static void Save();

  // While a group lives, the store's writes and deletions are seen by reads at once but reach
  // the backend together when the outermost group ends: a process killed at any moment keeps
  // all of them or none. Used where two values must move together, such as coins paid and
  // the price they paid off.
  class WriteGroup {
   public:
    WriteGroup();
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;
  };

  // Every entry with its kind, ordered by key.
  static std::vector<StoreEntry> Entries();

  // Replaces the backend and reloads the entries from it; null gives a fresh memory store.
  static void UseBackend(std::unique_ptr<StoreBackend> backend);

  // False while the backend cannot keep progress made now (the browser gives the store no
  // storage, or its storage is full): the game tells the player so.
  static bool IsPersistent();
};

}  // namespace hl
