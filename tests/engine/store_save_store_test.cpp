/*
 * Checks what SaveStore passes on to its backend, and when, through real memory backends and
 * through a Recorder that turns calls into lines of text. SaveStore is state shared by the whole
 * process, so each case starts by installing a backend of its own. The cases that use a Recorder
 * finish by installing none, which lets go of the Recorder while the vector it writes to still
 * exists.
 */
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
  // The 50 lived only in the previous store, so installing none a second time has to start empty
  // and not carry it over.
  SaveStore::UseBackend(nullptr);
  CHECK_FALSE(SaveStore::HasKey("KEY_COIN_AMOUNT"));
  CHECK(SaveStore::Entries().empty());
}

namespace {

// Writes down what reaches the backend: one line per call, a group's changes on one line.
struct Recorder final : hl::StoreBackend {
  // Points to a local vector of the test, so the backend has to be replaced before that vector
  // goes out of scope.
  std::vector<std::string>* written;
  explicit Recorder(std::vector<std::string>* w) : written(w) {}
  std::vector<hl::StoreEntry> LoadAll() override { return {}; }
  void Put(const std::string& key, const hl::StoreValue&) override { written->push_back(key); }
  void Erase(const std::string& key) override { written->push_back("-" + key); }
  void EraseAll() override { written->push_back("*"); }
  // The word "group" tells a batch from a single Put: deleting "a" and then setting "b" in a group
  // gives "group -a b".
  void Apply(const std::vector<hl::StoreChange>& changes) override {
    std::string line = "group";
    for (const hl::StoreChange& change : changes) {
      switch (change.kind) {
        case hl::StoreChange::Kind::Put: line += " " + change.key; break;
        case hl::StoreChange::Kind::Erase: line += " -" + change.key; break;
        case hl::StoreChange::Kind::EraseAll: line += " *"; break;
      }
    }
    written->push_back(line);
  }
  void Flush() override { written->push_back("flush"); }
};

}  // namespace

TEST_CASE("a write group reaches the backend in one call when the outermost group ends") {
  std::vector<std::string> written;
  SaveStore::UseBackend(std::make_unique<Recorder>(&written));
  SaveStore::SetInt("before", 1);
  {
    SaveStore::WriteGroup group;
    SaveStore::SetInt("KEY_COIN_AMOUNT", 10);
    {
      SaveStore::WriteGroup inner;
      SaveStore::SetInt("IslandLock_2_Price", 90);
    }
    CHECK(written == std::vector<std::string>{"before"});
    SaveStore::DeleteKey("before");
    hl::LogCapture capture;
    // A refused write inside a group leaves no trace in it: the group line expected below has no
    // "refused".
    SaveStore::SetFloat("refused", std::numeric_limits<float>::quiet_NaN());
    CHECK(capture.Contains("refused"));
    // Save does not end the group. Its "flush" is recorded ahead of the group line, whose changes
    // wait for the outer scope to close.
    SaveStore::Save();
  }
  { SaveStore::WriteGroup nothing; }
  {
    SaveStore::WriteGroup cleared;
    SaveStore::SetInt("dropped", 1);
    // DeleteAll makes the earlier changes of the group pointless, so "dropped" never shows up and
    // the line starts with "*".
    SaveStore::DeleteAll();
    SaveStore::SetInt("after", 2);
  }
  SaveStore::SetInt("alone", 3);
  // The empty group adds no entry at all, and the inner group's price travels in the outer group's
  // line.
  CHECK(written == std::vector<std::string>{"before", "flush", "group KEY_COIN_AMOUNT IslandLock_2_Price -before",
                                            "group * after", "alone"});
  SaveStore::UseBackend(nullptr);
}

TEST_CASE("changes a group held for a backend that was replaced meanwhile are dropped with it") {
  std::vector<std::string> first, second;
  SaveStore::UseBackend(std::make_unique<Recorder>(&first));
  {
    SaveStore::WriteGroup group;
    SaveStore::SetInt("KEY_COIN_AMOUNT", 10);
    // The group stays open across the replacement. The coin change belonged to the first backend
    // and goes with it, and only the story index reaches the second.
    SaveStore::UseBackend(std::make_unique<Recorder>(&second));
    SaveStore::SetInt("KEY_StoryIndex", 1);
  }
  CHECK(first.empty());
  CHECK(second == std::vector<std::string>{"group KEY_StoryIndex"});
  CHECK_FALSE(SaveStore::HasKey("KEY_COIN_AMOUNT"));
  SaveStore::UseBackend(nullptr);
}

TEST_CASE("a refused write never reaches the backend, whichever backend it is") {
  std::vector<std::string> written;
  SaveStore::UseBackend(std::make_unique<Recorder>(&written));
  hl::LogCapture capture;
  SaveStore::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  SaveStore::SetFloat("inf", std::numeric_limits<float>::infinity());
  // One byte over the limit, the shortest text that has to be refused.
  SaveStore::SetString("long", std::string(SaveStore::kMaxTextBytes + 1, 'x'));
  SaveStore::SetFloat("kept", 0.5f);
  CHECK(written == std::vector<std::string>{"kept"});
  CHECK(capture.entries().size() == 3);
  SaveStore::UseBackend(nullptr);
}

TEST_CASE("a key read for a kind it does not hold gives the default, said once until it is written again") {
  SaveStore::UseBackend(nullptr);
  SaveStore::SetString("KEY_StoryIndex", "3");
  hl::LogCapture capture;
  CHECK(SaveStore::GetInt("KEY_StoryIndex", 7) == 7);
  CHECK(SaveStore::GetFloat("KEY_StoryIndex", 0.5f) == 0.5f);
  CHECK(SaveStore::GetInt("KEY_StoryIndex") == 0);
  // Three mismatched reads, two as int and one as float, share a single log line because the key
  // was not written in between.
  CHECK(capture.entries().size() == 1);
  CHECK(capture.Contains("KEY_StoryIndex"));
  CHECK(SaveStore::GetString("KEY_StoryIndex") == "3");

  SaveStore::SetInt("KEY_StoryIndex", 2);
  CHECK(SaveStore::GetInt("KEY_StoryIndex") == 2);
  // Writing the key again rearms the message, so the next mismatched read brings the count from 1
  // to 2.
  SaveStore::SetString("KEY_StoryIndex", "4");
  CHECK(SaveStore::GetInt("KEY_StoryIndex") == 0);
  CHECK(capture.entries().size() == 2);
  SaveStore::UseBackend(nullptr);
}
