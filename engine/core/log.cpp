/*
 * Escapes each message, then echoes it to stderr and stores it in a bounded buffer that can be
 * searched or copied. Echo and append happen under one lock, so messages from several threads keep
 * the same order in both. Escaping needs no shared state and runs before the lock.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace cr {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

std::string EscapeControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, because a signed char would make UTF-8 bytes negative and send them to the
    // escapes.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
      continue;
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
      }
    }
  }
  return out;
}

void Logger::Write(LogLevel level, std::string_view raw) {
  const std::string text = EscapeControlBytes(raw);
  std::lock_guard lock(mutex_);
  if (echo_ && level >= kMinEcho) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
  // At 4096 lines the oldest 2048 go at once, so the remaining lines are not shifted on every
  // write.
  if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
  lines_.push_back({level, text});
}

// Returns a copy, which stays valid while other threads keep logging.
std::vector<LogLine> Logger::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Logger::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool Logger::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Logger::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace cr
