/*
 * Reduces locale names to a bare language code and chooses which environment variable supplies the
 * name.
 */
#include "engine/device/system_language.h"

#include <cstdlib>

namespace hl {

std::string LanguageFromLocale(std::string_view locale) {
  std::string language;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return "en";
    language += c;
  }
  // "C" arrives with one letter and "POSIX" with five, so both end here.
  if (language.size() < 2 || language.size() > 3) return "en";
  return language;
}

std::string LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides: LC_ALL=C gives "en" even when LANG names Japanese.
    if (value && *value) return LanguageFromLocale(value);
  }
  return LanguageFromLocale("");
}

}  // namespace hl
