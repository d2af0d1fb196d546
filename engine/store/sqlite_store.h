#pragma once

#include <memory>
#include <string>

#include "engine/store/store_backend.h"

namespace hl {

// Opens the desktop save file at `path`, creating it when missing. A file that cannot be
// used is moved aside (never deleted) with one log line and a fresh store takes its place;
// when no file can be used at all the game plays on a memory store. Desktop only.
std::unique_ptr<StoreBackend> OpenSqliteStore(const std::string& path);

}  // namespace hl
