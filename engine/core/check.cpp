#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log/debug.h"

namespace hl::detail {
namespace {

std::string Describe(const char* file, int line, const char* condition, std::string_view message) {
  return std::string(message) + " (" + file + ":" + std::to_string(line) + ": " + condition + ")";
}

}  // namespace

void InvariantStop(const char* file, int line, const char* condition, std::string_view message) {
  // Straight to standard error: a capture listening in a test must not swallow the reason.
  std::fprintf(stderr, "error: invariant broken, stopping: %s\n", Describe(file, line, condition, message).c_str());
  std::abort();
}

void InvariantLog(const char* file, int line, const char* condition, std::string_view message) {
  Debug::LogError(Describe(file, line, condition, message));
}

}  // namespace hl::detail
