#pragma once

// Engine invariants: what holds unless the code that calls the engine is wrong. Bad content
// never reaches these: it keeps its log line naming the file and a safe default.
//
//   HL_ASSERT(condition, message)           stops the program; going on would corrupt state
//   HL_FAIL_COND(condition, message)        logs an error naming the place and returns
//   HL_FAIL_COND_V(condition, value, msg)   the same, returning `value`
//
// The message is only built when the invariant is broken.

#include <string_view>

namespace hl::detail {

[[noreturn]] void InvariantStop(const char* file, int line, const char* condition, std::string_view message);
void InvariantLog(const char* file, int line, const char* condition, std::string_view message);

}  // namespace hl::detail

#define HL_ASSERT(condition, message)                                              \
  do {                                                                             \
    if (!(condition)) {                                                            \
      ::hl::detail::InvariantStop(__FILE__, __LINE__, #condition, message);        \
    }                                                                              \
  } while (false)

#define HL_FAIL_COND(condition, message)                                           \
  do {                                                                             \
    if (condition) {                                                               \
      ::hl::detail::InvariantLog(__FILE__, __LINE__, #condition, message);         \
      return;                                                                      \
    }                                                                              \
  } while (false)

#define HL_FAIL_COND_V(condition, value, message)                                  \
  do {                                                                             \
    if (condition) {                                                               \
      ::hl::detail::InvariantLog(__FILE__, __LINE__, #condition, message);         \
      return value;                                                                \
    }                                                                              \
  } while (false)
