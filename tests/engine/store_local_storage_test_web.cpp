/*
 * Tests the save store that keeps its entries in the browser's localStorage, using a fake one that
 * EM_JS functions install on the JavaScript global object. A case calls Fresh for an empty shim,
 * seeds items where it needs them, then opens the store on them with Reload or
 * hl::InstallBrowserStore. Values go in through SaveStore and are read back through it after
 * another Reload, or straight from the shim with Item and Holds. The shim and the store backend
 * are both global, so Fresh has to come before the store is opened, and StoreReset drops the
 * backend when the case ends.
 */
#include <doctest/doctest.h>
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/store/indexed_db_store.h"
#include "engine/store/local_storage_store.h"
#include "engine/store/save_store.h"
#include "tests/engine/store_cases.h"

namespace {

using hl::SaveStore;

// Node has no localStorage: the tests give it one that holds items as a browser does, counts
// its size as a browser counts it (characters of keys and values) against a quota, and can be
// taken away, refused, or stop answering as a closed page would.
enum class Storage { Working = 0, Missing = 1, Refused = 2 };

// Each call builds a new shim with an empty map, so nothing carries over from the case before. The
// properties are defined as configurable because the next call defines them again, which would
// throw otherwise. The navigator is replaced by an empty object, so there is no storage manager to
// ask until shim_offer_persist adds one.
EM_JS(void, shim_install, (int mode, double quota), {
  var items = new Map();
  var size = function() {
    var n = 0;
    items.forEach(function(value, key) { n += key.length + value.length; });
    return n;
  };
  var shim = {
    quota: quota,
    killAfter: -1,
    persistAsked: 0,
    // A page that is gone changes nothing more.
    change: function() {
      // With killAfter at 2, two changes pass and count it down to 0, and the third throws. A
      // negative value is neither tested nor counted down, so it means no limit.
      if (this.killAfter === 0) throw new Error("the page has closed");
      if (this.killAfter > 0) --this.killAfter;
    },
    get length() { return items.size; },
    key: function(i) {
      var keys = Array.from(items.keys());
      return i < keys.length ? keys[i] : null;
    },
    getItem: function(key) {
      // Keys and values are turned into strings as real storage does, and a missing key gives
      // null, which differs from a stored empty string.
      key = String(key);
      return items.has(key) ? items.get(key) : null;
    },
    setItem: function(key, value) {
      // The kill switch comes before the quota, so a write refused for lack of room still uses up
      // one of the counted changes.
      this.change();
      key = String(key);
      value = String(value);
      // An item being replaced gives its own room back first: changing "i:95" to "i:100" under the
      // same key needs one more character, not the whole item again.
      var old = items.has(key) ? key.length + items.get(key).length : 0;
      if (size() - old + key.length + value.length > this.quota) {
        throw new DOMException("the quota is used up", "QuotaExceededError");
      }
      items.set(key, value);
    },
    removeItem: function(key) {
      this.change();
      items.delete(String(key));
    },
  };
  globalThis.hlTestStorage = shim;
  var property = {configurable: true};
  if (mode === 0) property.value = shim;
  if (mode === 1) property.value = null;
  if (mode === 2) {
    // Reading the localStorage property throws here, before any method is called on it, so the
    // store must guard the property access as well as the calls.
    property.get = function() { throw new DOMException("the page may not use storage", "SecurityError"); };
  }
  Object.defineProperty(globalThis, "localStorage", property);
  Object.defineProperty(globalThis, "navigator", {configurable: true, value: {}});
});

// Items go in past the quota and the kill switch: they stand for what another page left.
EM_JS(void, shim_seed, (const char* key, const char* value), {
  var storage = globalThis.hlTestStorage;
  var kill = storage.killAfter, quota = storage.quota;
  storage.killAfter = -1;
  storage.quota = Infinity;
  storage.setItem(UTF8ToString(key), UTF8ToString(value));
  storage.killAfter = kill;
  storage.quota = quota;
});

EM_JS(void, shim_remove, (const char* key), { globalThis.hlTestStorage.removeItem(UTF8ToString(key)); });
EM_JS(void, shim_set_quota, (double quota), { globalThis.hlTestStorage.quota = quota; });
// After `changes` more changes the page is gone; -1 brings it back.
EM_JS(void, shim_kill_after, (int changes), { globalThis.hlTestStorage.killAfter = changes; });

// Returns -1 for a missing item, otherwise the UTF-8 size with the closing NUL, so a stored empty
// string gives 1. Called with a null `out` it only measures, which lets Item size its buffer
// before the second call copies the text.
EM_JS(int, shim_read, (const char* key, char* out, int size), {
  var value = globalThis.hlTestStorage.getItem(UTF8ToString(key));
  if (value === null) return -1;
  if (out) stringToUTF8(value, out, size);
  return lengthBytesUTF8(value) + 1;
});

EM_JS(void, shim_offer_persist, (), {
  globalThis.navigator.storage = {
    persist: function() {
      // The count lives on the shim, so Fresh sets it back to 0.
      ++globalThis.hlTestStorage.persistAsked;
      return Promise.resolve(true);
    }
  };
});
EM_JS(int, shim_persist_asked, (), { return globalThis.hlTestStorage.persistAsked; });

// The default quota of 1e9 characters is far beyond what these cases write, so only the cases that
// set a quota meet a full storage.
void Fresh(Storage storage = Storage::Working, double quota = 1e9) {
  shim_install(static_cast<int>(storage), quota);
}

bool Holds(const std::string& key) { return shim_read(key.c_str(), nullptr, 0) > 0; }

// The buffer has room for the NUL that stringToUTF8 writes, and pop_back takes it off again. A
// missing item comes back as "(none)", so a failed check shows the difference from an empty one.
std::string Item(const std::string& key) {
  const int size = shim_read(key.c_str(), nullptr, 0);
  if (size <= 0) return "(none)";
  std::string text(static_cast<std::size_t>(size), '\0');
  shim_read(key.c_str(), text.data(), size);
  text.pop_back();
  return text;
}

// A page opening the store, as the game does at start; the previous page's memory is gone.
void Reload() { SaveStore::UseBackend(hl::OpenLocalStorageStore()); }

// Declared first in a case, so it is destroyed last, after any log capture of that case.
struct StoreReset {
  ~StoreReset() { SaveStore::UseBackend(nullptr); }
};

}  // namespace

