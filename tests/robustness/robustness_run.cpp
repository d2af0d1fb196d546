/*
 * Drives a loader's check over a range of mutants and reports each one that goes wrong. For every
 * case RunFamily derives a generator, makes the mutant, writes it to disk, prepares a last message
 * and then runs the check under a time limit. A returned problem or an escaped exception becomes a
 * test failure and the loop goes on. A crash or a hang ends the process, and the prepared message
 * in gDyingWords then tells which case it was. Settings come from the environment and are read
 * once.
 */
#include "tests/robustness/robustness_run.h"

#include <doctest/doctest.h>

#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <signal.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define HL_ROBUST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Has its own #if because a compiler without __has_feature could not parse the call in a combined
// condition.
#define HL_ROBUST_ASAN 1
#endif
#endif
#ifdef HL_ROBUST_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace robustness {
namespace {

namespace fs = std::filesystem;

// False for an unset or empty variable and for trailing characters, as in "12x". The output may be
// overwritten even then, so it counts only when the result is true.
bool ParseWhole(const char* text, std::uint64_t& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return *end == '\0';
}

RunSettings ReadSettings() {
  RunSettings settings;
  std::uint64_t value = 0;
  if (ParseWhole(std::getenv("HL_ROBUST_SEED"), value)) settings.seed = value;
  if (const char* cases = std::getenv("HL_ROBUST_CASES"); cases && *cases) {
    const std::string text = cases;
    if (text.back() == 'x') {
      // strtod stops at the "x": "20x" gives 20, which turns a default of 500 cases into 10000.
      settings.casesScale = std::strtod(text.c_str(), nullptr);
    } else if (ParseWhole(cases, value)) {
      settings.cases = value;
    }
  }
  if (ParseWhole(std::getenv("HL_ROBUST_CASE"), value)) settings.onlyCase = static_cast<std::int64_t>(value);
  if (const char* seconds = std::getenv("HL_ROBUST_CASE_SECONDS"); seconds && *seconds) {
    settings.caseSeconds = std::strtod(seconds, nullptr);
  }
  return settings;
}

// What a dying process prints: the case it was in. Written before each case, so that a
// signal handler or a sanitizer's last words need nothing but write().
char gDyingWords[2048];

// Runs inside signal handlers, so it keeps to strlen and write, without allocation or stdio. An
// empty buffer means no case is under way.
void SayDyingWords() {
  const std::size_t length = std::strlen(gDyingWords);
  if (length > 0) {
    const ssize_t written = ::write(2, gDyingWords, length);
    static_cast<void>(written);
  }
}

void OnFatalSignal(int signal) {
  SayDyingWords();
  // With the default action back, raising the signal again ends the process by that signal, so the
  // caller sees a crash and not a normal exit.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallDyingWords() {
  // Every family calls this, but the handlers are needed once per process.
  static bool installed = false;
  if (installed) return;
  installed = true;
#ifdef HL_ROBUST_ASAN
  // The sanitizers report faults themselves and then call this.
  __sanitizer_set_death_callback(SayDyingWords);
#else
  std::signal(SIGSEGV, OnFatalSignal);
  std::signal(SIGBUS, OnFatalSignal);
  std::signal(SIGFPE, OnFatalSignal);
#endif
  std::signal(SIGABRT, OnFatalSignal);
}

// Ends the run, naming the case, when one case has taken far longer than any should.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  // The thread must be joined before the members it uses go away; the notify spares waiting out
  // the current sleep.
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Begin() {
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = true;
    start_ = std::chrono::steady_clock::now();
  }
  void End() {
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = false;
  }

 private:
  // Holds the mutex except while waiting, so Begin and End cannot change the state in the middle
  // of a test. It looks about every 250 ms, so an overrun is noticed slightly late, and an early
  // wake-up does no harm.
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(250));
      if (!active_) continue;
      const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start_;
      if (taken.count() > Settings().caseSeconds) {
        std::fprintf(stderr, "robustness: a case has run for over %.0f s (HL_ROBUST_CASE_SECONDS)\n",
                     Settings().caseSeconds);
        SayDyingWords();
        // The stuck case cannot be stopped from here. _Exit skips static destructors, one of which
        // would have this thread join itself.
        std::_Exit(3);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool active_ = false;
  bool stop_ = false;
  std::chrono::steady_clock::time_point start_;
  // Declared last because members are built in order: the thread starts at once and uses all those
  // above.
  std::thread thread_;
};

Watchdog& TheWatchdog() {
  static Watchdog watchdog;
  return watchdog;
}

// Seed, family name and index are enough to rebuild a case, so the case count is left out. The
// filter finds the test only if its title contains the family name.
std::string Repro(const Family& family, std::uint64_t index) {
  return "HL_ROBUST_SEED=" + std::to_string(Settings().seed) + " HL_ROBUST_CASE=" + std::to_string(index) +
         " tests/robustness/robustness_tests -tc='*" + family.name + "*'";
}

}  // namespace

const RunSettings& Settings() {
  static const RunSettings settings = ReadSettings();
  return settings;
}

