#pragma once

#include <memory>

#include "engine/store/store_backend.h"

namespace hl {

// The save store in the browser's IndexedDB, which the page's script opened and read before
// the game started: one item per key, written in transactions with strict durability that
// each hold whole write groups, gathered for a moment (a lock pays every frame), so a
// browser killed at any time keeps every group whole or not at all and the disk holds a
// change well within a second. A save (the page going away) writes at once. The first start
// moves what an older page kept in localStorage over, whole. Items that are not ours to read
// are skipped with one log line and their keys read as defaults. When the storage refuses a
// write (full), the changes wait, one log line says so, and they are retried every few
// seconds and with every later change; meanwhile the backend does not keep progress
// (StoreBackend::Keeps). Null where the page could not open IndexedDB. Web only.
std::unique_ptr<StoreBackend> OpenIndexedDbStore();

// IndexedDB where the page has it, else localStorage (OpenLocalStorageStore), with one line.
std::unique_ptr<StoreBackend> OpenBrowserStore();

// The web front end calls this once at start, before the game reads the store: it opens the
// store above and installs it as the save store's backend; where progress will not be kept
// (SaveStore::IsPersistent), the game tells the player once. It also asks the
// browser to keep the site's storage (navigator.storage.persist(); the answer is logged), as
// some browsers clear the data of a site unused for a week. Returns whether progress is kept.
// Web only.
bool InstallBrowserStore();

}  // namespace hl
