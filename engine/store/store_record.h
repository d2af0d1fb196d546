#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/store/store_value.h"

namespace hl {

// The save store's values as text, as the browser's storage keeps them and as a save carried
// between devices holds them.

// Any bytes as text that survives a browser's strings and a line of text: '%', tab, line
// breaks, NUL and bytes that are not well-formed UTF-8 become "%XX"; the rest stays readable.
std::string EscapeStoreText(std::string_view bytes);
// Only text that EscapeStoreText writes: anything else was not written by the game.
std::optional<std::string> UnescapeStoreText(std::string_view text);

// A value as its kind's letter, a colon, then the value: "i:250", "f:0.5", "s:text".
std::string StoreRecord(const StoreValue& value);
std::optional<StoreValue> ParseStoreRecord(const std::string& record);

}  // namespace hl
