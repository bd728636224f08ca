/*
 * Writes small WAV files to a temporary folder and decodes them, once for files that must be read
 * and once for files that must be refused. WavBytes builds the bytes from plain sample values, so
 * the expected result of a good file is known exactly. A refused file must return false with an
 * error that gives both the reason and the path.
 */
#include "engine/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/wav_fixture.h"

namespace {

using crtest::WavBytes;

TEST(WavDecoder, ReadsSixteenAndEightBitMonoAndStereo) {
  crtest::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    int channels, bits;
    std::vector<int16_t> expected;
  };
  const std::vector<Case> cases = {
      {"16-bit stereo", WavBytes(2, 22050, 16, {1000, -1000, 32767, -32768}), 2, 16, {1000, -1000, 32767, -32768}},
      // 8-bit is unsigned around 128; widened so 127 above the middle is nearly full scale.
      {"8-bit mono", WavBytes(1, 8000, 8, {0, 127, -128}), 1, 8, {0, 127 * 256, -128 * 256}},
      {"16-bit mono, odd trailing byte", WavBytes(1, 44100, 16, {5, 6}) + "x", 1, 16, {5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    crtest::WriteBytes(dir / "a.wav", c.bytes);
    cr::WavSamples wav;
    std::string error;
    ASSERT_TRUE(cr::DecodeWav((dir / "a.wav").string(), wav, error)) << error;
    EXPECT_EQ(wav.channels, c.channels);
    EXPECT_EQ(wav.bitsPerSample, c.bits);
    EXPECT_EQ(wav.samples, c.expected);
    // A frame is one sample per channel, so the four stereo samples make two frames.
    EXPECT_EQ(wav.frames(), static_cast<int>(c.expected.size()) / c.channels);
  }
}

TEST(WavDecoder, SaysWhatIsWrongWithAFileItCannotPlay) {
  crtest::TempDir dir;
  std::string noData = WavBytes(1, 8000, 16, {});
  // The RIFF header takes 12 bytes and the format chunk 8 + 16, so 36 bytes keep a complete format
  // and nothing after it.
  noData.resize(36);  // cut before the data chunk
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"text", "hello, not a sound", "is not a RIFF WAVE file"},
      {"no data chunk", noData, "has no data chunk"},
      {"float samples", WavBytes(1, 8000, 32, {0, 0}, /*format=*/3), "is not PCM (format 3)"},
      {"24-bit", WavBytes(1, 8000, 24, {0, 0}), "24-bit samples"},
      {"three channels", WavBytes(3, 8000, 16, {0, 0, 0}), "has 3 channels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (dir / "bad.wav").string();
    crtest::WriteBytes(file, c.bytes);
    cr::WavSamples wav;
    std::string error;
    EXPECT_FALSE(cr::DecodeWav(file, wav, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(file), std::string::npos) << "names the file: " << error;
  }
  // A file that does not exist fails at opening, before any of its format can be judged.
  cr::WavSamples wav;
  std::string error;
  EXPECT_FALSE(cr::DecodeWav((dir / "missing.wav").string(), wav, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