// The shared cases run their check twice: once on the store that took the writes, and once after a
// reload, when the values can only come from the items in storage. Opening an empty storage must
// log nothing.
TEST_CASE("the browser store behaves as the save store must, and keeps it all after a reload") {
  for (const store_cases::StoreCase& c : store_cases::Cases()) {
    SUBCASE(c.name) {
      StoreReset reset;
      Fresh();
      hl::LogCapture capture;
      Reload();
      CHECK(capture.entries().empty());
      CHECK(SaveStore::IsPersistent());
      c.write();
      c.check();
      Reload();
      c.check();
    }
  }
}

TEST_CASE("entries are items under the game's prefix marked with their kind, and other items are left alone") {
  StoreReset reset;
  Fresh();
  shim_seed("other-site:setting", "on");
  Reload();
  SaveStore::SetInt("KEY_COIN_AMOUNT", 95);
  SaveStore::SetFloat("BGM_VOLUME", 0.5f);
  SaveStore::SetString("KEY_NAME", "\xE6\x97\xA5 50%\n");
  // Items are compared as raw text because this is the stored format: a kind letter, a colon, then
  // the value. In a string, valid UTF-8 stays as it is, while "%" becomes "%25" and a newline
  // "%0A".
  CHECK(Item("harborlight:KEY_COIN_AMOUNT") == "i:95");
  CHECK(Item("harborlight:BGM_VOLUME") == "f:0.5");
  CHECK(Item("harborlight:KEY_NAME") == "s:\xE6\x97\xA5 50%25%0A");
  // None of these bytes is valid UTF-8: FF never occurs in it, and ED A0 80 would encode a
  // surrogate. They are escaped one by one, since a JavaScript string could not carry them back
  // unchanged.
  SaveStore::SetString("bytes", std::string("\xFF\xED\xA0\x80", 4));
  CHECK(Item("harborlight:bytes") == "s:%FF%ED%A0%80");
  Reload();
  CHECK(SaveStore::GetString("bytes") == std::string("\xFF\xED\xA0\x80", 4));
  SaveStore::DeleteAll();
  CHECK_FALSE(Holds("harborlight:KEY_COIN_AMOUNT"));
  CHECK(Item("other-site:setting") == "on");
  Reload();
  CHECK(SaveStore::Entries().empty());
}

