#pragma once

#include <string>
#include <string_view>

namespace hl {

// The language part of a locale name, lower case: "ja_JP.UTF-8" gives "ja". Names without a
// language ("C", "POSIX", empty or malformed) give "en", as a phone reports English by default.
std::string LanguageFromLocale(std::string_view locale);

// The system language as the environment gives it: LC_ALL, then LC_MESSAGES, then LANG,
// the first that is set and not empty.
std::string LanguageFromEnvironment();

}  // namespace hl
