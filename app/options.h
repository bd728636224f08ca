#pragma once
// Command-line options of the game binary.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// `--save none`: the store lives in memory only.
constexpr const char* kNoSave = "none";

struct Options {
  bool headless = false;
  std::string scriptFile;
  std::optional<std::string> startScene;
  std::optional<double> seconds;  // stop after this many virtual seconds
  std::optional<uint64_t> seed;
  std::optional<std::string> savePath;  // a file, or kNoSave
  bool offline = false;
  bool online = false;  // report an internet connection whatever the machine has
  // The ad network's load latency (seconds) and fill rate (0-1), over the settings file and the variables.
  std::optional<double> adsLatency;
  std::optional<double> adsFill;
  bool autopilot = false;  // the car AI drives the player's vehicle
  std::optional<std::string> replayFile;  // play this replay instead of starting the game
  bool help = false;
  // Windowed runs: write the last frame as a PNG and stop after `frames` frames (3 by default).
  std::optional<std::string> screenshotFile;
  std::optional<int> frames;  // also ends a plain windowed run after that many frames
  int windowWidth = 1280;
  int windowHeight = 720;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string UsageText();

}  // namespace app
