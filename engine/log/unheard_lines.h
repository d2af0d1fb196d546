#pragma once

#include <string_view>

#include "engine/log/debug.h"

namespace hl {

// Sees every line written while no LogCapture listens. The tests set one that fails the
// running case on an error line: a test that expects an error captures the log.
using UnheardLineWatcher = void (*)(LogLevel level, std::string_view message);
void SetUnheardLineWatcher(UnheardLineWatcher watcher);

}  // namespace hl
