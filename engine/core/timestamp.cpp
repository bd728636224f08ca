/*
 * Formats a time using localtime_r, which fills the caller's tm rather than shared storage.
 */
#include "engine/core/timestamp.h"

namespace cr {

std::string FileTimestamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return text;
}

}  // namespace cr
