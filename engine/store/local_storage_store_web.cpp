#include "engine/store/local_storage_store.h"

#include <emscripten.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/log/debug.h"
#include "engine/store/memory_store.h"
#include "engine/store/save_store.h"
#include "engine/store/store_record.h"

namespace {

// What a storage call does, and what it came to, as the script numbers them.
enum Op { kSet = 0, kRemove = 1, kClearBut = 2 };
enum Status { kDone = 0, kFull = 1, kRefused = 2 };

// The script looks the storage up at every call: a page may lose it (or a test swap it) at
// any time, and a browser that refuses it throws on the very lookup. Every failure is caught
// here; its name and message wait in `Module.hlStoreError` for the log line.
EM_JS(int, hl_ls_call, (int op, const char* keyText, const char* valueText), {
  Module.hlStoreError = "";
  try {
    var storage = globalThis.localStorage;
    if (!storage) {
      Module.hlStoreError = "the browser has no localStorage";
      return 2;
    }
    var key = keyText ? UTF8ToString(keyText) : "";
    if (op === 0) {
      storage.setItem(key, UTF8ToString(valueText));
    } else if (op === 1) {
      storage.removeItem(key);
    } else if (op === 2) {
      // Every item under the prefix goes, but the one named by the value, and nothing else.
      var keep = UTF8ToString(valueText);
      var doomed = [];
      for (var i = 0; i < storage.length; ++i) {
        var name = storage.key(i);
        if (name !== null && name.startsWith(key) && name !== keep) doomed.push(name);
      }
      doomed.forEach(function(name) { storage.removeItem(name); });
    }
    return 0;
  } catch (e) {
    var name = (e && e.name) || "Error";
    Module.hlStoreError = name + ((e && e.message) ? ": " + e.message : "");
    // Browsers name a full storage differently; some only give the old DOMException codes.
    var full = name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" ||
               (e && (e.code === 22 || e.code === 1014));
    return full ? 1 : 2;
  }
});

// Reads the key at `index` (which < 0) or the item named `keyText`, as UTF-8 into `out` when
// it is given. Returns the bytes it takes with the terminator, or -1 for no such item.
EM_JS(int, hl_ls_read, (int index, const char* keyText, char* out, int size), {
  try {
    var storage = globalThis.localStorage;
    if (!storage) return -1;
    var text = index >= 0 ? storage.key(index) : storage.getItem(UTF8ToString(keyText));
    if (text === null || text === undefined) return -1;
    text = String(text);
    if (out) stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, hl_ls_length, (), {
  try {
    var storage = globalThis.localStorage;
    return storage ? storage.length : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, hl_ls_error, (char* out, int size), {
  var text = Module.hlStoreError || "unknown error";
  if (out) stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});

}  // namespace

namespace hl {
namespace {

constexpr std::string_view kPrefix = "harborlight:";
// Neither can be the name of an entry: an entry's escaped key has '%' only before two hex digits.
constexpr const char* kJournal = "harborlight:%journal";
constexpr const char* kProbe = "harborlight:%probe";

std::string LastError() {
  std::string text(static_cast<std::size_t>(hl_ls_error(nullptr, 0)), '\0');
  hl_ls_error(text.data(), static_cast<int>(text.size()));
  text.pop_back();
  return text;
}

std::optional<std::string> Read(int index, const std::string& key) {
  const int size = hl_ls_read(index, key.c_str(), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (hl_ls_read(index, key.c_str(), text.data(), size) != size) return std::nullopt;
  text.pop_back();
  return text;
}

// The changes that have not all reached the storage yet, by key (empty: delete the key),
// after clearing every entry when `eraseAll`.
struct Pending {
  std::map<std::string, std::optional<StoreValue>> changes;
  bool eraseAll = false;

  bool Empty() const { return changes.empty() && !eraseAll; }
};

// The journal: one line per change, "A" to clear every entry first, "P<key>\t<record>" to
// put, "E<key>" to delete. Escaped keys and records hold no tab or line break.
std::string JournalText(const Pending& pending) {
  std::string text = pending.eraseAll ? "A\n" : "";
  for (const auto& [key, value] : pending.changes) {
    text += value ? "P" + EscapeStoreText(key) + "\t" + StoreRecord(*value) + "\n" : "E" + EscapeStoreText(key) + "\n";
  }
  return text;
}

std::optional<Pending> ParseJournal(std::string_view text) {
  Pending pending;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line == "A" && pending.changes.empty() && !pending.eraseAll) {
      pending.eraseAll = true;
      continue;
    }
    if (line.empty() || (line[0] != 'P' && line[0] != 'E')) return std::nullopt;
    const std::size_t tab = line[0] == 'P' ? line.find('\t') : line.size();
    if (tab == std::string_view::npos) return std::nullopt;
    std::optional<std::string> key = UnescapeStoreText(line.substr(1, tab - 1));
    if (!key) return std::nullopt;
    std::optional<StoreValue> value;
    if (line[0] == 'P') {
      value = ParseStoreRecord(std::string(line.substr(tab + 1)));
      if (!value) return std::nullopt;
    }
    pending.changes.insert_or_assign(std::move(*key), std::move(value));
  }
  return pending;
}

Status Call(Op op, const std::string& key, const std::string& value = {}) {
  return static_cast<Status>(hl_ls_call(op, key.c_str(), value.c_str()));
}

std::string ItemName(const std::string& key) { return std::string(kPrefix) + EscapeStoreText(key); }

class LocalStorageBackend final : public StoreBackend {
 public:
  // `pending` holds what the storage does not hold yet: a journal left by a closed page, or
  // nothing. `journaled` says a journal item is in the storage.
  LocalStorageBackend(std::vector<StoreEntry> loaded, Pending pending, bool journaled, bool failing)
      : loaded_(std::move(loaded)), pending_(std::move(pending)), journaled_(journaled), failing_(failing) {}

  std::vector<StoreEntry> LoadAll() override { return std::move(loaded_); }

  void Put(const std::string& key, const StoreValue& value) override {
    pending_.changes.insert_or_assign(key, value);
    Write("write");
  }

  void Erase(const std::string& key) override {
    pending_.changes.insert_or_assign(key, std::nullopt);
    Write("delete");
  }

  void EraseAll() override {
    pending_.changes.clear();
    pending_.eraseAll = true;
    Write("delete all");
  }

  // The group joins the waiting changes, which all land together through the journal.
  void Apply(const std::vector<StoreChange>& changes) override {
    for (const StoreChange& change : changes) {
      switch (change.kind) {
        case StoreChange::Kind::Put: pending_.changes.insert_or_assign(change.key, change.value); break;
        case StoreChange::Kind::Erase: pending_.changes.insert_or_assign(change.key, std::nullopt); break;
        case StoreChange::Kind::EraseAll:
          pending_.changes.clear();
          pending_.eraseAll = true;
          break;
      }
    }
    Write("write");
  }

  // The browser writes its storage to disk itself; a save only retries what waits.
  void Flush() override { Write("save"); }

  bool Keeps() const override { return !failing_; }

  // Writes every waiting change; they keep waiting when the storage refuses one.
  bool Write(const char* what) {
    if (pending_.Empty()) return true;
    Status status = kDone;
    if (!journaled_ && !pending_.eraseAll && pending_.changes.size() == 1) {
      // One item changes at once in the storage: a lone change needs no journal.
      const auto& [key, value] = *pending_.changes.begin();
      status = value ? Call(kSet, ItemName(key), StoreRecord(*value)) : Call(kRemove, ItemName(key));
    } else {
      // Until the journal is gone, a reopened store replays it over the entries, so every
      // change in it counts from the moment it is stored, however far its entries got.
      status = Call(kSet, kJournal, JournalText(pending_));
      if (status == kDone) journaled_ = true;
      if (status == kDone && pending_.eraseAll) status = Call(kClearBut, std::string(kPrefix), kJournal);
      for (auto it = pending_.changes.begin(); status == kDone && it != pending_.changes.end(); ++it) {
        status = it->second ? Call(kSet, ItemName(it->first), StoreRecord(*it->second)) : Call(kRemove, ItemName(it->first));
      }
      if (status == kDone) status = Call(kRemove, kJournal);
      if (status == kDone) journaled_ = false;
    }
    if (status != kDone) {
      Report(what, status);
      return false;
    }
    pending_ = {};
    if (failing_) Debug::LogWarning("Save store: the browser's storage took the waiting changes");
    failing_ = false;
    return true;
  }

 private:
  // The log says so once per run of failures rather than every frame.
  void Report(const char* what, Status status) {
    if (!failing_) {
      Debug::LogError("Save store " + std::string(what) + " failed in the browser's storage (" +
                      (status == kFull ? "it is full: " : "") + LastError() +
                      "); the change waits in memory and is written once the storage can take it");
    }
    failing_ = true;
  }

  std::vector<StoreEntry> loaded_;
  Pending pending_;
  bool journaled_;
  bool failing_;
};

}  // namespace

std::unique_ptr<StoreBackend> OpenLocalStorageStore() {
  const Status probe = Call(kSet, kProbe, "1");
  if (probe == kRefused) {
    Debug::LogError("Save store: the browser gives the page no storage (" + LastError() +
                    "); playing on a memory store, progress will not be kept");
    // No storage at all: the store lives for this page only.
    return std::make_unique<MemoryStoreBackend>(false);
  }
  const std::string fullReason = probe == kFull ? LastError() : std::string();
  if (probe == kDone) Call(kRemove, kProbe);

  std::map<std::string, StoreValue> entries;
  int skipped = 0;
  bool journalFound = false;
  const int count = hl_ls_length();
  for (int i = 0; i < count; ++i) {
    const std::optional<std::string> name = Read(i, {});
    if (!name || name->compare(0, kPrefix.size(), kPrefix) != 0) continue;
    if (*name == kJournal) {
      journalFound = true;
      continue;
    }
    if (*name == kProbe) continue;
    std::optional<std::string> key = UnescapeStoreText(std::string_view(*name).substr(kPrefix.size()));
    const std::optional<std::string> record = Read(-1, *name);
    std::optional<StoreValue> value = record ? ParseStoreRecord(*record) : std::nullopt;
    if (!key || !value) {
      ++skipped;
      continue;
    }
    entries.insert_or_assign(std::move(*key), std::move(*value));
  }
  if (skipped > 0) {
    Debug::LogWarning("Save store: skipped " + std::to_string(skipped) +
                      " items in the browser's storage that cannot be read as their kind; their keys read as defaults");
  }

  // A journal is a group that was stored whole before its page closed: it counts in full.
  Pending pending;
  bool journaled = false;
  if (journalFound) {
    const std::optional<std::string> text = Read(-1, kJournal);
    std::optional<Pending> journal = text ? ParseJournal(*text) : std::nullopt;
    if (journal) {
      if (journal->eraseAll) entries.clear();
      for (const auto& [key, value] : journal->changes) {
        if (value) {
          entries.insert_or_assign(key, *value);
        } else {
          entries.erase(key);
        }
      }
      pending = std::move(*journal);
      journaled = true;
    } else {
      Debug::LogError("Save store: the write group left in the browser's storage cannot be read; it is dropped");
      Call(kRemove, kJournal);
    }
  }

  std::vector<StoreEntry> loaded;
  for (auto& [key, value] : entries) loaded.push_back({key, std::move(value)});
  if (probe == kFull) {
    Debug::LogError("Save store: the browser's storage is full (" + fullReason +
                    "); playing on its stored values, changes wait in memory until it takes them");
  }
  auto backend = std::make_unique<LocalStorageBackend>(std::move(loaded), std::move(pending), journaled,
                                                       probe == kFull);
  backend->Write("replay of a write group");
  return backend;
}


}  // namespace hl
