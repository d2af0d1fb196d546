#include "engine/store/save_store.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/log/debug.h"
#include "engine/store/memory_store.h"

namespace hl {
namespace {

struct StoreState {
  std::map<std::string, StoreValue, std::less<>> entries;
  std::unique_ptr<StoreBackend> backend = std::make_unique<MemoryStoreBackend>();
  // Open write groups, and the changes they hold back from the backend.
  int groupDepth = 0;
  std::vector<StoreChange> grouped;
  // Keys already reported as read for a kind they do not hold, until they are written again.
  std::set<std::string, std::less<>> wrongKindReported;
};

StoreState& State() {
  static StoreState state;
  return state;
}

// The key as a log line shows it: a key too long to keep is cut short.
std::string Shown(std::string_view key) {
  constexpr std::size_t kShown = 64;
  return key.size() <= kShown ? std::string(key) : std::string(key.substr(0, kShown)) + "...";
}

// The value under `key` when it holds a T. A key holding another kind reads as missing, with
// one log line for it: such a value was written by something else than this game.
template <class T>
const T* Find(std::string_view key, const char* kind) {
  StoreState& state = State();
  auto it = state.entries.find(key);
  if (it == state.entries.end()) return nullptr;
  const T* value = std::get_if<T>(&it->second);
  if (!value && state.wrongKindReported.insert(std::string(key)).second) {
    Debug::LogWarning("Save store: \"" + Shown(key) + "\" holds no " + kind + "; it reads as the default");
  }
  return value;
}

// Says why a value cannot be kept, or null when it can.
const char* Unkeepable(std::string_view key, const StoreValue& value) {
  if (key.size() > SaveStore::kMaxTextBytes) return "the key is longer than the store keeps";
  if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) return "the value is not a finite number";
  if (const std::string* s = std::get_if<std::string>(&value); s && s->size() > SaveStore::kMaxTextBytes) {
    return "the text is longer than the store keeps";
  }
  return nullptr;
}

void Put(std::string_view key, StoreValue value) {
  if (const char* why = Unkeepable(key, value)) {
    Debug::LogError("Save store refused a write to \"" + Shown(key) + "\": " + why + "; it keeps what it held");
    return;
  }
  StoreState& state = State();
  std::string name(key);
  if (state.groupDepth > 0) {
    state.grouped.push_back({StoreChange::Kind::Put, name, value});
  } else {
    state.backend->Put(name, value);
  }
  state.wrongKindReported.erase(name);
  state.entries.insert_or_assign(std::move(name), std::move(value));
}

}  // namespace

int SaveStore::GetInt(std::string_view key, int defaultValue) {
  const int* value = Find<int>(key, "whole number");
  return value ? *value : defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Find<float>(key, "number");
  return value ? *value : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Find<std::string>(key, "text");
  return value ? *value : std::string(defaultValue);
}

void SaveStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SaveStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SaveStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool SaveStore::HasKey(std::string_view key) {
  const auto& entries = State().entries;
  return entries.find(key) != entries.end();
}

void SaveStore::DeleteKey(std::string_view key) {
  StoreState& state = State();
  auto it = state.entries.find(key);
  if (it == state.entries.end()) return;
  if (state.groupDepth > 0) {
    state.grouped.push_back({StoreChange::Kind::Erase, it->first, {}});
  } else {
    state.backend->Erase(it->first);
  }
  state.wrongKindReported.erase(it->first);
  state.entries.erase(it);
}

void SaveStore::DeleteAll() {
  StoreState& state = State();
  if (state.groupDepth > 0) {
    // Nothing grouped before it matters any more.
    state.grouped.clear();
    state.grouped.push_back({StoreChange::Kind::EraseAll, {}, {}});
  } else {
    state.backend->EraseAll();
  }
  state.entries.clear();
  state.wrongKindReported.clear();
}

void SaveStore::Save() { State().backend->Flush(); }

SaveStore::WriteGroup::WriteGroup() { ++State().groupDepth; }

SaveStore::WriteGroup::~WriteGroup() {
  StoreState& state = State();
  if (--state.groupDepth > 0 || state.grouped.empty()) return;
  std::vector<StoreChange> changes;
  changes.swap(state.grouped);
  state.backend->Apply(changes);
}

std::vector<StoreEntry> SaveStore::Entries() {
  std::vector<StoreEntry> result;
  for (const auto& [key, value] : State().entries) result.push_back({key, value});
  return result;
}

void SaveStore::UseBackend(std::unique_ptr<StoreBackend> backend) {
  StoreState& state = State();
  state.backend = backend ? std::move(backend) : std::make_unique<MemoryStoreBackend>();
  // Changes held back for the old backend belong to the entries it had.
  state.grouped.clear();
  state.entries.clear();
  state.wrongKindReported.clear();
  for (StoreEntry& entry : state.backend->LoadAll()) {
    state.entries.insert_or_assign(std::move(entry.key), std::move(entry.value));
  }
}

bool SaveStore::IsPersistent() { return State().backend->Keeps(); }

}  // namespace hl
