/*
 * Breaks HL_ASSERT in a forked child whose stderr is a pipe, then checks in the parent how the
 * child died and what it wrote.
 */
#include <doctest/doctest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/check.h"

TEST_CASE("HL_ASSERT lets a held invariant pass and stops the program on a broken one, saying why") {
  HL_ASSERT(1 + 1 == 2, "arithmetic holds");
  int ends[2];
  REQUIRE(pipe(ends) == 0);
  const pid_t child = fork();
  REQUIRE(child >= 0);
  if (child == 0) {
    dup2(ends[1], 2);
    close(ends[0]);
    // The abort is the child's end, not a crash for the test runner's handler to report.
    signal(SIGABRT, SIG_DFL);
    const int parts = 0;
    HL_ASSERT(parts > 0, "a share needs parts");
    // Reached only if the assert lets the child go on; the normal exit then fails WIFSIGNALED in
    // the parent.
    _exit(0);
  }
  // read reports the end only once no write end is open, so the parent must drop its own copy or
  // the loop would wait forever.
  close(ends[1]);
  std::string said;
  char buffer[256];
  ssize_t n;
  while ((n = read(ends[0], buffer, sizeof buffer)) > 0) said.append(buffer, static_cast<std::size_t>(n));
  close(ends[0]);
  int status = 0;
  REQUIRE(waitpid(child, &status, 0) == child);
  CHECK(WIFSIGNALED(status));
  CHECK(WTERMSIG(status) == SIGABRT);
  CHECK(said.find("a share needs parts") != std::string::npos);
  CHECK(said.find("parts > 0") != std::string::npos);
}
