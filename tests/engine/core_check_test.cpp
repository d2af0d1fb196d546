/*
 * Checks that HL_FAIL_COND and HL_FAIL_COND_V leave the calling function on a broken invariant and
 * log one error for it. Both helpers build their text through Message, whose shared counter shows
 * whether the message expression ran at all.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/core/check.h"
#include "engine/log/debug.h"

namespace {

int builds = 0;

std::string Message(const char* text) {
  ++builds;
  return text;
}

void Halve(int* value) {
  HL_FAIL_COND(value == nullptr, Message("Halve needs a value"));
  *value /= 2;
}

int Share(int total, int parts) {
  HL_FAIL_COND_V(parts <= 0, 0, Message("Share needs at least one part"));
  return total / parts;
}

}  // namespace

TEST_CASE("a broken invariant is an error line naming the place and the condition; the call returns") {
  hl::LogCapture log;
  // The counter lives outside the test case, so it is set to zero before the calls it has to
  // count.
  builds = 0;
  int value = 8;
  Halve(&value);
  CHECK(value == 4);
  CHECK(Share(9, 3) == 3);
  // The message is built only when the invariant breaks.
  CHECK(builds == 0);
  CHECK(log.entries().empty());

  Halve(nullptr);
  // The division by zero is not reached, since the macro returns its second argument, 0, first.
  CHECK(Share(9, 0) == 0);
  CHECK(builds == 2);
  REQUIRE(log.entries().size() == 2);
  for (const hl::LogEntry& entry : log.entries()) CHECK(entry.level == hl::LogLevel::Error);
  const std::string& first = log.entries()[0].message;
  CHECK(first.find("Halve needs a value") != std::string::npos);
  CHECK(first.find("core_check_test.cpp:") != std::string::npos);
  CHECK(first.find("value == nullptr") != std::string::npos);
  CHECK(log.entries()[1].message.find("parts <= 0") != std::string::npos);
}
