#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/store/sqlite_store.h"
#include "tests/robustness/robustness_run.h"

namespace {

using namespace robustness;
namespace fs = std::filesystem;

// Save files written by the real store: a few values of each kind, one text long enough to
// spill over a page, and one file whose latest writes still sit in the write-ahead log.
struct StoreSeeds {
  std::vector<std::string> files;
  std::vector<std::string> logs;  // the write-ahead log beside each file, empty when checkpointed
};

void Fill(hl::StoreBackend& store, int round) {
  store.Put("KEY_COIN_AMOUNT", hl::StoreValue(120 + round));
  store.Put("KEY_StoryIndex", hl::StoreValue(3));
  store.Put("volume", hl::StoreValue(0.75f));
  store.Put("IS_VIBRATE_KEY", hl::StoreValue(std::string("IS_VIBRATE_KEY")));
  store.Put("HIGH_SCORE_KEY", hl::StoreValue(std::string(5000, 'A')));
  for (int i = 0; i < 20; ++i) store.Put("IslandLock_" + std::to_string(i), hl::StoreValue(i * round));
  store.Erase("IslandLock_3");
}

StoreSeeds MakeStoreSeeds() {
  StoreSeeds seeds;
  const fs::path folder = WorkFolder() / "store-seeds";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  {
    const std::string path = (folder / "flushed.db").string();
    auto store = hl::OpenSqliteStore(path);
    Fill(*store, 1);
    store->Flush();
    store.reset();
    seeds.files.push_back(ReadFile(path));
    seeds.logs.emplace_back();
  }
  {
    const std::string path = (folder / "live.db").string();
    auto store = hl::OpenSqliteStore(path);
    Fill(*store, 1);
    store->Flush();
    Fill(*store, 2);
    // Copied while open: a game killed here leaves exactly these files.
    seeds.files.push_back(ReadFile(path));
    seeds.logs.push_back(ReadFile(path + "-wal"));
  }
  return seeds;
}

bool SameBytes(const fs::path& path, const std::string& bytes) { return fs::exists(path) && ReadFile(path) == bytes; }

std::string CheckMessages(const hl::LogCapture& log, const std::string& path) {
  for (const hl::LogEntry& entry : log.entries()) {
    if (entry.level == hl::LogLevel::Log) continue;
    if (entry.message.find(path) == std::string::npos) return "a log line that names no file: " + entry.message;
  }
  return {};
}

bool Logged(const hl::LogCapture& log, const char* fragment) { return log.Contains(fragment); }

// Opens a damaged save the way the game does, plays on it, and opens it again.
std::string CheckStore(const Case& c, const std::string& walBytes) {
  const std::string path = c.file.string();
  if (!walBytes.empty()) WriteFile(path + "-wal", walBytes);
  std::string problem;
  {
    hl::LogCapture log;
    std::unique_ptr<hl::StoreBackend> store = hl::OpenSqliteStore(path);
    if (!store) return "no store at all";
    store->LoadAll();
    if (Logged(log, "moved it to") && !SameBytes(path + ".damaged", c.bytes)) {
      return "the damaged save was not kept byte for byte beside the new one" + WarningsOf(log);
    }
    store->Put("robust", hl::StoreValue(7));
    store->Put("KEY_COIN_AMOUNT", hl::StoreValue(std::string(300, 'z')));
    store->Erase("KEY_StoryIndex");
    store->Flush();
    if (std::string p = CheckMessages(log, path); !p.empty()) return p;
    // A save that could not be used or written is not expected to hold the new value.
    if (Logged(log, "will not be kept") || Logged(log, "failed")) return {};
  }
  hl::LogCapture log;
  std::unique_ptr<hl::StoreBackend> again = hl::OpenSqliteStore(path);
  const std::vector<hl::StoreEntry> entries = again->LoadAll();
  if (!WarningsOf(log).empty()) return "the store the game saved into does not open cleanly:" + WarningsOf(log);
  bool found = false;
  for (const hl::StoreEntry& entry : entries) {
    found = found || (entry.key == "robust" && entry.value == hl::StoreValue(7));
  }
  if (!found) return "a value written and flushed after opening is lost";
  return {};
}

// Each case gets a fresh folder: the store moves damaged files aside next to the save.
fs::path FreshSave() {
  const fs::path folder = WorkFolder() / "store";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  return folder / "save.db";
}

}  // namespace

TEST_CASE("robustness: store-file saves, damaged, are set aside or used, and the game saves on") {
  const StoreSeeds seeds = MakeStoreSeeds();
  const Mutator mutator(seeds.files, Nesting::None, {.nesting = false});
  RunFamily(Family{"store-file", ".db", 500, [](const Case&) { return FreshSave(); }}, mutator,
            [](const Case& c) { return CheckStore(c, {}); });
}

TEST_CASE("robustness: store-log write-ahead logs, damaged, are set aside or used, and the game saves on") {
  const StoreSeeds seeds = MakeStoreSeeds();
  const Mutator mutator({seeds.logs[1]}, Nesting::None, {.nesting = false});
  const auto place = [](const Case&) { return fs::path(FreshSave().string() + "-wal"); };
  RunFamily(Family{"store-log", ".db-wal", 300, place}, mutator, [&](const Case& c) {
    // The save the log belongs to, whole; the log carries the damage.
    Case save = c;
    save.file = c.file.parent_path() / "save.db";
    save.bytes = seeds.files[1];
    WriteFile(save.file, save.bytes);
    return CheckStore(save, c.bytes);
  });
}
