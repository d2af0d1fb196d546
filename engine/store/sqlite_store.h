#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/store_backend.h"

namespace hl {

// Opens the desktop save file at `path`, creating it when missing, and holds it for this
// process alone. Every outcome other than a plain open writes one log line:
// - a file SQLite finds damaged (not a database, corrupt, failing its check, not our table, too
//   short to be one) is moved aside with its companion files, all or none, and a fresh store
//   takes its place; so is a write-ahead log found without its database;
// - a file that cannot be written (full disk, read-only file or folder, no permission) is
//   never moved or overwritten: its values are read where they can be, and changes wait in
//   memory, retried at every write and flush until they land;
// - a file held by another copy of the game, one that cannot be read at all, a path that
//   cannot be checked or that is not a file: the game plays on a memory store.
// A save deleted while the game runs, or its log, is written again whole; changes that never
// landed are named in one line when the store closes.
// Close any earlier store on the same file first: it holds the file until it is destroyed.
// Desktop only.
std::unique_ptr<StoreBackend> OpenSqliteStore(const std::string& path);

// For tests only: called right after each transaction lands in a save file, with the changes
// it wrote, in order; an empty hook removes it. The kill storm ends the process from here.
using StoreCommitHook = std::function<void(const std::vector<StoreChange>&)>;
void SetStoreCommitHookForTests(StoreCommitHook hook);

}  // namespace hl
