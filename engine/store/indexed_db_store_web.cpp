#include "engine/store/indexed_db_store.h"

#include <emscripten.h>

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/log/debug.h"
#include "engine/store/local_storage_store.h"
#include "engine/store/save_store.h"
#include "engine/store/store_record.h"

// The page's script (the module's saves_pre.js) opens IndexedDB and reads its items before
// the game starts, and writes the changes handed to it in grouped transactions.
namespace {

// 0: no IndexedDB to use, 1: open, 2: open but full when the page started.
EM_JS(int, hl_idb_state, (), {
  var saves = Module.hlSaves;
  if (!saves || !saves.items) return 0;
  return saves.full ? 2 : 1;
});

EM_JS(int, hl_idb_count, (), { return Module.hlSaves.items.length; });

// The name (`which` 0) or text (1) of item `index`, as UTF-8 into `out` when it is given.
// Returns the bytes it takes with the terminator.
EM_JS(int, hl_idb_item, (int index, int which, char* out, int size), {
  var text = String(Module.hlSaves.items[index][which]);
  if (out) stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});

EM_JS(void, hl_idb_release, (), { Module.hlSaves.items = []; });

// Why IndexedDB is not used (`which` 0), or why the storage refused a write (1); empty
// where the page has no such script.
EM_JS(int, hl_idb_reason, (int which, char* out, int size), {
  var saves = Module.hlSaves;
  var text = saves ? (which === 0 ? saves.openError : saves.error) || "" : "";
  if (out) stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});

EM_JS(void, hl_idb_stage, (const char* name, const char* text), {
  Module.hlSaves.stage(UTF8ToString(name), text ? UTF8ToString(text) : null);
});

EM_JS(void, hl_idb_stage_clear, (), { Module.hlSaves.stageClear(); });

EM_JS(void, hl_idb_commit, (int now), { Module.hlSaves.commit(!!now); });

EM_JS(void, hl_idb_listen, (int failing), {
  Module.hlSaves.failing = !!failing;
  Module.hlSaves.onState = function(nowFailing) { _hl_store_idb_state(nowFailing ? 1 : 0); };
});

// How many of the game's items an older page left in localStorage.
EM_JS(int, hl_ls_saves, (), {
  try {
    var storage = globalThis.localStorage;
    var count = 0;
    for (var i = 0; storage && i < storage.length; ++i) {
      var name = storage.key(i);
      if (name !== null && name.startsWith("harborlight:")) ++count;
    }
    return count;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, hl_ask_to_persist, (), {
  try {
    var storage = globalThis.navigator && globalThis.navigator.storage;
    if (!storage || typeof storage.persist !== "function") {
      _hl_store_persist_answer(-1);
      return;
    }
    Promise.resolve(storage.persist()).then(function(granted) { _hl_store_persist_answer(granted ? 1 : 0); },
                                            function() { _hl_store_persist_answer(-2); });
  } catch (e) {
    _hl_store_persist_answer(-2);
  }
});

bool failing = false;

std::string Reason(int which) {
  std::string text(static_cast<std::size_t>(hl_idb_reason(which, nullptr, 0)), '\0');
  hl_idb_reason(which, text.data(), static_cast<int>(text.size()));
  text.pop_back();
  return text;
}

std::string Item(int index, int which) {
  std::string text(static_cast<std::size_t>(hl_idb_item(index, which, nullptr, 0)), '\0');
  hl_idb_item(index, which, text.data(), static_cast<int>(text.size()));
  text.pop_back();
  return text;
}

}  // namespace

// The page's script says when writes start being refused and when they land again.
extern "C" EMSCRIPTEN_KEEPALIVE void hl_store_idb_state(int nowFailing) {
  if (nowFailing && !failing) {
    hl::Debug::LogError("Save store write failed in the browser's storage (" + Reason(1) +
                        "); the changes wait in memory and are written once the storage can take them");
  } else if (!nowFailing && failing) {
    // Said where the refusal was said, so a reader of the console sees that it is over.
    hl::Debug::LogWarning("Save store: the browser's storage took the waiting changes");
  }
  failing = nowFailing != 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void hl_store_persist_answer(int answer) {
  switch (answer) {
    case 1: hl::Debug::Log("Save store: the browser keeps the site's storage"); break;
    case 0:
      hl::Debug::Log("Save store: the browser did not promise to keep the site's storage; it may clear it");
      break;
    case -1: hl::Debug::Log("Save store: the browser cannot be asked to keep the site's storage"); break;
    default: hl::Debug::LogWarning("Save store: asking the browser to keep the site's storage failed"); break;
  }
}

namespace hl {
namespace {

// Not the name of an entry: an entry's escaped key has '%' only before two hex digits.
constexpr const char* kMoved = "%moved";

void Stage(const std::string& key, const std::optional<StoreValue>& value) {
  const std::string name = EscapeStoreText(key);
  if (value) {
    hl_idb_stage(name.c_str(), StoreRecord(*value).c_str());
  } else {
    hl_idb_stage(name.c_str(), nullptr);
  }
}

class IndexedDbBackend final : public StoreBackend {
 public:
  explicit IndexedDbBackend(std::vector<StoreEntry> loaded) : loaded_(std::move(loaded)) {}

  std::vector<StoreEntry> LoadAll() override { return std::move(loaded_); }

  void Put(const std::string& key, const StoreValue& value) override {
    Stage(key, value);
    hl_idb_commit(0);
  }

  void Erase(const std::string& key) override {
    Stage(key, std::nullopt);
    hl_idb_commit(0);
  }

  void EraseAll() override {
    hl_idb_stage_clear();
    hl_idb_commit(0);
  }

  // Staged in one go: the script writes whole groups in each transaction.
  void Apply(const std::vector<StoreChange>& changes) override {
    for (const StoreChange& change : changes) {
      switch (change.kind) {
        case StoreChange::Kind::Put: Stage(change.key, change.value); break;
        case StoreChange::Kind::Erase: Stage(change.key, std::nullopt); break;
        case StoreChange::Kind::EraseAll: hl_idb_stage_clear(); break;
      }
    }
    hl_idb_commit(0);
  }

  // A save is written now rather than after the gathering moment: the page may be going.
  void Flush() override { hl_idb_commit(1); }

  bool Keeps() const override { return !failing; }

 private:
  std::vector<StoreEntry> loaded_;
};

}  // namespace

std::unique_ptr<StoreBackend> OpenIndexedDbStore() {
  const int state = hl_idb_state();
  if (state == 0) return nullptr;
  std::map<std::string, StoreValue> entries;
  int skipped = 0;
  bool moved = false;
  const int count = hl_idb_count();
  for (int i = 0; i < count; ++i) {
    const std::string name = Item(i, 0);
    if (name == kMoved) {
      moved = true;
      continue;
    }
    std::optional<std::string> key = UnescapeStoreText(name);
    std::optional<StoreValue> value = key ? ParseStoreRecord(Item(i, 1)) : std::nullopt;
    if (!key || !value) {
      ++skipped;
      continue;
    }
    entries.insert_or_assign(std::move(*key), std::move(*value));
  }
  hl_idb_release();
  if (skipped > 0) {
    Debug::LogWarning("Save store: skipped " + std::to_string(skipped) +
                      " items in the browser's storage that cannot be read as their kind; their keys read as defaults");
  }
  failing = state == 2;
  if (failing) {
    Debug::LogError("Save store: the browser's storage is full (" + Reason(1) +
                    "); playing on its stored values, changes wait in memory until it takes them");
  }
  hl_idb_listen(failing ? 1 : 0);

  if (!moved) {
    // A first start with IndexedDB: what an older page kept in localStorage comes over whole,
    // in one transaction with the mark that it has; the old copies go once it is written.
    if (entries.empty() && hl_ls_saves() > 0) {
      std::vector<StoreEntry> old = OpenLocalStorageStore()->LoadAll();
      Debug::Log("Save store: moving " + std::to_string(old.size()) + " entries from localStorage to IndexedDB");
      hl_idb_stage_clear();
      for (StoreEntry& entry : old) {
        Stage(entry.key, entry.value);
        entries.insert_or_assign(std::move(entry.key), std::move(entry.value));
      }
    }
    hl_idb_stage(kMoved, "1");
    hl_idb_commit(1);
  }

  std::vector<StoreEntry> loaded;
  for (auto& [key, value] : entries) loaded.push_back({key, std::move(value)});
  return std::make_unique<IndexedDbBackend>(std::move(loaded));
}

std::unique_ptr<StoreBackend> OpenBrowserStore() {
  if (std::unique_ptr<StoreBackend> backend = OpenIndexedDbStore()) return backend;
  const std::string reason = Reason(0);
  if (!reason.empty()) Debug::LogWarning("Save store: IndexedDB cannot be used (" + reason + "); the store keeps to localStorage");
  return OpenLocalStorageStore();
}

bool InstallBrowserStore() {
  SaveStore::UseBackend(OpenBrowserStore());
  hl_ask_to_persist();
  return SaveStore::IsPersistent();
}

}  // namespace hl
