#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store_value.h"

namespace hl {

// A save as one line of text that a player carries to another device or browser, as a code to
// copy or as a file holding it: "HLSAVE1-", the entries in base64url, "-", and a CRC-32 of
// them in hex. Each entry is its escaped key, a tab and its record ("i:250"), one per line,
// ordered by key. Spaces and line breaks in a pasted code are ignored.
std::string ExportSaveCode(const std::vector<StoreEntry>& entries);

enum class SaveCodeFault {
  None,
  NotASave,  // not a save code of this game at all
  Newer,     // a save code of a later version of the game
  Damaged,   // cut short, mistyped or changed: the check does not match
};

struct SaveCodeRead {
  SaveCodeFault fault = SaveCodeFault::None;
  std::string detail;  // for the log, in English
  std::vector<StoreEntry> entries;
};

// Checks the whole code before anything is taken from it; entries only where fault is None.
SaveCodeRead ReadSaveCode(std::string_view text);

// Replaces everything the save store holds by `entries`, as one write group, and saves.
void ReplaceSaveStore(const std::vector<StoreEntry>& entries);

}  // namespace hl
