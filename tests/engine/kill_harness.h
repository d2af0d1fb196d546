#pragma once

// Kills a forked copy of the test outright in the middle of its work, as a phone kills a game.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace kill_harness {

// Forks a child running `body`, which calls `ready` once its work is under way and never
// returns. After the first `ready` the parent waits `delay`, kills the child with SIGKILL and
// reaps it; the case fails when the child ended any other way.
inline void KillMidWork(const std::function<void(const std::function<void()>& ready)>& body,
                        std::chrono::microseconds delay) {
  int ends[2];
  REQUIRE(pipe(ends) == 0);
  const pid_t child = fork();
  REQUIRE(child >= 0);
  if (child == 0) {
    close(ends[0]);
    bool told = false;
    body([&] {
      if (!told) told = write(ends[1], "x", 1) == 1;
    });
    _exit(1);
  }
  close(ends[1]);
  char byte;
  REQUIRE(read(ends[0], &byte, 1) == 1);
  close(ends[0]);
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  int status = 0;
  REQUIRE(waitpid(child, &status, 0) == child);
  REQUIRE(WIFSIGNALED(status));
}

}  // namespace kill_harness
