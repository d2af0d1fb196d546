/*
 * Saves and loads typed values through the save store. Numbers and strings pass straight through,
 * while flags, dates and maps are turned into text first. The loads of those three check that the
 * key exists, so a missing key is told apart from a stored text; dates and maps that cannot be
 * read are logged and replaced by the fallback.
 */
#include "game/foundation/prefs_utility.h"

#include <optional>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/foundation/date_text.h"
#include "game/foundation/map_text.h"

namespace game {
namespace {

using hl::SaveStore;

void LogUnreadable(std::string_view key, const std::string& text, const char* what) {
  hl::Debug::LogWarning("PrefsUtility: \"" + std::string(key) + "\" holds no " + what + " (\"" + text +
                        "\"); using the default");
}

}  // namespace

void PrefsUtility::Save(std::string_view key, int value) { SaveStore::SetInt(key, value); }
void PrefsUtility::Save(std::string_view key, float value) { SaveStore::SetFloat(key, value); }
void PrefsUtility::Save(std::string_view key, std::string_view value) { SaveStore::SetString(key, value); }
// This overload has to exist: without it a string literal would choose the bool overload, because
// pointer to bool is a built-in conversion and ranks above the one to string_view.
void PrefsUtility::Save(std::string_view key, const char* value) { SaveStore::SetString(key, value); }
// For a key "Seen", true is stored as the text "Seen" and false as an empty text.
void PrefsUtility::Save(std::string_view key, bool value) { SaveStore::SetString(key, value ? key : ""); }
void PrefsUtility::Save(std::string_view key, const DateTime& value) { SaveStore::SetString(key, DateText(value)); }

int PrefsUtility::Load(std::string_view key, int defaultValue) { return SaveStore::GetInt(key, defaultValue); }

float PrefsUtility::Load(std::string_view key, float defaultValue) { return SaveStore::GetFloat(key, defaultValue); }

std::string PrefsUtility::Load(std::string_view key, std::string_view defaultValue) {
  return SaveStore::GetString(key, defaultValue);
}

std::string PrefsUtility::Load(std::string_view key, const char* defaultValue) {
  return SaveStore::GetString(key, defaultValue);
}

bool PrefsUtility::Load(std::string_view key, bool defaultValue) {
  // An empty text means false, so a missing key has to be caught first or its default would be
  // lost.
  if (!SaveStore::HasKey(key)) return defaultValue;
  // Whatever text is not empty counts as true; it is not compared with the key.
  return !SaveStore::GetString(key).empty();
}

DateTime PrefsUtility::Load(std::string_view key, const DateTime& defaultValue) {
  if (!SaveStore::HasKey(key)) return defaultValue;
  const std::string text = SaveStore::GetString(key);
  if (const std::optional<DateTime> time = ParseDateText(text)) return *time;
  LogUnreadable(key, text, "date text");
  return defaultValue;
}

// Replaces the whole stored map. To change one entry, load the map, edit it and save it again.
void PrefsUtility::SaveDict(std::string_view key, const std::map<std::string, int>& dictionary) {
  SaveStore::SetString(key, EncodeMapText(dictionary));
}

std::map<std::string, int> PrefsUtility::LoadDict(std::string_view key) {
  if (!SaveStore::HasKey(key)) return {};
  const std::string text = SaveStore::GetString(key);
  // Moving out of the optional hands the decoded map over without copying its entries.
  if (std::optional<std::map<std::string, int>> map = DecodeMapText(text)) return std::move(*map);
  LogUnreadable(key, text, "map text");
  return {};
}

}  // namespace game
