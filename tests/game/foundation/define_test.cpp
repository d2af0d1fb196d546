/*
 * Checks the game's small shared helpers: coin texts, the tall-screen and language questions,
 * colour parsing, clip names and layer masks. Tables of inputs sit on the edges where the answer
 * changes. The screen and language answers come from device settings, so each check sets its own
 * value first.
 */
#include <doctest/doctest.h>

#include <set>
#include <string>

#include "engine/device/device.h"
#include "engine/log/debug.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/define.h"
#include "game/foundation/layer_no.h"

using game::Define;

TEST_CASE("coin amounts read as compact texts") {
  struct Row {
    int value;
    int roundValue;
    const char* text;
  };
  // The second number is the count of decimals, yet 0 still gives one, as in 1.2m. Whole multiples
  // drop their decimals, so 2000 is 2k. The unit is chosen before rounding, which is why 999999
  // reads 1000.0k and not 1m. The negative amounts stay plain.
  const Row rows[] = {
      {0, 1, "0"},          {-5, 1, "-5"},           {-5000, 2, "-5000"},   {999, 1, "999"},
      {1000, 1, "1k"},      {1500, 1, "1.5k"},       {1500, 2, "1.50k"},    {2000, 2, "2k"},
      {12345, 1, "12.3k"},  {1234, 2, "1.23k"},      {999999, 1, "1000.0k"}, {999999, 2, "1000.00k"},
      {1000000, 1, "1m"},   {2000000, 1, "2m"},      {2500000, 1, "2.5m"},  {2500000, 2, "2.50m"},
      {1234567, 0, "1.2m"}, {2147483647, 2, "2147.48m"},
  };
  for (const Row& row : rows) {
    CAPTURE(row.value);
    CAPTURE(row.roundValue);
    CHECK(Define::ConvertCoinView(row.value, row.roundValue) == row.text);
  }
}

TEST_CASE("a screen is tall only when its height is more than twice its width") {
  // Exactly twice the width is not tall; one more pixel is.
  hl::Device::SetScreenSize(1080, 2160);
  CHECK_FALSE(Define::IsIphoneX());
  hl::Device::SetScreenSize(1080, 2161);
  CHECK(Define::IsIphoneX());
  hl::Device::SetScreenSize(1125, 2436);
  CHECK(Define::IsIphoneX());
  hl::Device::SetScreenSize(640, 1136);
  CHECK_FALSE(Define::IsIphoneX());
}

TEST_CASE("the game speaks Japanese exactly when the device language is Japanese") {
  hl::Device::SetLanguage("ja_JP.UTF-8");
  CHECK(Define::IsJapanese());
  hl::Device::SetLanguage("en_US.UTF-8");
  CHECK_FALSE(Define::IsJapanese());
  // Shares only its first letter with "ja", so a match on that letter alone would fail here.
  hl::Device::SetLanguage("jv");
  CHECK_FALSE(Define::IsJapanese());
  // The override outlives the test case, so it is dropped for the tests that follow.
  hl::Device::ClearLanguageOverride();
}

TEST_CASE("colour texts give their colour") {
  struct Row {
    const char* text;
    hl::Color color;
  };
  // The prefixes "#", "0x" and both together are skipped. Each pair of digits is divided by 255,
  // so 80 becomes 128/255, and a missing alpha means opaque.
  const Row rows[] = {
      {"#FF8000", {1.f, 128 / 255.f, 0.f, 1.f}},
      {"0x00FF0080", {0.f, 1.f, 0.f, 128 / 255.f}},
      {"#0x336699", {0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1.f}},
      {"ff00ff", {1.f, 0.f, 1.f, 1.f}},
      // Alpha is read only when exactly eight digits remain.
      {"#1122334", {0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 1.f}},
      {"#112233445566", {0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 1.f}},
  };
  for (const Row& row : rows) {
    const std::string shown = row.text;
    CAPTURE(shown);
    const std::optional<hl::Color> color = Define::HexToColor(row.text);
    REQUIRE(color.has_value());
    CHECK(*color == row.color);
  }
}

TEST_CASE("a text that holds no colour gives none, with one log line") {
  // An upper-case 0X is no prefix. The last text has eight digits' worth after the #, so its final
  // pair is read as alpha and the G spoils it.
  const char* texts[] = {"", "#FFF", "#GG0000", "0X112233", "#11 22 33", "#1122334G"};
  for (const char* text : texts) {
    const std::string shown = text;
    CAPTURE(shown);
    // A new capture for each text keeps the count to that text's own line.
    hl::LogCapture capture;
    CHECK_FALSE(Define::HexToColor(text).has_value());
    CHECK(capture.entries().size() == 1);
  }
}

TEST_CASE("the button sounds are clips the game ships, and every clip name is distinct") {
  const std::set<std::string_view> names(game::AudioName::ALL.begin(), game::AudioName::ALL.end());
  // A set drops duplicates, so equal sizes mean no name occurs twice.
  CHECK(names.size() == game::AudioName::ALL.size());
  CHECK(names.size() == 77);
  CHECK(names.count(Define::SE_BUTTON) == 1);
  CHECK(names.count(Define::SE_POPUP) == 1);
}

TEST_CASE("each layer's mask bit is one shifted by its number") {
  // The layers are numbers 0, 4 and 13: 1 shifted by 13 is 8192.
  CHECK(game::LayerMaskNo::DEFAULT == 1);
  CHECK(game::LayerMaskNo::WATER == 16);
  CHECK(game::LayerMaskNo::UI_3_D == 8192);
}
