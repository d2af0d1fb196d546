#pragma once

#include <memory>

#include "engine/store/store_backend.h"

namespace hl {

// The save store in the browser's localStorage, one item per key under "harborlight:". Each
// write is stored at once; a write group goes in as one journal item first, so a tab closed
// mid-group keeps all of it or none. Items that are not ours to read are skipped with one log
// line and their keys read as defaults. When the storage is full, changes wait in memory
// (one log line) and are retried at every later write and save. Where the browser gives no
// storage at all, the store lives in memory, with one log line. The backend does not keep
// progress (StoreBackend::Keeps) while changes wait, nor ever without storage.
// Web only.
std::unique_ptr<StoreBackend> OpenLocalStorageStore();

// The web front end calls this once at start, before the game reads the store: it opens the
// store above and installs it as the save store's backend; where progress will not be kept
// (SaveStore::IsPersistent), the game tells the player once. It also asks the
// browser to keep the site's storage (navigator.storage.persist(); the answer is logged), as
// some browsers clear the data of a site unused for a week. Returns whether progress is kept.
// Web only.
bool InstallBrowserStore();

}  // namespace hl
