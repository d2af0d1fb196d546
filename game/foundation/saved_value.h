#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "game/foundation/user_data.h"

namespace game {

// A value for one of the game's store keys, in the stored form its kind calls for.
struct SavedValue {
  std::string key;
  SavedKind kind = SavedKind::Int;
  std::variant<int, std::string> stored;
};

// Reads `text` as a value for `key`: a whole number for an int key, true or false for a flag,
// the stored text itself for a date, a binary date or a map (checked to read back). Nothing,
// with `error` saying why, when the game keeps no such key or the text is not of its kind.
std::optional<SavedValue> ParseSavedValue(std::string_view key, std::string_view text, std::string& error);

// Writes the value to the store at once.
void StoreSavedValue(const SavedValue& value);

}  // namespace game
