// The sounds the build generates: every file the game names is there, decodes, has a sane length and level,
// and the loops join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/audio/wav_decoder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(CR_BUILD_ASSETS) / "sounds";
// tools/sound/CMakeLists.txt puts the generator next to the generated assets' parent.
const fs::path kGenerator = fs::path(CR_BUILD_ASSETS).parent_path() / "tools" / "cr_soundgen";

struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
  bool loop;
  int channels;  // positional sounds must be mono: OpenAL does not place stereo in space
};

// This one table drives the tests twice over: its names locate the built files to measure and form
// the list handed to the generator. A new sound therefore needs a row here as well as a recipe in
// the generator.
const std::vector<Expected> kExpected = {
    {"countdown_beep", 0.1, 1.0, false, 1}, {"start_signal", 0.3, 2.0, false, 1}, {"race_music", 30.0, 120.0, true, 2},
    {"engine_loop", 0.5, 10.0, true, 1},    {"engine_start", 0.5, 5.0, false, 1}, {"skid_loop", 0.5, 10.0, true, 1},
    {"crash1", 0.3, 3.0, false, 1},         {"crash2", 0.3, 3.0, false, 1},       {"crash3", 0.3, 3.0, false, 1},
    {"gear_up", 0.1, 1.0, false, 1},        {"gear_down", 0.1, 1.0, false, 1},    {"ui_click", 0.01, 0.3, false, 1},
};

// Each name gets a leading space, so the result can be appended straight after the quoted output
// folder.
std::string AllNames() {
  std::string names;
  for (const Expected& e : kExpected) names += std::string(" ") + e.name;
  return names;
}

// The command goes through a shell, so callers quote paths inside `args` themselves. Returns the
// exit code, or -1 when the command did not exit normally.
int RunGenerator(const std::string& args) {
  const std::string command = "'" + kGenerator.string() + "' " + args + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ChannelStats {
  double rms = 0, mean = 0;
  int peak = 0;
  int seamJump = 0;                 // |last - first|: the step a loop takes at its join
  int typicalJump = 0;              // the 99th percentile of |x[i+1] - x[i]| over the whole file
  double headRms = 0, tailRms = 0;  // over the first and last 50 ms
};

// Samples are interleaved, so one channel is read by stepping `wav.channels` at a time. Needs at
// least four frames: fewer leave the window below at zero and the RMS divisions without a divisor.
ChannelStats Measure(const cr::WavSamples& wav, int channel) {
  ChannelStats s;
  const int n = wav.frames();
  auto at = [&](int i) { return int(wav.samples[size_t(i) * wav.channels + channel]); };
  std::vector<int> jumps;
  jumps.reserve(n);
  double sum = 0, squares = 0;
  for (int i = 0; i < n; ++i) {
    sum += at(i);
    squares += double(at(i)) * at(i);
    s.peak = std::max(s.peak, std::abs(at(i)));
    if (i + 1 < n) jumps.push_back(std::abs(at(i + 1) - at(i)));
  }
  s.mean = sum / n;
  s.rms = std::sqrt(squares / n);
  // Only the element at this index has to land in its sorted place, so a full sort is not needed.
  // One second at 44100 Hz gives 44099 jumps and index 43658, leaving 440 jumps at or above the
  // chosen one.
  std::nth_element(jumps.begin(), jumps.begin() + jumps.size() * 99 / 100, jumps.end());
  s.typicalJump = jumps[jumps.size() * 99 / 100];
  s.seamJump = std::abs(at(n - 1) - at(0));
  // A twentieth of the rate is 50 ms, 2205 frames at 44100 Hz. The n / 4 cap takes over below 0.2
  // s and keeps head and tail from overlapping.
  const int window = std::min(n / 4, wav.frequency / 20);
  double head = 0, tail = 0;
  for (int i = 0; i < window; ++i) {
    head += double(at(i)) * at(i);
    tail += double(at(n - 1 - i)) * at(n - 1 - i);
  }
  s.headRms = std::sqrt(head / window);
  s.tailRms = std::sqrt(tail / window);
  return s;
}

TEST(GeneratedSounds, EveryListedSoundIsThereAndSane) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const fs::path file = kSounds / (std::string(e.name) + ".wav");
    cr::WavSamples wav;
    std::string error;
    ASSERT_TRUE(cr::DecodeWav(file.string(), wav, error)) << error;
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.frequency, 44100);
    EXPECT_EQ(wav.channels, e.channels);
    // A frame holds one sample per channel, so stereo does not double the length.
    const double seconds = double(wav.frames()) / wav.frequency;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);

    for (int ch = 0; ch < wav.channels; ++ch) {
      SCOPED_TRACE("channel " + std::to_string(ch));
      const ChannelStats s = Measure(wav, ch);
      EXPECT_GT(s.rms, 0.01 * 32767) << "practically silent";
      // The peak is an absolute value, so a sample of -32768 counts as 32768 and fails here too.
      EXPECT_LT(s.peak, 32767) << "reaches full scale: clipped";
      EXPECT_LT(std::fabs(s.mean), 0.01 * 32767) << "DC offset";
      if (e.loop) {
        // The join steps no further than the waveform does elsewhere, and the level runs on.
        EXPECT_LE(s.seamJump, s.typicalJump) << "click at the loop point";
        // Checked in both directions, so the levels on either side of the join must stay within a
        // factor of three.
        EXPECT_GT(s.tailRms, s.headRms / 3) << "fades out before the loop point";
        EXPECT_GT(s.headRms, s.tailRms / 3) << "fades in after the loop point";
      } else {
        // A one-shot starts and ends near silence, so it does not click on or off.
        const int edge = 0.02 * 32767;
        // The limit truncates from 655.34 to 655. The first frame is checked here and the last one
        // below, each at this channel's offset.
        EXPECT_LT(std::abs(int(wav.samples[ch])), edge) << "starts with a click";
        EXPECT_LT(std::abs(int(wav.samples[wav.samples.size() - wav.channels + ch])), edge) << "ends with a click";
      }
    }
  }
}

