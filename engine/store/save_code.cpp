/*
 * Turns store entries into one line of text that can be pasted, and back. Writing builds a plain
 * body, takes its CRC and only then encodes it; reading undoes this in reverse, so the check
 * covers the decoded bytes. Reading stops at the first fault and never touches the save store.
 * Replacing the store is a separate last step, meant for entries from a read without a fault.
 */
#include "engine/store/save_code.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/store/save_store.h"
#include "engine/store/store_record.h"

namespace hl {
namespace {

constexpr std::string_view kMagic = "HLSAVE";
constexpr char kVersion = '1';
// Far past any save of this game; a pasted book is refused before it is decoded.
constexpr std::size_t kLongestCode = std::size_t{8} << 20;
// A digit's place is its six-bit value. '-' is digit 62, so it can occur inside the encoded body
// as well as around it.
constexpr const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The table is built once, on the first call. "123456789" gives cbf43926 and empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t chunk = static_cast<unsigned char>(bytes[i]) << 16;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // Without the cast, a byte above 0x7F would spread ones over the byte before it where char is
    // signed.
    if (n > 1) chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (n > 2) chunk |= static_cast<unsigned char>(bytes[i + 2]);
    // n bytes give n + 1 digits and no '=' padding: the single byte 0x41 becomes 16 and 16, "QQ".
    for (std::size_t k = 0; k <= n; ++k) out += kDigits[(chunk >> (18 - 6 * k)) & 63];
  }
  return out;
}

bool FromBase64(std::string_view text, std::string& bytes) {
  // One digit left over holds six bits, too few for a byte.
  if (text.size() % 4 == 1) return false;
  bytes.clear();
  std::uint32_t chunk = 0;
  int bits = 0;
  for (const char c : text) {
    // The length of 64 keeps the terminating null from matching as a digit.
    const char* at = std::char_traits<char>::find(kDigits, 64, c);
    if (!at) return false;
    // Only the low `bits` bits are still waiting; older ones shift out of the top unread.
    chunk = (chunk << 6) | static_cast<std::uint32_t>(at - kDigits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((chunk >> bits) & 0xFF);
    }
  }
  // What is left over must be the zero padding bits an encoder writes.
  return (chunk & ((1u << bits) - 1)) == 0;
}

// The entries stay empty, so those gathered before a bad line are dropped with it.
SaveCodeRead Fault(SaveCodeFault fault, std::string detail) {
  SaveCodeRead read;
  read.fault = fault;
  read.detail = std::move(detail);
  return read;
}

}  // namespace

std::string ExportSaveCode(const std::vector<StoreEntry>& entries) {
  std::map<std::string, const StoreValue*> ordered;
  // The map points into `entries`; of two entries with one key, the later wins.
  for (const StoreEntry& entry : entries) ordered[entry.key] = &entry.value;
  std::string body;
  for (const auto& [key, value] : ordered) body += EscapeStoreText(key) + "\t" + StoreRecord(*value) + "\n";
  char check[9];
  // Leading zeros are kept because reading demands eight digits. An empty store gives
  // "HLSAVE1--00000000", which reads back as no entries.
  std::snprintf(check, sizeof check, "%08x", static_cast<unsigned>(Crc32(body)));
  return std::string(kMagic) + kVersion + "-" + Base64(body) + "-" + check;
}

SaveCodeRead ReadSaveCode(std::string_view text) {
  if (text.size() > kLongestCode) return Fault(SaveCodeFault::NotASave, "the text is far longer than any save");
  std::string code;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') code += c;
  }
  // The length test makes sure the version and the dash after it can be indexed below.
  if (code.compare(0, kMagic.size(), kMagic) != 0 || code.size() < kMagic.size() + 2) {
    return Fault(SaveCodeFault::NotASave, "the text does not start as a save code");
  }
  const char version = code[kMagic.size()];
  // Only digits above the current version count as newer; a letter or '0' is no save code.
  if (version > kVersion && version <= '9') {
    return Fault(SaveCodeFault::Newer, std::string("the code is of save version ") + version);
  }
  if (version != kVersion || code[kMagic.size() + 1] != '-') {
    return Fault(SaveCodeFault::NotASave, "the text does not start as a save code");
  }
  const std::string_view rest = std::string_view(code).substr(kMagic.size() + 2);
  // The last dash is the separator, since earlier ones may be digits of the body.
  const std::size_t dash = rest.rfind('-');
  if (dash == std::string_view::npos || rest.size() - dash - 1 != 8) {
    return Fault(SaveCodeFault::Damaged, "the code's check is missing");
  }
  std::string body;
  if (!FromBase64(rest.substr(0, dash), body)) return Fault(SaveCodeFault::Damaged, "the code holds letters no save code has");
  char check[9];
  std::snprintf(check, sizeof check, "%08x", static_cast<unsigned>(Crc32(body)));
  if (rest.substr(dash + 1) != check) return Fault(SaveCodeFault::Damaged, "the code's check does not match");

  SaveCodeRead read;
  std::set<std::string> seen;
  std::string_view lines = body;
  int line = 0;
  while (!lines.empty()) {
    ++line;
    const std::size_t end = lines.find('\n');
    // The search runs past this line, so a tab beyond `end` means the line has none.
    const std::size_t tab = lines.find('\t');
    const std::string where = "entry " + std::to_string(line);
    if (end == std::string_view::npos || tab == std::string_view::npos || tab > end) {
      return Fault(SaveCodeFault::Damaged, where + " is not a key and a value");
    }
    std::optional<std::string> key = UnescapeStoreText(lines.substr(0, tab));
    // For "coins", a tab and "i:250", tab is 5 and end is 11, which leaves 5 characters of record.
    std::optional<StoreValue> value = ParseStoreRecord(std::string(lines.substr(tab + 1, end - tab - 1)));
    lines.remove_prefix(end + 1);
    // The store refuses longer keys and texts one by one, which would lose them after
    // ReplaceSaveStore has deleted the old save; here they fail the whole code first.
    if (!key || key->empty() || key->size() > SaveStore::kMaxTextBytes) return Fault(SaveCodeFault::Damaged, where + " has no key the store keeps");
    if (!value) return Fault(SaveCodeFault::Damaged, where + " (" + *key + ") has no value the store keeps");
    if (const std::string* s = std::get_if<std::string>(&*value); s && s->size() > SaveStore::kMaxTextBytes) {
      return Fault(SaveCodeFault::Damaged, where + " (" + *key + ") is longer than the store keeps");
    }
    // The set takes a copy, because the key is moved away below.
    if (!seen.insert(*key).second) return Fault(SaveCodeFault::Damaged, where + " (" + *key + ") comes twice");
    read.entries.push_back({std::move(*key), std::move(*value)});
  }
  return read;
}

void ReplaceSaveStore(const std::vector<StoreEntry>& entries) {
  {
    // The deletion and the writes reach the backend together, so a killed process cannot keep a
    // half-replaced save. The inner block ends the group before Save, which would otherwise flush
    // without them.
    SaveStore::WriteGroup group;
    SaveStore::DeleteAll();
    for (const StoreEntry& entry : entries) {
      if (const int* i = std::get_if<int>(&entry.value)) {
        SaveStore::SetInt(entry.key, *i);
      } else if (const float* f = std::get_if<float>(&entry.value)) {
        SaveStore::SetFloat(entry.key, *f);
      } else {
        SaveStore::SetString(entry.key, std::get<std::string>(entry.value));
      }
    }
  }
  SaveStore::Save();
}

}  // namespace hl