fs::path WorkFolder() {
  static const fs::path folder = [] {
    // One folder per process, as ctest runs the families side by side. Folders of runs that
    // have ended go when the next run starts; until then they hold the last mutants for a look.
    const fs::path parent = fs::path(HL_BINARY_DIR) / "robustness";
    const std::string prefix = "work-";
    std::error_code ignored;
    fs::create_directories(parent);
    for (const auto& entry : fs::directory_iterator(parent, ignored)) {
      const std::string name = entry.path().filename().string();
      // Searching at position 0 only makes this a "starts with" test.
      if (name.rfind(prefix, 0) != 0) continue;
      const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str() + prefix.size(), nullptr, 10));
      // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
      // gone; EPERM would mean it runs under another user. A name without a number parses as 0 and
      // is left alone.
      if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ignored);
    }
    const fs::path path = parent / (prefix + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RunFamily(const Family& family, const Mutator& mutator, const Check& check) {
  REQUIRE(mutator.seedCount() > 0);
  InstallDyingWords();
  Watchdog& watchdog = TheWatchdog();
  const RunSettings& settings = Settings();
  // An explicit count wins over the scale. From here on it serves as the end of the range, itself
  // excluded: HL_ROBUST_CASE=312 gives first 312 and cases 313.
  std::uint64_t cases =
      settings.cases > 0 ? settings.cases : static_cast<std::uint64_t>(family.defaultCases * settings.casesScale);
  std::uint64_t first = 0;
  if (settings.onlyCase >= 0) {
    first = static_cast<std::uint64_t>(settings.onlyCase);
    cases = first + 1;
  }
  // A second copy of the mutant, as the check may change or move the file it is given.
  const fs::path last = WorkFolder() / ("last-" + family.name + family.extension);
  const fs::path failures = fs::path(HL_BINARY_DIR) / "robustness" / "failures";
  MESSAGE(family.name << ": cases " << first << " to " << cases - 1 << ", seed " << settings.seed);
  // Reported, not judged: a slow case is worth a look before it becomes a hang.
  double total = 0.0, slowest = 0.0;
  std::uint64_t slowestIndex = first;
  for (std::uint64_t index = first; index < cases; ++index) {
    hl::Rng rng = CaseRng(settings.seed, family.name, index);
    Case c;
    c.index = index;
    c.bytes = mutator.Make(rng, c.how);
    WriteFile(last, c.bytes);
    // The place callback runs before the write because it may clear the folder the file goes into.
    c.file = family.place ? family.place(c) : WorkFolder() / (family.name + family.extension);
    WriteFile(c.file, c.bytes);
    // Formatted now because a signal handler could not do it. The damage text is held to 600
    // characters to leave room for the path and the repro line.
    std::snprintf(gDyingWords, sizeof gDyingWords,
                  "robustness: %s case %llu (seed %llu) did not finish; damage: %.600s; mutant in %s; again: %s\n",
                  family.name.c_str(), static_cast<unsigned long long>(index),
                  static_cast<unsigned long long>(settings.seed), c.how.c_str(), last.c_str(),
                  Repro(family, index).c_str());
    std::string problem;
    // The clock starts after the files are written, so only the check counts.
    watchdog.Begin();
    const auto start = std::chrono::steady_clock::now();
    try {
      problem = check(c);
    } catch (const std::exception& e) {
      problem = std::string("an exception escaped the loader: ") + e.what();
    } catch (...) {
      problem = "an exception escaped the loader";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    watchdog.End();
    total += seconds;
    if (seconds > slowest) {
      slowest = seconds;
      slowestIndex = index;
    }
    // Emptied so that a later crash outside a check is not blamed on this case.
    gDyingWords[0] = '\0';
    if (problem.empty()) continue;
    // Kept outside the work folder, which a later run deletes. Seed and index in the name keep
    // failures from overwriting one another.
    const fs::path kept = failures / (family.name + "-seed" + std::to_string(settings.seed) + "-case" +
                                      std::to_string(index) + family.extension);
    WriteFile(kept, c.bytes);
    // FAIL_CHECK records the failure and carries on, so one run can report several cases.
    FAIL_CHECK(family.name << " case " << index << " (" << c.how << "): " << problem << "\n  mutant: "
                           << kept.string() << "\n  again: " << Repro(family, index));
  }
  char timing[160];
  std::snprintf(timing, sizeof timing, "%s: %.1f ms a case on average, the slowest case %llu took %.1f ms",
                family.name.c_str(), 1000.0 * total / static_cast<double>(cases - first),
                static_cast<unsigned long long>(slowestIndex), 1000.0 * slowest);
  MESSAGE(timing);
}

// Empty when nothing above plain log level was captured, which callers use as the test for a quiet
// log. Each message is cut to 300 characters.
std::string WarningsOf(const hl::LogCapture& log) {
  std::string text;
  for (const hl::LogEntry& entry : log.entries()) {
    if (entry.level == hl::LogLevel::Log) continue;
    text += "\n    " + entry.message.substr(0, 300);
  }
  return text;
}

}  // namespace robustness