// All three pairs are compared, because two files that both differ from the first could still
// equal each other.
TEST(GeneratedSounds, TheThreeCrashesDiffer) {
  const std::string a = crtest::ReadBytes(kSounds / "crash1.wav");
  EXPECT_NE(a, crtest::ReadBytes(kSounds / "crash2.wav"));
  EXPECT_NE(a, crtest::ReadBytes(kSounds / "crash3.wav"));
  EXPECT_NE(crtest::ReadBytes(kSounds / "crash2.wav"), crtest::ReadBytes(kSounds / "crash3.wav"));
}

TEST(GeneratedSounds, GeneratorIsDeterministic) {
  ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator << " is missing";
  crtest::TempDir out;
  ASSERT_EQ(RunGenerator("'" + out.Path().string() + "'" + AllNames()), 0);
  for (const Expected& e : kExpected) {
    const std::string file = std::string(e.name) + ".wav";
    EXPECT_EQ(crtest::ReadBytes(out / file), crtest::ReadBytes(kSounds / file)) << file << " changed between runs";
  }
  // The loop above looks only at the expected names, so a leftover partial file needs its own
  // check.
  EXPECT_FALSE(fs::exists(out / "race_music.wav.part"));
}

TEST(GeneratedSounds, GeneratorRefusesAListThatDiffersFromItsRecipes) {
  // A shell also returns non-zero when the program is absent, which would look like a refusal
  // below.
  ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator << " is missing";
  crtest::TempDir out;
  const std::string dir = "'" + out.Path().string() + "'";
  EXPECT_NE(RunGenerator(dir + AllNames() + " horn"), 0) << "a name with no recipe";
  EXPECT_NE(RunGenerator(dir + " ui_click"), 0) << "recipes the build does not list";
  // Both runs share this folder, so one check covers them.
  EXPECT_TRUE(fs::is_empty(out.Path())) << "wrote files despite refusing";
}

}  // namespace
