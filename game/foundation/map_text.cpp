/*
 * Turns a string-to-int map into base64 text and back. Encoding appends the numbers and key bytes
 * to one buffer; decoding walks the same layout with a Reader whose reads fail once the bytes run
 * out, and one failed read refuses the whole text.
 */
#include "game/foundation/map_text.h"

#include <cstdint>

#include "game/foundation/base64.h"

namespace game {
namespace {

// Lowest byte first, whatever the machine's own byte order: 258 is written as 02 01 00 00.
void PutU32(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::uint32_t> U32() {
    // at_ moves only after a check like this one, so it never passes the end and the subtraction
    // cannot wrap below zero.
    if (bytes_.size() - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    // Without the step through unsigned char, a byte from 0x80 up could be sign-extended and set
    // the higher bits.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_++])) << (8 * i);
    return value;
  }

  std::optional<std::string> Bytes(std::uint32_t count) {
    if (bytes_.size() - at_ < count) return std::nullopt;
    std::string result(bytes_.substr(at_, count));
    at_ += count;
    return result;
  }

  bool OnlyZerosLeft() const { return bytes_.find_first_not_of('\0', at_) == std::string_view::npos; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::string EncodeMapText(const std::map<std::string, int>& map) {
  std::string bytes;
  PutU32(bytes, static_cast<std::uint32_t>(map.size()));
  for (const auto& [key, value] : map) {
    PutU32(bytes, static_cast<std::uint32_t>(key.size()));
    bytes += key;
    // A negative value goes through its unsigned form, -1 as FF FF FF FF, and the cast in
    // DecodeMapText turns it back.
    PutU32(bytes, static_cast<std::uint32_t>(value));
  }
  return EncodeBase64(bytes);
}

std::optional<std::map<std::string, int>> DecodeMapText(std::string_view text) {
  const std::optional<std::string> bytes = DecodeBase64(text);
  if (!bytes) return std::nullopt;
  Reader reader(*bytes);
  const std::optional<std::uint32_t> count = reader.U32();
  if (!count) return std::nullopt;
  std::map<std::string, int> map;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::uint32_t> length = reader.U32();
    // Each read depends on the one before, so a missing length or key also leaves `value` empty,
    // and the single check below covers all three.
    std::optional<std::string> key = length ? reader.Bytes(*length) : std::nullopt;
    const std::optional<std::uint32_t> value = key ? reader.U32() : std::nullopt;
    if (!value) return std::nullopt;
    // If a key appears twice in the record, the later value wins.
    map.insert_or_assign(std::move(*key), static_cast<int>(*value));
  }
  if (!reader.OnlyZerosLeft()) return std::nullopt;
  return map;
}

}  // namespace game
