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

}  // namespace hl