TEST_CASE("items the game did not write read as defaults, with one log line, and the key can be written again") {
  struct Seed {
    const char* key;
    const char* value;
  };
  // Each row breaks one rule of the format. 2147483648 is one more than the largest 32-bit int,
  // and 1e39 is beyond the largest float, about 3.4e38. "%41" is a well-formed escape for "A", a
  // letter that needs none, so it is refused both in a value and in a key.
  const std::vector<Seed> unreadable = {
      {"harborlight:plain", "95"},
      {"harborlight:no kind", ""},
      {"harborlight:unknown kind", "b:1"},
      {"harborlight:int empty", "i:"},
      {"harborlight:int trailing", "i:12x"},
      {"harborlight:int spaced", "i: 12"},
      {"harborlight:int too big", "i:2147483648"},
      {"harborlight:int as float", "i:1.5"},
      {"harborlight:float nan", "f:nan"},
      {"harborlight:float infinite", "f:inf"},
      {"harborlight:float too big", "f:1e39"},
      {"harborlight:float text", "f:fast"},
      {"harborlight:string bad escape", "s:50%zz"},
      {"harborlight:string cut escape", "s:50%4"},
      {"harborlight:string loose escape", "s:%41"},
      {"harborlight:bad key %zz", "i:1"},
      {"harborlight:%41", "i:1"},
      {"harborlight:json", "{\"coins\":95}"},
  };
  StoreReset reset;
  Fresh();
  for (const Seed& seed : unreadable) shim_seed(seed.key, seed.value);
  // Three items that must not be counted as skipped: a good entry, one whose key is the empty
  // string after the prefix, and one without the prefix. The first two make up the 2 entries
  // expected below.
  shim_seed("harborlight:KEY_COIN_AMOUNT", "i:95");
  shim_seed("harborlight:", "s:");
  shim_seed("unprefixed", "anything");
  hl::LogCapture capture;
  Reload();
  REQUIRE(capture.entries().size() == 1);
  CHECK(capture.entries()[0].level == hl::LogLevel::Warning);
  CHECK(capture.Contains("skipped " + std::to_string(unreadable.size()) + " items"));
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 95);
  CHECK(SaveStore::HasKey(""));
  CHECK(SaveStore::Entries().size() == 2);
  CHECK(SaveStore::GetInt("plain", -1) == -1);
  CHECK(SaveStore::GetFloat("float nan", 2.f) == 2.f);
  CHECK(SaveStore::GetString("string bad escape", "d") == "d");
  CHECK(SaveStore::IsPersistent());
  // A skipped item must not block its key: the new write replaces the unreadable "95" and is there
  // after the reload.
  SaveStore::SetInt("plain", 7);
  Reload();
  CHECK(SaveStore::GetInt("plain") == 7);
}

