#pragma once
// Command-line options of the game binary. One table (OptionTable) names every option, its argument and its
// help; the parser, --help and the man page all read it, so a new option is one row.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `--save none`: the store lives in memory only (and `--settings none` the settings).
constexpr const char* kNoSave = "none";

struct Options {
  bool headless = false;
  std::string scriptFile;
  std::optional<std::string> startScene;
  std::optional<double> seconds;  // stop after this many virtual seconds
  std::optional<uint64_t> seed;
  std::optional<std::string> savePath;      // a file, or kNoSave
  std::optional<std::string> settingsPath;  // a file, or kNoSave
  bool offline = false;
  bool online = false;  // report an internet connection whatever the machine has
  // The ad network's load latency (seconds) and fill rate (0-1), over the settings file and the variables.
  std::optional<double> adsLatency;
  std::optional<double> adsFill;
  bool autopilot = false;  // the car AI drives the player's vehicle
  std::optional<std::string> replayFile;  // play this replay instead of starting the game
  bool help = false;
  bool version = false;
  // Windowed runs: write the last frame as a PNG and stop after `frames` frames (3 by default).
  std::optional<std::string> screenshotFile;
  std::optional<int> frames;  // also ends a plain windowed run after that many frames
  // The window's size for this run; without --window the size the player left it at last time.
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowSizeGiven = false;
  std::optional<int> display;           // the monitor for this run, over the settings
  bool unpaced = false;                 // windowed runs draw as fast as they can: no vsync, no sleep to 60 fps
  std::optional<std::string> graphics;  // "auto", "high" or "low", over the settings
};

// One option: "--seed", its argument's name ("N", or "" for a switch), its help (lines after the first start
// with no indent of their own), and what it does to the options (an error message, or "" when fine).
struct OptionRow {
  const char* name;
  const char* argument;
  const char* help;
  std::function<std::string(Options& options, const std::string& value)> apply;
};

const std::vector<OptionRow>& OptionTable();

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(int argc, const char* const* argv);
// "Usage: circuitrush [options]" and a line per option (continuations indented under the help).
std::string UsageText();

}  // namespace app
