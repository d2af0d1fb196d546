#pragma once

#include "engine/store/store_backend.h"

namespace hl {

// Keeps nothing beyond the process: a fresh, empty store for tests and for platforms
// without a persistent backend yet.
class MemoryStoreBackend final : public StoreBackend {
 public:
  std::vector<StoreEntry> LoadAll() override { return {}; }
  void Put(const std::string&, const StoreValue&) override {}
  void Erase(const std::string&) override {}
  void EraseAll() override {}
  void Apply(const std::vector<StoreChange>&) override {}
  void Flush() override {}
};

}  // namespace hl