TEST_CASE("a write group lands whole or not at all, wherever the page closes") {
  // Before the group: coins 100 and a price of 5 with a flag; the group pays and clears the flag.
  const auto before = [] {
    SaveStore::SetInt("KEY_COIN_AMOUNT", 100);
    SaveStore::SetInt("IslandLock_2_Price", 5);
    SaveStore::SetInt("flag", 1);
  };
  const auto group = [](bool clearAll) {
    // The group object lives to the end of the lambda, so the changes below it belong together,
    // the clearing included.
    SaveStore::WriteGroup writes;
    if (clearAll) SaveStore::DeleteAll();
    SaveStore::SetInt("KEY_COIN_AMOUNT", 95);
    SaveStore::SetInt("IslandLock_2_Price", 0);
    SaveStore::DeleteKey("flag");
  };
  const auto paid = [] {
    // The default of -1 tells a price stored as 0 from a missing one. The entry count catches
    // leftovers that the named keys would not show.
    return SaveStore::GetInt("KEY_COIN_AMOUNT") == 95 && SaveStore::GetInt("IslandLock_2_Price", -1) == 0 &&
           !SaveStore::HasKey("flag") && SaveStore::Entries().size() == 2;
  };
  const auto unpaid = [] {
    return SaveStore::GetInt("KEY_COIN_AMOUNT") == 100 && SaveStore::GetInt("IslandLock_2_Price") == 5 &&
           SaveStore::GetInt("flag") == 1 && SaveStore::Entries().size() == 3;
  };
  for (const bool clearAll : {false, true}) {
    // The journal, the three items cleared when it clears all, the three it names, its removal.
    const int changes = 1 + (clearAll ? 3 : 0) + 3 + 1;
    // The last pass allows as many changes as the group makes, so it also covers a group that
    // finishes undisturbed: 5 changes without the clearing, 8 with it.
    for (int closeAfter = 0; closeAfter <= changes; ++closeAfter) {
      CAPTURE(clearAll);
      CAPTURE(closeAfter);
      StoreReset reset;
      Fresh();
      Reload();
      before();
      shim_kill_after(closeAfter);
      {
        // Log lines from writing to a closed page are caught here and left out of the count, which
        // covers the reload only.
        hl::LogCapture quiet;
        group(clearAll);
      }
      // The running game sees its own changes even when the page could store none of them.
      CHECK(paid());
      // Storage must accept changes again before the reload, which has to write the rest of the
      // group and remove the journal.
      shim_kill_after(-1);
      hl::LogCapture capture;
      Reload();
      // Once the journal is stored the group counts, and the reload finishes it.
      if (closeAfter == 0) {
        CHECK(unpaid());
      } else {
        CHECK(paid());
        CHECK_FALSE(Holds("harborlight:%journal"));
      }
      CHECK(capture.entries().empty());
      // A second reload shows that the state was really stored, and not only rebuilt in memory
      // from the journal.
      Reload();
      CHECK((closeAfter == 0 ? unpaid() : paid()));
    }
  }
}

TEST_CASE("a journal that cannot be read is dropped with one log line, and the entries stand") {
  StoreReset reset;
  Fresh();
  shim_seed("harborlight:KEY_COIN_AMOUNT", "i:100");
  // The second text lacks its final newline, so it counts as cut short and its 95 must not replace
  // the 100. The fourth is a whole line, but its value has a kind letter the store does not know.
  for (const char* journal : {"P", "PKEY_COIN_AMOUNT\ti:95", "Xjunk\n", "PKEY_COIN_AMOUNT\tq:95\n", "EKEY\nA\n"}) {
    CAPTURE(journal);
    shim_seed("harborlight:%journal", journal);
    hl::LogCapture capture;
    Reload();
    CHECK(capture.entries().size() == 1);
    CHECK(capture.Contains("cannot be read"));
    CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 100);
    CHECK_FALSE(Holds("harborlight:%journal"));
  }
}

