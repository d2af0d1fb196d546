/*
 * Checks a text typed for a store key and writes the accepted value in the form the game reads
 * back. ParseSavedValue finds the key's kind, tests the text against it and returns a SavedValue
 * without touching the store; StoreSavedValue then does the writing. A refusal returns nothing and
 * fills `error`, which is left alone on success.
 */
#include "game/foundation/saved_value.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/store/save_store.h"
#include "game/foundation/date_text.h"
#include "game/foundation/map_text.h"

namespace game {
namespace {

std::optional<int> ParseInt(const std::string& text) {
  // strtoll would skip leading spaces and accept a plus sign, so the first character is checked
  // beforehand. A lone "-" passes here but is refused below, since nothing is consumed and `end`
  // still points at it.
  if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // errno catches numbers too large for long long, and the limits catch the rest: 2147483647 is
  // accepted, 2147483648 is not. Trailing characters, as in "12a", are refused too.
  if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<SavedValue> ParseSavedValue(std::string_view key, std::string_view text, std::string& error) {
  const std::optional<SavedKind> kind = SavedKindOf(key);
  if (!kind) {
    error = "the game keeps no key \"" + std::string(key) + "\"";
    return std::nullopt;
  }
  // `stored` starts as the given text. Int and flag kinds replace it below, while dates and maps
  // are only checked and keep the text exactly as given.
  SavedValue value{std::string(key), *kind, std::string(text)};
  const std::string given(text);
  // Sets the error and returns the empty result, so each case can refuse in one statement.
  const auto refuse = [&](const char* expected) -> std::optional<SavedValue> {
    error = "\"" + given + "\" is not a value for " + value.key + ": expected " + expected;
    return std::nullopt;
  };
  switch (*kind) {
    case SavedKind::Int: {
      const std::optional<int> number = ParseInt(given);
      if (!number) return refuse("a whole number that fits 32 bits");
      value.stored = *number;
      break;
    }
    case SavedKind::BoolText:
      if (given != "true" && given != "false") return refuse("true or false");
      // A flag keeps its own key as the text for true and the empty text for false.
      value.stored = given == "true" ? value.key : std::string();
      break;
    case SavedKind::DateText:
      if (!ParseDateText(given)) return refuse("a date as stored: the decimal digits of its binary form");
      break;
    case SavedKind::BinaryDateText:
      if (!ParseBinaryDateText(given)) return refuse("a date as stored: 1 to 64 binary digits");
      break;
    case SavedKind::MapText:
      if (!DecodeMapText(given)) return refuse("a map as stored: its base64 text");
      break;
  }
  return value;
}

void StoreSavedValue(const SavedValue& value) {
  // The type held by the variant picks the store call, not `kind`, so a SavedValue built by hand
  // must hold an int for an int key.
  if (const int* number = std::get_if<int>(&value.stored)) {
    hl::SaveStore::SetInt(value.key, *number);
  } else {
    hl::SaveStore::SetString(value.key, std::get<std::string>(value.stored));
  }
}

}  // namespace game
