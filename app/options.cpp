/*
 * Turns the command line into an Options value and prints the same options as help. One table
 * drives both: ParseOptions finds the row for each argument, takes a value when the row names one
 * and calls the row's apply, which stores it or says why not. UsageText walks the same rows. A
 * message that is not empty means failure, and the first one ends the loop; combinations of
 * options are checked after it.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "engine/core/clip.h"
#include "engine/core/number_text.h"
#include "engine/render/graphics_quality.h"

namespace app {

namespace {

// The --seconds message spells this limit out as 1e9, so the two change together.
constexpr double kMaxSeconds = 1e9;
// Continuation lines of help in the table carry no indent; UsageText adds this many spaces.
constexpr size_t kHelpColumn = 20;

// A seed is any 64-bit pattern; from_chars reads the unsigned range the shared parser does not.
bool ParseSeed(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  // Reading must stop exactly at the end, so '12x' is refused; an empty text, a minus sign or a
  // number above 2^64-1 fails through ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "1280x720": two whole numbers of pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  // Both sizes are parsed before either output is written, so a bad height leaves the width as it
  // was. The upper bound also keeps the narrowing to int exact.
  int64_t w = 0, h = 0;
  if (!cr::ParseWhole(text.substr(0, x), 1, 16384, w) || !cr::ParseWhole(text.substr(x + 1), 1, 16384, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Quoted input in a message, cut to a readable length.
std::string Got(const std::string& text) { return ", got '" + cr::Clip(text) + "'"; }

// A file path, the word none, never empty or a folder.
std::string FileOrNone(const char* option, const std::string& v, std::optional<std::string>& out) {
  std::error_code ec;
  if (v.empty()) return std::string(option) + " needs a file path or none";
  // The error_code overload does not throw, and a path that does not exist yet is no folder, so a
  // new file is accepted. The word none skips the check, even where a folder has that name.
  if (v != kNoSave && std::filesystem::is_directory(v, ec))
    return std::string(option) + " needs a file, not the folder '" + cr::Clip(v) + "'";
  out = v;
  return "";
}

// Each apply stores its value and returns an empty string, or returns the reason for a refusal
// without storing anything. In the short form the comma operator makes the assignment first and
// then yields the empty text. Rows appear in --help and the man page in this order.
std::vector<OptionRow> MakeTable() {
  using O = Options;
  using S = const std::string&;
  return {
      {"--headless", "", "no window, silent audio, fixed 1/60 s virtual frames, as fast as possible",
       [](O& o, S) { return o.headless = true, ""; }},
      {"--script", "FILE", "run a driver script between frames (exit 0 at its end, 1 on a failure)",
       [](O& o, S v) {
         // An empty path would read as "no script" and the run would never end.
         if (v.empty()) return std::string("--script needs a file path");
         return o.scriptFile = v, std::string();
       }},
      {"--scene", "NAME", "start scene (default \"Inicio\")", [](O& o, S v) { return o.startScene = v, ""; }},
      {"--seconds", "S", "stop after S virtual seconds (a failure if a --script has not ended by then)",
       [](O& o, S v) -> std::string {
         double s = 0;
         if (!cr::ParseNumber(v, 0, kMaxSeconds, s)) return "--seconds needs a number of seconds from 0 to 1e9" + Got(v);
         return o.seconds = s, "";
       }},
      {"--seed", "N", "seed of the random source",
       [](O& o, S v) -> std::string {
         uint64_t s = 0;
         if (!ParseSeed(v, s)) return "--seed needs a whole number from 0 to 2^64-1" + Got(v);
         return o.seed = s, "";
       }},
      {"--save", "PATH",
       "save file (default $XDG_DATA_HOME/circuitrush/save.db); the word none keeps\n"
       "progress in memory only (write ./none for a file of that name); an empty\n"
       "path or a folder is refused",
       [](O& o, S v) { return FileOrNone("--save", v, o.savePath); }},
      {"--settings", "PATH",
       "settings file (default $XDG_CONFIG_HOME/circuitrush/settings.json: window,\n"
       "display, driving keys); none keeps them in memory only",
       [](O& o, S v) { return FileOrNone("--settings", v, o.settingsPath); }},
      {"--offline", "", "report no internet connection", [](O& o, S) { return o.offline = true, ""; }},
      {"--online", "", "report an internet connection", [](O& o, S) { return o.online = true, ""; }},
      {"--ads-latency", "S", "seconds an ad takes to load, 0 to 60 (over the ads settings)",
       [](O& o, S v) -> std::string {
         double s = 0;
         if (!cr::ParseNumber(v, 0, 60, s)) return "--ads-latency needs seconds from 0 to 60" + Got(v);
         return o.adsLatency = s, "";
       }},
      {"--ads-fill", "RATE", "share of ad loads that get an ad, 0 to 1 (over the ads settings)",
       [](O& o, S v) -> std::string {
         double f = 0;
         if (!cr::ParseNumber(v, 0, 1, f)) return "--ads-fill needs a rate from 0 to 1" + Got(v);
         return o.adsFill = f, "";
       }},
      {"--autopilot", "", "the car AI drives the player's vehicle (along the active \"Waypoints\")",
       [](O& o, S) { return o.autopilot = true, ""; }},
      {"--replay", "FILE", "play a recorded race (the last one is <save folder>/replays/last.replay)",
       [](O& o, S v) -> std::string {
         if (v.empty()) return "--replay needs a replay file";
         return o.replayFile = v, "";
       }},
      {"--window", "WxH", "window size in pixels (default: the size it had when the game last closed)",
       [](O& o, S v) -> std::string {
         if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) return "--window needs a size like 1280x720" + Got(v);
         // Set only once a size has parsed; OpenWindow then takes it over the remembered one, and
         // RememberWindow does not store it.
         return o.windowSizeGiven = true, "";
       }},
      {"--display", "N", "the monitor to open the window on, 0 for the first (over the settings)",
       [](O& o, S v) -> std::string {
         int64_t n = 0;
         if (!cr::ParseWhole(v, 0, 63, n)) return "--display needs a monitor number from 0 to 63" + Got(v);
         return o.display = static_cast<int>(n), "";
       }},
      {"--screenshot", "FILE", "run in a window for --frames frames, write the last one as a PNG and exit",
       [](O& o, S v) { return o.screenshotFile = v, ""; }},
      {"--frames", "N", "frames to run in a window (default 3 with --screenshot)",
       [](O& o, S v) -> std::string {
         int64_t n = 0;
         if (!cr::ParseWhole(v, 1, 1000000, n)) return "--frames needs a whole number of frames" + Got(v);
         return o.frames = static_cast<int>(n), "";
       }},
      {"--unpaced", "", "draw as fast as the machine can (no vsync, no 60 fps timer), to see the real cost",
       [](O& o, S) { return o.unpaced = true, ""; }},
      {"--graphics", "MODE",
       "auto (render scale and scenery reach follow the frame rate), high or low\n(over the settings)",
       [](O& o, S v) -> std::string {
         // Only the name is checked here; the text itself is kept, and RunWindowed passes it to
         // the settings for this run.
         if (!cr::ParseGraphicsMode(v)) return "--graphics needs auto, high or low" + Got(v);
         return o.graphics = v, "";
       }},
      {"--version", "", "print the game's name and version", [](O& o, S) { return o.version = true, ""; }},
      {"--help", "", "this text", [](O& o, S) { return o.help = true, ""; }},
  };
}

// Names match exactly. The short -h is an alias resolved here, with no row of its own, so the help
// lists only --help.
const OptionRow* Find(const std::string& name) {
  if (name == "-h") return Find("--help");
  for (const OptionRow& row : OptionTable())
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

const std::vector<OptionRow>& OptionTable() {
  // Built on the first call and kept until the program ends, so the row pointers that Find returns
  // stay valid.
  static const std::vector<OptionRow> table = MakeTable();
  return table;
}

std::string UsageText() {
  std::string out = "Usage: circuitrush [options]\n";
  for (const OptionRow& row : OptionTable()) {
    std::string head = std::string("  ") + row.name + (*row.argument ? std::string(" ") + row.argument : "");
    // Pads the name to column 20, or by one space if it is longer: '  --screenshot FILE' has 19
    // characters and gets one space, '  --seed N' has 10 and gets ten.
    head.resize(std::max(head.size() + 1, kHelpColumn), ' ');
    std::string help = row.help;
    for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
      help.insert(at + 1, kHelpColumn, ' ');
    out += head + help + "\n";
  }
  return out;
}

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult r;
  Options& o = r.options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const OptionRow* row = Find(arg);
    if (!row) return r.error = "unknown option '" + cr::Clip(arg) + "'", r;
    std::string value;
    if (*row->argument) {
      if (i + 1 >= argc) return r.error = "option " + cr::Clip(arg) + " needs a value", r;
      // The next argument is the value whatever it looks like, so '--scene --help' asks for a
      // scene named --help. The extra step keeps the loop from reading it as an option.
      value = argv[++i];
    }
    if (std::string why = row->apply(o, value); !why.empty()) return r.error = why, r;
  }
  // Checked after the loop so that the order of the options does not matter.
  if (o.online && o.offline) return r.error = "--online and --offline cannot go together", r;
  if (o.headless && (o.screenshotFile || o.frames))
    r.error =
        std::string(o.screenshotFile ? "--screenshot" : "--frames") + " needs a window; it cannot go with --headless";
  return r;
}

}  // namespace app
