/*
 * Checks the text code that carries a whole save from one place to another. Sample gives entries
 * that are hard to carry, ExportSaveCode turns them into text, and ReadSaveCode gives back either
 * the entries or a fault with a detail. ReplaceSaveStore then puts the entries that were read into
 * the global SaveStore. Same compares the two ends without regard to order.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/store/memory_store.h"
#include "engine/store/save_code.h"
#include "engine/store/save_store.h"

using hl::SaveCodeFault;
using hl::SaveStore;

namespace {

// A save with every kind and the bytes a code must carry exactly.
std::vector<hl::StoreEntry> Sample() {
  // The length of 40 is given because the text holds a NUL: built from the literal alone, the
  // string would stop after 38 bytes and lose the NUL and the final dot. 0.1f has no exact binary
  // form, so a code that rounds it shows up.
  return {
      {"KEY_COIN_AMOUNT", 1210},
      {"KEY_StoryIndex", 3},
      {"IslandLock_2_Price", -7},
      {"speed", 0.1f},
      {"Key_next_date_reward", std::string("2026-12-29 19:48:38")},
      {"odd\tkey %41\n", std::string("line\nbreak\ttab % \xff\xfe bytes, \xe6\xb5\xb7 and NUL\0.", 40)},
      {"empty", std::string()},
  };
}

// With equal sizes and no key twice in a list, finding each entry of `a` in `b` is enough to show
// that both hold the same.
bool Same(const std::vector<hl::StoreEntry>& a, const std::vector<hl::StoreEntry>& b) {
  if (a.size() != b.size()) return false;
  for (const hl::StoreEntry& x : a) {
    bool found = false;
    for (const hl::StoreEntry& y : b) found = found || (x.key == y.key && x.value == y.value);
    if (!found) return false;
  }
  return true;
}

}  // namespace

TEST_CASE("a save code brings back every entry exactly, however it was pasted") {
  const std::string code = hl::ExportSaveCode(Sample());
  CHECK(code.rfind("HLSAVE1-", 0) == 0);
  // Spaces, tabs and newlines can be dropped on reading only because the code itself has none.
  CHECK(code.find_first_of(" \t\n%") == std::string::npos);
  // The order entries come in does not change the code.
  const std::vector<hl::StoreEntry> sample = Sample();
  // Both iterators must come from one vector; two calls of Sample() would give iterators into
  // different ones.
  const std::vector<hl::StoreEntry> reversed(sample.rbegin(), sample.rend());
  CHECK(hl::ExportSaveCode(reversed) == code);

  std::string wrapped = "  ";
  for (std::size_t i = 0; i < code.size(); i += 20) wrapped += code.substr(i, 20) + "\r\n";
  for (const std::string& text : {code, wrapped}) {
    const hl::SaveCodeRead read = hl::ReadSaveCode(text);
    REQUIRE(read.fault == SaveCodeFault::None);
    CHECK(Same(read.entries, Sample()));
  }
}

TEST_CASE("a code that is not a whole save of this game is refused, naming why") {
  const std::string code = hl::ExportSaveCode(Sample());
  std::string changed = code;
  // Position 20 lies past the 8 characters of "HLSAVE1-", and the choice of letter makes sure the
  // character really changes.
  changed[20] = changed[20] == 'A' ? 'B' : 'A';
  // The rows go from text without the prefix, through a prefix with another version number, to
  // codes whose body or check is spoiled. The later version keeps the rest of the code intact, so
  // only its prefix can lead to Newer.
  const struct {
    const char* name;
    std::string text;
    SaveCodeFault fault;
  } cases[] = {
      {"nothing", "", SaveCodeFault::NotASave},
      {"other text", "my save: 1000 coins", SaveCodeFault::NotASave},
      {"a save's JSON", "{\"KEY_COIN_AMOUNT\": 1000}", SaveCodeFault::NotASave},
      {"a later version", "HLSAVE2-" + code.substr(8), SaveCodeFault::Newer},
      {"a mistyped letter", changed, SaveCodeFault::Damaged},
      {"cut short", code.substr(0, code.size() / 2), SaveCodeFault::Damaged},
      {"no check", code.substr(0, code.rfind('-')), SaveCodeFault::Damaged},
      {"a letter no code has", code.substr(0, 12) + "*" + code.substr(13), SaveCodeFault::Damaged},
      {"a check of other entries", code.substr(0, code.size() - 8) + "00000000", SaveCodeFault::Damaged},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    const hl::SaveCodeRead read = hl::ReadSaveCode(c.text);
    CHECK(read.fault == c.fault);
    CHECK_FALSE(read.detail.empty());
    // A refused code gives no entries at all, so a caller cannot import half a save.
    CHECK(read.entries.empty());
  }
}

TEST_CASE("importing replaces the whole store in one write group") {
  SaveStore::UseBackend(std::make_unique<hl::MemoryStoreBackend>());
  SaveStore::SetInt("KEY_COIN_AMOUNT", 5);
  // This key is not in the sample, so it goes away only if the import replaces the store and does
  // not merge into it.
  SaveStore::SetInt("only_here", 1);
  const hl::SaveCodeRead read = hl::ReadSaveCode(hl::ExportSaveCode(Sample()));
  REQUIRE(read.fault == SaveCodeFault::None);
  hl::ReplaceSaveStore(read.entries);
  CHECK_FALSE(SaveStore::HasKey("only_here"));
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 1210);
  CHECK(Same(SaveStore::Entries(), Sample()));
  SaveStore::UseBackend(nullptr);
}
