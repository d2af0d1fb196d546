#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The saved text of a string-to-int map: base64 of a little-endian record
//   uint32 entry count, then per entry: uint32 key length, the key's bytes, int32 value.
// Zero bytes after the last entry are ignored.
std::string EncodeMapText(const std::map<std::string, int>& map);
// No value unless the text decodes to such a record.
std::optional<std::map<std::string, int>> DecodeMapText(std::string_view text);

}  // namespace game
