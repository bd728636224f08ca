#pragma once
// Command-line options of the game binary.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string scriptFile;
  std::optional<std::string> startScene;
  std::optional<double> seconds;  // stop after this many virtual seconds
  std::optional<uint64_t> seed;
  std::optional<std::string> savePath;
  bool offline = false;
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string UsageText();

}  // namespace app
