/*
 * Routes each log line either to the live captures or, when there are none, to standard error and
 * the watcher. The level shortcuts all pass through Debug::Write, which reads settings kept in
 * function-local statics. A LogCapture enters itself in the shared list when built and leaves it
 * when destroyed.
 */
#include "engine/log/debug.h"

#include <algorithm>
#include <cstdio>

#include "engine/log/unheard_lines.h"

namespace hl {
namespace {

// The pointers are not owned; each stays valid because the capture's destructor takes it out.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

bool& Echo() {
  static bool echo = true;
  return echo;
}

bool& VerboseFlag() {
  static bool verbose = false;
  return verbose;
}

UnheardLineWatcher& Watcher() {
  static UnheardLineWatcher watcher = nullptr;
  return watcher;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Log: break;
  }
  return "";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
  auto& captures = Captures();
  // Each capture stores its own copy, so the caller's text need not outlive the call.
  for (LogCapture* capture : captures) capture->entries_.push_back({level, std::string(message)});
  if (!captures.empty()) return;
  if (Echo() && (level != LogLevel::Log || VerboseFlag())) {
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  }
  // Outside the echo test, so the watcher also hears lines that echo or verbosity kept from
  // standard error.
  if (UnheardLineWatcher watcher = Watcher()) watcher(level, message);
}

void SetUnheardLineWatcher(UnheardLineWatcher watcher) { Watcher() = watcher; }

void Debug::SetEcho(bool echo) { Echo() = echo; }
void Debug::SetVerbose(bool verbose) { VerboseFlag() = verbose; }
bool Debug::Verbose() { return VerboseFlag(); }

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = Captures();
  // Removes by value, so captures may end in any order.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::size_t LogCapture::Count(std::string_view message) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; }));
}

std::size_t LogCapture::Count(LogLevel level, std::string_view message) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message == message;
  }));
}

bool LogCapture::Contains(std::string_view fragment) const {
  // An empty fragment is found in every message, so the result then says whether there are lines
  // at all.
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

}  // namespace hl
