#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// Log is the developer's level: what the game is doing (services starting, saves, offline
// time). Warnings and errors are faults a player's report should carry.
enum class LogLevel { Log, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

// The debug log. Warnings and errors go to standard error unless a LogCapture is listening;
// Log lines only when verbose. Captures receive every line whatever the verbosity.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Silences the echo to standard error (captures still receive every line).
  static void SetEcho(bool echo);
  // Echoes Log lines too (off by default: they are for developers).
  static void SetVerbose(bool verbose);
  static bool Verbose();
};

// Collects every log line written while it lives; captures nest, each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // Number of lines whose message equals `message` exactly.
  std::size_t Count(std::string_view message) const;
  std::size_t Count(LogLevel level, std::string_view message) const;
  // Whether any line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  friend class Debug;
  std::vector<LogEntry> entries_;
};

}  // namespace hl