TEST_CASE("a full storage keeps every change waiting in memory, with one log line, until it takes them") {
  StoreReset reset;
  Fresh(Storage::Working, 2000);
  Reload();
  SaveStore::SetInt("KEY_COIN_AMOUNT", 10);
  // Another page of the same site takes nearly all the room.
  shim_seed("other", std::string(1900, 'x').c_str());
  // About 60 of the 2000 characters are left: 31 for the coin item and 1905 for the other page's.
  // The name cannot fit, but "i:20" would, as it is no longer than "i:10". It must wait too, so
  // the item still reads "i:10" below.
  hl::LogCapture capture;
  SaveStore::SetString("KEY_NAME", std::string(200, 'n'));
  SaveStore::SetInt("KEY_COIN_AMOUNT", 20);
  {
    SaveStore::WriteGroup group;
    SaveStore::SetInt("IslandLock_2_Price", 0);
    SaveStore::SetInt("KEY_COIN_AMOUNT", 15);
  }
  SaveStore::Save();
  REQUIRE(capture.entries().size() == 1);
  CHECK(capture.entries()[0].level == hl::LogLevel::Error);
  CHECK(capture.Contains("full"));
  CHECK_FALSE(SaveStore::IsPersistent());
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 15);
  CHECK(Item("harborlight:KEY_COIN_AMOUNT") == "i:10");

  // The case runs from its start once for each subcase, so both begin with the same full storage.
  SUBCASE("a later write lands them all") {
    shim_remove("other");
    SaveStore::SetInt("KEY_StoryIndex", 1);
  }
  SUBCASE("a save lands them all") {
    shim_remove("other");
    SaveStore::Save();
  }
  CHECK(SaveStore::IsPersistent());
  Reload();
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 15);
  CHECK(SaveStore::GetString("KEY_NAME") == std::string(200, 'n'));
  CHECK(SaveStore::GetInt("IslandLock_2_Price", -1) == 0);
}

TEST_CASE("a storage full from the start gives its stored values, and changes wait until it has room") {
  StoreReset reset;
  Fresh();
  shim_seed("harborlight:KEY_COIN_AMOUNT", "i:100");
  // The seeded item stays readable, but any setItem is now refused, even one that stores the same
  // value again.
  shim_set_quota(0);
  hl::LogCapture capture;
  Reload();
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("full"));
  CHECK_FALSE(SaveStore::IsPersistent());
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 100);
  SaveStore::SetInt("KEY_COIN_AMOUNT", 120);
  CHECK(capture.entries().size() == 1);
  shim_set_quota(1e9);
  SaveStore::Save();
  CHECK(SaveStore::IsPersistent());
  Reload();
  CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 120);
}

TEST_CASE("without storage the game plays on a memory store, says so once, and is not persistent") {
  for (const Storage storage : {Storage::Missing, Storage::Refused}) {
    CAPTURE(static_cast<int>(storage));
    StoreReset reset;
    Fresh(storage);
    hl::LogCapture capture;
    CHECK_FALSE(hl::InstallBrowserStore());
    CHECK_FALSE(SaveStore::IsPersistent());
    CHECK(capture.Contains("progress will not be kept"));
    SaveStore::SetInt("KEY_COIN_AMOUNT", 95);
    SaveStore::Save();
    CHECK(SaveStore::GetInt("KEY_COIN_AMOUNT") == 95);
    // Only errors are counted, so lines of other levels are allowed beside the one that tells of
    // the lost progress.
    const auto errors = std::count_if(capture.entries().begin(), capture.entries().end(),
                                      [](const hl::LogEntry& entry) { return entry.level == hl::LogLevel::Error; });
    CHECK(errors == 1);
  }
}

TEST_CASE("installing the store asks the browser once to keep the site's storage") {
  StoreReset reset;
  Fresh();
  {
    // With no storage manager on the navigator the store still installs, and only logs that it
    // could not ask.
    hl::LogCapture capture;
    CHECK(hl::InstallBrowserStore());
    CHECK(capture.Contains("cannot be asked to keep"));
  }
  shim_offer_persist();
  CHECK(hl::InstallBrowserStore());
  CHECK(shim_persist_asked() == 1);
  CHECK(SaveStore::IsPersistent());
}
