// The desktop program itself, in a virtual X display: it plays in its window and quits through
// the game's quit path, and where it cannot open a window or a GL ES 3.0 context it says so
// and leaves the save as it was. Skipped, saying so, where Xvfb is not installed.
#include <doctest/doctest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/sim_run_support.h"

using sim_test::ScratchFolder;
using sim_test::ShellQuoted;

namespace {

// A virtual X server on a display number of its own choosing, stopped at the end.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int quiet = ::open("/dev/null", O_WRONLY);
      if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x1136x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (child < 0) {
      ::close(fds[0]);
      return;
    }
    pid_ = child;
    // The server writes its display number once it takes connections; an absent server
    // closes the pipe without a word.
    char buffer[32];
    std::string number;
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
      number.append(buffer, static_cast<std::size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Empty when no server could be started.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct Run {
  int status = -1;
  std::string err;
};

// Runs a program with the environment changes given (`NAME=value`, or `-u NAME` to unset).
Run RunWith(const std::string& program, const std::vector<std::string>& environment,
            const std::vector<std::string>& args) {
  const ScratchFolder scratch;
  const std::string errFile = scratch / "stderr.txt";
  // env takes its unsets before its settings.
  std::string command = "env";
  for (const std::string& change : environment) {
    if (change.rfind("-u ", 0) == 0) command += " " + change;
  }
  for (const std::string& change : environment) {
    if (change.rfind("-u ", 0) != 0) command += " " + ShellQuoted(change);
  }
  command += " " + ShellQuoted(program);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " >/dev/null 2>" + ShellQuoted(errFile);
  Run run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = sim_test::ReadAll(errFile);
  return run;
}

// The coins the save at `store` holds, read by the headless runner.
std::string CoinsIn(const std::string& store) {
  const sim_test::SimResult result = sim_test::RunSim({"--store", store, "--frames", "1", "--dump-store"});
  REQUIRE(result.status == 0);
  for (const auto& document : result.Documents()) {
    if (document.contains("KEY_COIN_AMOUNT")) return document["KEY_COIN_AMOUNT"]["value"].dump();
  }
  return "";
}

}  // namespace

TEST_CASE("the desktop game plays in its window, quits through the quit path and keeps the save") {
  const VirtualDisplay display;
  if (display.name().empty()) {
    MESSAGE("skipped: no Xvfb here to open a window on");
    return;
  }
  const ScratchFolder folder;
  const std::string store = folder / "save.db";
  REQUIRE(sim_test::RunSim({"--store", store, "--set", "KEY_COIN_AMOUNT=321", "--frames", "1"}).status == 0);

  const Run played = RunWith(HL_DESKTOP_PATH, {"DISPLAY=" + display.name(), "-u WAYLAND_DISPLAY", "ALSOFT_DRIVERS=null"},
                             {"--store", store, "--frames", "20"});
  CHECK_MESSAGE(played.status == 0, played.err);
  CHECK(CoinsIn(store) == "321");
}

TEST_CASE("without a display or a GL ES 3.0 context the desktop game says so, exits with 2 and leaves the save") {
  const VirtualDisplay display;
  struct Case {
    std::string what;
    std::vector<std::string> environment;
    const char* line;
  };
  std::vector<Case> cases = {{"no display", {"-u DISPLAY", "-u WAYLAND_DISPLAY"}, "no display to open a window on"}};
  if (!display.name().empty()) {
    cases.push_back({"an older GL only",
                     {"DISPLAY=" + display.name(), "-u WAYLAND_DISPLAY", "MESA_GLES_VERSION_OVERRIDE=2.0",
                      "MESA_GL_VERSION_OVERRIDE=2.1"},
                     "no OpenGL ES 3.0 context can be had on this display"});
  } else {
    MESSAGE("the GL version case is skipped: no Xvfb here to open a window on");
  }
  for (const Case& c : cases) {
    CAPTURE(c.what);
    const ScratchFolder folder;
    const std::string store = folder / "save.db";
    REQUIRE(sim_test::RunSim({"--store", store, "--set", "KEY_COIN_AMOUNT=321", "--frames", "1"}).status == 0);
    const Run run = RunWith(HL_DESKTOP_PATH, c.environment, {"--store", store});
    CHECK_MESSAGE(run.status == 2, run.err);
    CHECK(run.err.find(std::string("harborlight: ") + c.line) != std::string::npos);
    CHECK(CoinsIn(store) == "321");
  }
}

TEST_CASE("a stop signal (Ctrl+C in the terminal) ends the desktop game as closing its window does, not by killing it") {
  const VirtualDisplay display;
  if (display.name().empty()) {
    MESSAGE("skipped: no Xvfb here to open a window on");
    return;
  }
  for (const int signal : {SIGINT, SIGTERM}) {
    CAPTURE(signal);
    const ScratchFolder folder;
    const std::string store = folder / "save.db";
    REQUIRE(sim_test::RunSim({"--store", store, "--set", "KEY_COIN_AMOUNT=321", "--frames", "1"}).status == 0);

    const pid_t game = ::fork();
    REQUIRE(game >= 0);
    if (game == 0) {
      ::setenv("DISPLAY", display.name().c_str(), 1);
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      const int quiet = ::open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
      }
      ::execl(HL_DESKTOP_PATH, HL_DESKTOP_PATH, "--store", store.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Long enough for the window to open and play; a signal during the start quits as well.
    ::sleep(3);
    ::kill(game, signal);
    int raw = 0;
    REQUIRE(::waitpid(game, &raw, 0) == game);
    // Only the quit path returns 0 once play has begun.
    REQUIRE_MESSAGE(WIFEXITED(raw), "ended by signal " << WTERMSIG(raw));
    CHECK(WEXITSTATUS(raw) == 0);
    CHECK(CoinsIn(store) == "321");
  }
}
