#include <doctest/doctest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/store/memory_store.h"
#include "engine/store/save_store.h"
#include "tests/engine/store_cases.h"

using hl::SaveStore;

TEST_CASE("the memory store behaves as the save store must") {
  for (const store_cases::StoreCase& c : store_cases::Cases()) {
    SUBCASE(c.name) {
      SaveStore::UseBackend(std::make_unique<hl::MemoryStoreBackend>());
      c.write();
      c.check();
    }
  }
}

TEST_CASE("installing a backend, or none, starts from what that backend holds") {
  SaveStore::UseBackend(nullptr);
  SaveStore::SetInt("KEY_COIN_AMOUNT", 50);
  SaveStore::UseBackend(nullptr);
  CHECK_FALSE(SaveStore::HasKey("KEY_COIN_AMOUNT"));
  CHECK(SaveStore::Entries().empty());
}

TEST_CASE("a refused write never reaches the backend, whichever backend it is") {
  struct Recorder final : hl::StoreBackend {
    std::vector<std::string>* written;
    explicit Recorder(std::vector<std::string>* w) : written(w) {}
    std::vector<hl::StoreEntry> LoadAll() override { return {}; }
    void Put(const std::string& key, const hl::StoreValue&) override { written->push_back(key); }
    void Erase(const std::string&) override {}
    void EraseAll() override {}
    void Flush() override {}
  };
  std::vector<std::string> written;
  SaveStore::UseBackend(std::make_unique<Recorder>(&written));
  hl::LogCapture capture;
  SaveStore::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  SaveStore::SetFloat("inf", std::numeric_limits<float>::infinity());
  SaveStore::SetString("long", std::string(SaveStore::kMaxTextBytes + 1, 'x'));
  SaveStore::SetFloat("kept", 0.5f);
  CHECK(written == std::vector<std::string>{"kept"});
  CHECK(capture.entries().size() == 3);
  SaveStore::UseBackend(nullptr);
}
