/*
 * Checks the base64 codec and the map text built on it, where a string-to-int map is packed into
 * bytes and those bytes become base64. Round trips prove that both directions agree, while bad
 * input must give an empty optional. The map cases decode a text to raw bytes, alter them and
 * encode them again.
 */
#include <doctest/doctest.h>

#include <map>
#include <string>

#include "game/foundation/base64.h"
#include "game/foundation/map_text.h"

namespace {

std::string Bytes(const std::string& text) { return game::DecodeBase64(text).value_or("<not base64>"); }

}  // namespace

TEST_CASE("base64 round trips every length and refuses foreign text") {
  // Lengths 0 to 6 meet each remainder of three, which decides the padding. The last sample needs
  // its explicit length, since a plain literal would end at its leading zero byte.
  const std::string samples[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar", std::string("\0\xFF\x10", 3)};
  for (const std::string& sample : samples) {
    CHECK(game::DecodeBase64(game::EncodeBase64(sample)) == sample);
  }
  CHECK(game::EncodeBase64("foobar") == "Zm9vYmFy");
  CHECK(game::EncodeBase64("fo") == "Zm8=");
  const char* bad[] = {"Zm9", "Zm9v!mFy", "Z===", "Zm=v", "Zm9v\n"};
  for (const char* text : bad) {
    const std::string shown = text;
    CAPTURE(shown);
    CHECK_FALSE(game::DecodeBase64(text).has_value());
  }
}

TEST_CASE("a map text round trips its entries") {
  const std::map<std::string, int> maps[] = {
      {},
      {{"1", 0}},
      {{"1", 1500}, {"2", -7}, {"\xE6\x97\xA5", 2147483647}, {"", -2147483647 - 1}},
  };
  for (const auto& map : maps) {
    CHECK(game::DecodeMapText(game::EncodeMapText(map)) == map);
  }
}

TEST_CASE("zero bytes after the last entry are ignored, anything else is refused") {
  const std::map<std::string, int> map{{"1", 42}};
  const std::string bytes = Bytes(game::EncodeMapText(map));
  CHECK(game::DecodeMapText(game::EncodeBase64(bytes + std::string(100, '\0'))) == map);
  // Four zero bytes are an entry count of zero, so the other 60 are only tail.
  CHECK(game::DecodeMapText(game::EncodeBase64(std::string(4, '\0') + std::string(60, '\0'))) ==
        std::map<std::string, int>{});
  CHECK_FALSE(game::DecodeMapText(game::EncodeBase64(bytes + "x")).has_value());
  CHECK_FALSE(game::DecodeMapText(game::EncodeBase64(bytes.substr(0, bytes.size() - 1))).has_value());
  CHECK_FALSE(game::DecodeMapText(game::EncodeBase64("\x05\x00\x00")).has_value());
  CHECK_FALSE(game::DecodeMapText("not base64!").has_value());
}

// The four bytes are the whole input, so decoding must fail for lack of entries whatever the count
// claims.
TEST_CASE("a huge entry count with no entries behind it is refused") {
  CHECK_FALSE(game::DecodeMapText(game::EncodeBase64(std::string("\xFF\xFF\xFF\xFF", 4))).has_value());
}
