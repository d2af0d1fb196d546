#include <doctest/doctest.h>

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
