#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "engine/store/store_backend.h"

// What reached the disk, commit by commit: a lone write is one commit, a write group another.
// A process killed after commit n keeps exactly the first n, so replaying a prefix shows what
// a kill at that moment leaves behind.
class CommitLog {
 public:
  using Commit = std::vector<hl::StoreChange>;

  // Takes over the store where it stands: what it held counts as written before the log began.
  CommitLog() {
    auto backend = std::make_unique<Backend>(*this);
    start_ = hl::SaveStore::Entries();
    hl::SaveStore::UseBackend(std::move(backend));
  }
  ~CommitLog() { hl::SaveStore::UseBackend(nullptr); }
  CommitLog(const CommitLog&) = delete;
  CommitLog& operator=(const CommitLog&) = delete;

  std::size_t size() const { return commits_.size(); }
  const Commit& operator[](std::size_t i) const { return commits_[i]; }

  // The int entries on disk after the first `n` commits of the log.
  std::map<std::string, int> After(std::size_t n) const {
    std::map<std::string, int> disk;
    for (const hl::StoreEntry& entry : start_) {
      if (const int* value = std::get_if<int>(&entry.value)) disk[entry.key] = *value;
    }
    for (std::size_t i = 0; i < n && i < commits_.size(); ++i) {
      for (const hl::StoreChange& change : commits_[i]) {
        if (change.kind == hl::StoreChange::Kind::EraseAll) {
          disk.clear();
        } else if (change.kind == hl::StoreChange::Kind::Erase) {
          disk.erase(change.key);
        } else if (const int* value = std::get_if<int>(&change.value)) {
          disk[change.key] = *value;
        }
      }
    }
    return disk;
  }

 private:
  struct Backend final : hl::StoreBackend {
    explicit Backend(CommitLog& log) : log(log) {}
    std::vector<hl::StoreEntry> LoadAll() override { return log.start_; }
    void Put(const std::string& key, const hl::StoreValue& value) override {
      log.commits_.push_back({hl::StoreChange{hl::StoreChange::Kind::Put, key, value}});
    }
    void Erase(const std::string& key) override {
      log.commits_.push_back({hl::StoreChange{hl::StoreChange::Kind::Erase, key, {}}});
    }
    void EraseAll() override { log.commits_.push_back({hl::StoreChange{hl::StoreChange::Kind::EraseAll, {}, {}}}); }
    void Apply(const std::vector<hl::StoreChange>& changes) override { log.commits_.push_back(changes); }
    void Flush() override {}
    CommitLog& log;
  };

  std::vector<hl::StoreEntry> start_;
  std::vector<Commit> commits_;
};
