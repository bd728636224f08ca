#pragma once
// Log lines at three levels, to stderr and to a buffer that tests read back. A message is one line: control
// bytes in it (a newline in a key from a user's file, a terminal escape from a script) are written escaped,
// so outside text can neither forge a line of its own nor drive the terminal.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Logger {
 public:
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Tests read what was logged; safe from any thread.
  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear();

  void SetEcho(bool toStderr) { echo_ = toStderr; }

 private:
  static constexpr std::size_t kMaxLines = 4096;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  bool echo_ = true;
  static constexpr LogLevel kMinEcho = LogLevel::Info;  // quieter lines stay in the log only
};

const char* LogLevelName(LogLevel level);

// `text` with every control byte written as an escape: \n, \r, \t, and \xHH for the rest (an ESC is \x1b).
// Printable text and UTF-8 pass unchanged.
std::string EscapeControlBytes(std::string_view text);

}  // namespace cr
