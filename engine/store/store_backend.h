#pragma once

#include <string>
#include <vector>

#include "engine/store/store_value.h"

namespace hl {

// One change of a write group, in the order the game made it.
struct StoreChange {
  enum class Kind { Put, Erase, EraseAll };
  Kind kind = Kind::Put;
  std::string key;
  StoreValue value;
};

// Where the save store's entries persist. The store keeps every entry in memory and reads
// only from there; a backend loads the entries once and is then told of every change.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;

  virtual std::vector<StoreEntry> LoadAll() = 0;
  // Each change must survive a killed process once the call returns.
  virtual void Put(const std::string& key, const StoreValue& value) = 0;
  virtual void Erase(const std::string& key) = 0;
  virtual void EraseAll() = 0;
  // A group of changes that survives a killed process whole or not at all once the call
  // returns; a group that cannot be written yet waits, and lands, as one.
  virtual void Apply(const std::vector<StoreChange>& changes) = 0;
  // Makes every change so far survive a power loss too.
  virtual void Flush() = 0;
  // False while changes made now would be lost with the process. The memory store of tests
  // and of the headless runner is kept as the run needs it, so it says yes.
  virtual bool Keeps() const { return true; }
};

}  // namespace hl
