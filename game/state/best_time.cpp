/*
 * Converts best race times between float seconds and the saved text, and tells when a text holds
 * no usable record.
 */
#include "game/state/best_time.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "game/state/save_keys.h"

namespace {
constexpr int kSignificantDigits = 7;
}

std::string FormatBestTime(float seconds) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::general, kSignificantDigits);
  return std::string(text, result.ptr);
}

std::optional<float> ParseBestTime(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars stops quietly at the first character it cannot use and accepts "inf", hence both
  // later tests: "83.4x" fails on the end pointer.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsNoRecord(const std::string& text) {
  static const float noRecord = *ParseBestTime(keys::kNoBestTime);
  const std::optional<float> value = ParseBestTime(text);
  return !value || *value == noRecord;
}
