#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Standard base64 with "=" padding.
std::string EncodeBase64(std::string_view bytes);
// No value unless the text is padded standard base64 with nothing else in it.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace game
