#pragma once

#include "engine/store/store_backend.h"

namespace hl {

// Keeps nothing beyond the process: a fresh, empty store for tests, and where a platform
// gives the game no storage (then made with `keeps` false, so the game says so).
class MemoryStoreBackend final : public StoreBackend {
 public:
  explicit MemoryStoreBackend(bool keeps = true) : keeps_(keeps) {}

  std::vector<StoreEntry> LoadAll() override { return {}; }
  void Put(const std::string&, const StoreValue&) override {}
  void Erase(const std::string&) override {}
  void EraseAll() override {}
  void Apply(const std::vector<StoreChange>&) override {}
  void Flush() override {}
  bool Keeps() const override { return keeps_; }

 private:
  bool keeps_;
};

}  // namespace hl
