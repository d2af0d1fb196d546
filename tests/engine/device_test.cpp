/*
 * Checks how the device language is worked out from locale names and environment variables, and
 * how screen size, model and vibration are set. Device keeps its settings for the whole process,
 * so the tests put back what they change. ScopedEnv does the same for environment variables, which
 * makes the results independent of the machine's own locale.
 */
#include <doctest/doctest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/device/device.h"
#include "engine/device/system_language.h"
#include "engine/log/debug.h"

namespace {

// Sets or unsets one environment variable and puts it back afterwards.
class ScopedEnv {
 public:
  // A null value unsets the variable. The name is kept as a pointer, so it must outlive this
  // object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because setenv may make the pointer from getenv invalid.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // No old value means the variable was unset, which is not the same as set to an empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps over a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST_CASE("the language of a locale name") {
  struct Row {
    const char* locale;
    const char* language;
  };
  // The language is the part before "_", "-", "." or "@", in lower case. It counts only as two or
  // three letters: "fil" passes, while "j" and "jpn1" fall back to "en", as do "C" and "POSIX".
  const Row rows[] = {
      {"ja_JP.UTF-8", "ja"}, {"ja_JP", "ja"},   {"ja", "ja"},       {"JA_jp.eucJP", "ja"},
      {"ja-JP", "ja"},       {"ja@latin", "ja"}, {"en_US.UTF-8", "en"}, {"fr_FR", "fr"},
      {"fil_PH", "fil"},     {"C", "en"},        {"POSIX", "en"},     {"C.UTF-8", "en"},
      {"", "en"},            {"j", "en"},        {"jpn1_JP", "en"},   {"/usr/lib/locale", "en"},
  };
  for (const Row& row : rows) {
    const std::string shown = row.locale;
    CAPTURE(shown);
    CHECK(hl::LanguageFromLocale(row.locale) == row.language);
  }
}

TEST_CASE("the system language comes from LC_ALL, then LC_MESSAGES, then LANG") {
  struct Row {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
  };
  // An empty variable is passed over like an unset one, but "C" in LC_ALL is an answer: it gives
  // "en" although the others say Japanese.
  const Row rows[] = {
      {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "ja"},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", "en"},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "ja"},
      {"", "", "ja_JP.UTF-8", "ja"},
      {nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, nullptr, nullptr, "en"},
  };
  // An override left in place would win over the variables set below.
  hl::Device::ClearLanguageOverride();
  for (const Row& row : rows) {
    const std::string shown = row.language;
    CAPTURE(shown);
    ScopedEnv lcAll("LC_ALL", row.lcAll);
    ScopedEnv lcMessages("LC_MESSAGES", row.lcMessages);
    ScopedEnv lang("LANG", row.lang);
    CHECK(hl::LanguageFromEnvironment() == row.language);
    CHECK(hl::Device::Language() == row.language);
  }
}

TEST_CASE("an overridden language wins over the environment until cleared") {
  ScopedEnv lcAll("LC_ALL", "en_US.UTF-8");
  hl::Device::SetLanguage("ja");
  CHECK(hl::Device::Language() == "ja");
  // A full locale name is cut down in the same way as one from the environment.
  hl::Device::SetLanguage("JA_jp.UTF-8");
  CHECK(hl::Device::Language() == "ja");
  hl::Device::ClearLanguageOverride();
  CHECK(hl::Device::Language() == "en");
}

TEST_CASE("the screen is portrait 640 x 1136 until set, and refuses empty sizes") {
  CHECK(hl::Device::ScreenWidth() == 640);
  CHECK(hl::Device::ScreenHeight() == 1136);
  hl::Device::SetScreenSize(1080, 2160);
  CHECK(hl::Device::ScreenWidth() == 1080);
  CHECK(hl::Device::ScreenHeight() == 2160);
  hl::LogCapture capture;
  // One empty side refuses the whole call, so the height of 500 is not taken either.
  hl::Device::SetScreenSize(0, 500);
  CHECK(capture.entries().size() == 1);
  CHECK(hl::Device::ScreenWidth() == 1080);
  CHECK(hl::Device::ScreenHeight() == 2160);
  // Back to the default that the checks at the top expect.
  hl::Device::SetScreenSize(640, 1136);
}

TEST_CASE("the device model can be set") {
  CHECK(hl::Device::Model() == "Desktop");
  hl::Device::SetModel("Phone");
  CHECK(hl::Device::Model() == "Phone");
  hl::Device::SetModel("Desktop");
}

TEST_CASE("vibrating calls the platform's handler, or logs one line without one") {
  hl::LogCapture capture;
  hl::Device::Vibrate();
  CHECK(capture.entries().size() == 1);
  int pulses = 0;
  hl::Device::SetVibrateHandler([&pulses] { ++pulses; });
  hl::Device::Vibrate();
  hl::Device::Vibrate();
  CHECK(pulses == 2);
  CHECK(capture.entries().size() == 1);
  // The handler refers to a local counter, so it has to go before the test ends. Without it the
  // call logs again, which makes two lines in all.
  hl::Device::SetVibrateHandler(nullptr);
  hl::Device::Vibrate();
  CHECK(pulses == 2);
  CHECK(capture.entries().size() == 2);
}
