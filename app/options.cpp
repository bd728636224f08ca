#include "app/options.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "engine/core/clip.h"
#include "engine/core/number_text.h"

namespace app {

namespace {

constexpr double kMaxSeconds = 1e9;

// A seed is any 64-bit pattern; from_chars reads the unsigned range the shared parser does not.
bool ParseSeed(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "1280x720": two whole numbers of pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  if (!cr::ParseWhole(text.substr(0, x), 1, 16384, w) || !cr::ParseWhole(text.substr(x + 1), 1, 16384, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Quoted input in a message, cut to a readable length.
std::string Got(const std::string& text) { return ", got '" + cr::Clip(text) + "'"; }

}  // namespace

std::string UsageText() {
  return "Usage: circuitrush [options]\n"
         "  --headless        no window, silent audio, fixed 1/60 s virtual frames, as fast as possible\n"
         "  --script FILE     run a driver script between frames (exit 0 at its end, 1 on a failure)\n"
         "  --scene NAME      start scene (default \"Inicio\")\n"
         "  --seconds S       stop after S virtual seconds (a failure if a --script has not ended by then)\n"
         "  --seed N          seed of the random source\n"
         "  --save PATH       save file (default $XDG_DATA_HOME/circuitrush/save.db); the word none keeps\n"
         "                    progress in memory only (write ./none for a file of that name); an empty\n"
         "                    path or a folder is refused\n"
         "  --offline         report no internet connection\n"
         "  --online          report an internet connection\n"
         "  --ads-latency S   seconds an ad takes to load, 0 to 60 (over the ads settings)\n"
         "  --ads-fill RATE   share of ad loads that get an ad, 0 to 1 (over the ads settings)\n"
         "  --autopilot       the car AI drives the player's vehicle (along the active \"Waypoints\")\n"
         "  --replay FILE     play a recorded race (the last one is <save folder>/replays/last.replay)\n"
         "  --window WxH      window size in pixels (default 1280x720)\n"
         "  --screenshot FILE run in a window for --frames frames, write the last one as a PNG and exit\n"
         "  --frames N        frames to run in a window (default 3 with --screenshot)\n"
         "  --help            this text\n";
}

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult r;
  Options& o = r.options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        r.error = "option " + cr::Clip(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--offline") {
      o.offline = true;
    } else if (arg == "--online") {
      o.online = true;
    } else if (arg == "--ads-latency") {
      if (!value(v)) return r;
      double s = 0;
      if (!cr::ParseNumber(v, 0, 60, s)) return r.error = "--ads-latency needs seconds from 0 to 60" + Got(v), r;
      o.adsLatency = s;
    } else if (arg == "--ads-fill") {
      if (!value(v)) return r;
      double f = 0;
      if (!cr::ParseNumber(v, 0, 1, f)) return r.error = "--ads-fill needs a rate from 0 to 1" + Got(v), r;
      o.adsFill = f;
    } else if (arg == "--autopilot") {
      o.autopilot = true;
    } else if (arg == "--replay") {
      if (!value(v)) return r;
      if (v.empty()) return r.error = "--replay needs a replay file", r;
      o.replayFile = v;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--script") {
      if (!value(o.scriptFile)) return r;
    } else if (arg == "--scene") {
      if (!value(v)) return r;
      o.startScene = v;
    } else if (arg == "--save") {
      if (!value(v)) return r;
      std::error_code ec;
      if (v.empty()) return r.error = "--save needs a file path or none", r;
      if (v != kNoSave && std::filesystem::is_directory(v, ec))
        return r.error = "--save needs a file, not the folder '" + cr::Clip(v) + "'", r;
      o.savePath = v;
    } else if (arg == "--seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!cr::ParseNumber(v, 0, kMaxSeconds, s))
        return r.error = "--seconds needs a number of seconds from 0 to 1e9" + Got(v), r;
      o.seconds = s;
    } else if (arg == "--seed") {
      if (!value(v)) return r;
      uint64_t s = 0;
      if (!ParseSeed(v, s)) return r.error = "--seed needs a whole number from 0 to 2^64-1" + Got(v), r;
      o.seed = s;
    } else if (arg == "--screenshot") {
      if (!value(v)) return r;
      o.screenshotFile = v;
    } else if (arg == "--frames") {
      if (!value(v)) return r;
      int64_t n = 0;
      if (!cr::ParseWhole(v, 1, 1000000, n)) return r.error = "--frames needs a whole number of frames" + Got(v), r;
      o.frames = static_cast<int>(n);
    } else if (arg == "--window") {
      if (!value(v)) return r;
      if (!ParseWindowSize(v, o.windowWidth, o.windowHeight))
        return r.error = "--window needs a size like 1280x720" + Got(v), r;
    } else {
      r.error = "unknown option '" + cr::Clip(arg) + "'";
      return r;
    }
  }
  if (o.online && o.offline) return r.error = "--online and --offline cannot go together", r;
  if (o.headless && (o.screenshotFile || o.frames))
    r.error =
        std::string(o.screenshotFile ? "--screenshot" : "--frames") + " needs a window; it cannot go with --headless";
  return r;
}

}  // namespace app
