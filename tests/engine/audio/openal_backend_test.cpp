// The OpenAL Soft backend, on devices that play nowhere: OpenAL Soft's "null" output for the real factory,
// and a loopback device that mixes only when asked, so the tests can listen to what comes out.
#include "engine/audio/openal_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/runtime.h"
#include "tests/engine/audio/wav_fixture.h"

namespace {

// Before OpenAL first reads its configuration: tests never play through real speakers.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

using cr::AudioSource;
using cr::OpenAlBackend;
using State = OpenAlBackend::VoiceState;

constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60;

// RMS level of each channel over one stretch of sound. both() averages the power rather than the
// amplitude: two channels at 0.3 give 0.3, while one at 0.3 beside a silent one gives about 0.21.
struct Levels {
  double left = 0, right = 0;
  double both() const { return std::sqrt((left * left + right * right) / 2); }
};

class OpenAlTest : public ::testing::Test {
 protected:
  // The raw scene pointer is taken before the owner is moved into the runtime, which keeps the
  // scene alive from then on. Both sounds are written here so that every later Clip call finds its
  // file.
  OpenAlTest() {
    auto owned = std::make_unique<cr::Scene>(runtime.context, "T");
    scene = owned.get();
    runtime.scenes.SetActiveScene(std::move(owned));
    scene->Activate();
    crtest::WriteSine(dir / "sounds/tone.wav", 1.0);
    crtest::WriteSine(dir / "sounds/blip.wav", 0.2, 882);
  }

  static cr::RuntimeConfig Config(const std::filesystem::path& root) {
    cr::RuntimeConfig config;
    config.assetRoots = {root};
    config.echoLog = false;
    return config;
  }

  cr::AudioClipPtr Clip(const std::string& path) {
    std::string error;
    cr::AudioClipPtr clip = runtime.assets.LoadClip(path, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }

  // The object stays inactive until all the fields are set, so the source first becomes active
  // with its clip, loop and blend in place. With playOnAwake off, a test decides itself when the
  // sound starts.
  AudioSource& MakeSource(cr::Vector3 position = {0, 0, 0}, float blend = 0, bool loop = true) {
    cr::GameObject& o = scene->CreateObject("sound");
    o.SetActive(false);
    o.transform().SetPosition(position);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = Clip("sounds/tone.wav");
    s.loop = loop;
    s.spatialBlend = blend;
    s.playOnAwake = false;
    o.SetActive(true);
    return s;
  }

  // Installs a loopback backend; false (and the test skips) where OpenAL has none.
  bool UseLoopback() {
    auto backend = cr::TryCreateOpenAlLoopback(runtime.log, kRate);
    if (!backend) return false;
    al = backend.get();
    // al still points at the backend after the move; from here on runtime.audio owns it.
    runtime.audio.SetBackend(std::move(backend));
    return true;
  }

  // One frame of the game, then the same stretch of sound from the device, so both clocks agree. OpenAL
  // ramps a change of gain or place across one mix, so a level is read a frame after the change.
  Levels Frame(double seconds = kFrame) {
    runtime.Frame(seconds);
    return Listen(seconds);
  }

  // Pulls the given length of stereo sound out of the loopback device and returns its RMS per
  // channel; a frame of 1/60 s is 735 sample pairs. On a backend that is not loopback the buffer
  // stays zero and so do the levels. With zero seconds there is nothing to average and the
  // division is 0/0, so callers of Frame(0) look at voice state and position, not at the levels.
  Levels Listen(double seconds) {
    std::vector<float> mix(2 * static_cast<size_t>(seconds * kRate));
    // Render counts sample pairs, not floats, hence half the buffer's size.
    if (al && al->isLoopback()) al->Render(mix.data(), static_cast<int>(mix.size() / 2));
    Levels l;
    for (size_t i = 0; i < mix.size(); i += 2) {
      l.left += double(mix[i]) * mix[i];
      l.right += double(mix[i + 1]) * mix[i + 1];
    }
    const double frames = double(mix.size() / 2);
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
    return l;
  }

  // Declared before the runtime, whose configuration needs the path, so the folder is also removed
  // only after the runtime has ended.
  crtest::TempDir dir;
  cr::Runtime runtime{Config(dir.Path())};
  cr::Scene* scene = nullptr;
  // Not owned: null until a test installs a backend, then a view of the one runtime.audio holds.
  OpenAlBackend* al = nullptr;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would run on with al still null.
#define REQUIRE_LOOPBACK() \
  if (!UseLoopback()) GTEST_SKIP() << "this OpenAL Soft has no loopback device"

// The null output cannot be listened to, so this test follows the voice's state alone. Each change
// is made on the source or the audio system and shows in the backend after the next runtime frame.
TEST_F(OpenAlTest, TheFactoryOpensTheNullOutputAndPlaysPausesAndStops) {
  ASSERT_TRUE(kNullOutput);
  auto backend = cr::TryCreateOpenAlBackend(runtime.log);
  if (!backend) GTEST_SKIP() << "OpenAL Soft opened no device, not even its null output";
  al = backend.get();
  runtime.audio.SetBackend(std::move(backend));
  EXPECT_TRUE(runtime.log.Contains("audio backend: OpenAL Soft"));
  EXPECT_FALSE(al->isLoopback());

  AudioSource& s = MakeSource();
  runtime.Frame(kFrame);
  EXPECT_EQ(al->ClipVoiceState(s), State::None) << "no voice before the first Play";
  s.Play();
  runtime.Frame(kFrame);
  EXPECT_EQ(al->ClipVoiceState(s), State::Playing);
  runtime.audio.SetPaused(true);
  runtime.Frame(kFrame);
  EXPECT_EQ(al->ClipVoiceState(s), State::Paused);
  runtime.audio.SetPaused(false);
  runtime.Frame(kFrame);
  EXPECT_EQ(al->ClipVoiceState(s), State::Playing);
  s.Stop();
  runtime.Frame(kFrame);
  EXPECT_EQ(al->ClipVoiceState(s), State::Stopped);
  s.gameObject().SetActive(false);  // a disabled source gives its voice back
  // No frame runs in between: the voice goes back during the deactivation itself, not at the next
  // update.
  EXPECT_EQ(al->ClipVoiceState(s), State::None);
  EXPECT_EQ(al->VoiceCount(), 0);
}

TEST_F(OpenAlTest, PlayPauseStopAndMuteAreHeard) {
  REQUIRE_LOOPBACK();
  AudioSource& s = MakeSource();
  EXPECT_LT(Frame().both(), 1e-6) << "nothing plays before Play";

  s.Play();
  Frame();
  const Levels playing = Frame();
  // The tone peaks at 16000/32768, about 0.49, which is an RMS near 0.35 before any mixing gain.
  // The bound of 0.1 proves sound without pinning the mixer's own scaling.
  EXPECT_GT(playing.both(), 0.1);
  EXPECT_NEAR(playing.left, playing.right, 0.01) << "spatial blend 0 is centred";

  runtime.audio.SetPaused(true);
  // Pause is checked on the very next mix, with no settling frame, unlike mute and volume below.
  EXPECT_LT(Frame().both(), 1e-6);
  EXPECT_EQ(al->ClipVoiceState(s), State::Paused);
  // Compared exactly, not nearly: even one frame's advance during the pause would show.
  const float pausedAt = s.time();
  Frame(0.5);
  EXPECT_EQ(s.time(), pausedAt) << "the source's clock stands still while paused";
  runtime.audio.SetPaused(false);
  EXPECT_GT(Frame().both(), 0.1);

  s.mute = true;
  Frame();
  EXPECT_LT(Frame().both(), 1e-6);
  EXPECT_EQ(al->ClipVoiceState(s), State::Playing) << "muted, but still keeping time";
  s.mute = false;
  s.volume = 0.5f;
  Frame();
  // Half the volume must halve the RMS, within 5 percent of the level measured before the pause.
  EXPECT_NEAR(Frame().both(), playing.both() * 0.5, playing.both() * 0.05);

  s.Stop();
  Frame();
  EXPECT_LT(Frame().both(), 1e-6);
  EXPECT_EQ(al->ClipVoiceState(s), State::Stopped);
}

TEST_F(OpenAlTest, AOneShotClipEndsAndALoopPlaysOn) {
  REQUIRE_LOOPBACK();
  AudioSource& once = MakeSource({0, 0, 0}, 0, /*loop=*/false);
  AudioSource& looped = MakeSource({0, 0, 0}, 0, /*loop=*/true);
  once.Play();
  looped.Play();
  for (int i = 0; i < 75; ++i) Frame();  // 1.25 s of a 1 s clip
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(al->ClipVoiceState(once), State::Stopped);
  EXPECT_EQ(al->ClipVoiceState(looped), State::Playing);
  // After 1.25 s the loop has passed the clip's end, so this checks that the voice and the
  // source's clock still agree beyond the wrap. The tolerance is just under two frames.
  EXPECT_NEAR(al->ClipVoiceSeconds(looped), looped.time(), 0.03);
}

TEST_F(OpenAlTest, SpatialBlendPlacesTheSoundAroundTheListener) {
  REQUIRE_LOOPBACK();
  // With up at +y and forward at +z the right hand is +x, so a sound at x = 4 is louder on the
  // right; facing -z, the same place is on the left. OpenAL's own axes are right-handed, so
  // coordinates passed through unconverted would swap the sides. With blend 0 the position must
  // not matter at all.
  const struct {
    const char* what;
    cr::Vector3 position;
    float blend;
    cr::Vector3 listenerForward;
    int side;  // +1 right louder, -1 left louder, 0 centred
  } cases[] = {
      {"to the right", {4, 0, 0}, 1, {0, 0, 1}, +1},
      {"to the left", {-4, 0, 0}, 1, {0, 0, 1}, -1},
      {"to the right, listener turned round", {4, 0, 0}, 1, {0, 0, -1}, -1},
      {"to the right, plain stereo", {4, 0, 0}, 0, {0, 0, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runtime.audio.SetListener({0, 0, 0}, c.listenerForward, {0, 1, 0});
    AudioSource& s = MakeSource(c.position, c.blend);
    s.Play();
    Frame();
    const Levels l = Frame();
    if (c.side > 0) {
      EXPECT_GT(l.right, 1.5 * l.left);
    } else if (c.side < 0) {
      EXPECT_GT(l.left, 1.5 * l.right);
    } else {
      EXPECT_NEAR(l.left, l.right, 0.01);
    }
    // Gives the voice back, so the next case hears only its own source.
    s.gameObject().SetActive(false);
  }
}

TEST_F(OpenAlTest, DistanceFallsOffFromTheMinDistanceAndBlendPullsTheSoundIn) {
  REQUIRE_LOOPBACK();
  // Measures one source 10 units ahead, where both channels are equal and only the falloff changes
  // the level. The expected gain is the min distance over the distance: 10/10 = 1, 1/10 = 0.1, and
  // 1/5 = 0.2 at half blend. The source is switched off before returning so that the levels of
  // several calls do not add up.
  auto level = [&](float minDistance, float blend) {
    AudioSource& s = MakeSource({0, 0, 10}, blend);  // straight ahead
    s.minDistance = minDistance;
    s.Play();
    Frame();
    const double heard = Frame().both();
    s.gameObject().SetActive(false);
    return heard;
  };
  // Blend 0 ignores the distance, which makes this the full-volume reference for the other levels.
  const double flat = level(1, 0);
  EXPECT_NEAR(level(10, 1), flat, flat * 0.05) << "inside the min distance: full volume";
  EXPECT_NEAR(level(1, 1), flat * 0.1, flat * 0.02) << "ten times the min distance: a tenth";
  // Half blended: as if half as far away.
  EXPECT_NEAR(level(1, 0.5f), flat * 0.2, flat * 0.04);
}

TEST_F(OpenAlTest, TheVoiceFollowsTheSourceClock) {
  REQUIRE_LOOPBACK();
  AudioSource& s = MakeSource();
  s.Play();
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_NEAR(al->ClipVoiceSeconds(s), 0.1, 0.02);

  s.SetTime(0.6f);  // a seek
  // A frame of zero length updates the backend but renders nothing, so the voice is read exactly
  // where the seek put it.
  Frame(0);
  EXPECT_NEAR(al->ClipVoiceSeconds(s), 0.6, 0.01);

  s.pitch = 2;
  // Six frames are 0.1 s; at pitch 2 they cover 0.2 s of the clip, from 0.6 to 0.8.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_NEAR(s.time(), 0.8, 0.001);
  EXPECT_NEAR(al->ClipVoiceSeconds(s), s.time(), 0.02) << "pitch speeds both clocks alike";

  s.Play();  // from the top again
  Frame(0);
  EXPECT_NEAR(al->ClipVoiceSeconds(s), 0.0, 0.01);
}

TEST_F(OpenAlTest, ANewBackendPicksUpWherePlayingSourcesAre) {
  AudioSource& s = MakeSource();
  s.Play();
  for (int i = 0; i < 18; ++i) runtime.Frame(kFrame);  // 0.3 s on the silent backend
  // The loopback comes in only now, while the source is already 0.3 s into its clip.
  REQUIRE_LOOPBACK();
  // Installing a backend starts no voices; the next update does. That update has zero length, so
  // the voice's starting offset can be compared with 0.3.
  EXPECT_EQ(al->ClipVoiceState(s), State::None);
  Frame(0);
  EXPECT_EQ(al->ClipVoiceState(s), State::Playing);
  EXPECT_NEAR(al->ClipVoiceSeconds(s), 0.3, 0.01);
}

TEST_F(OpenAlTest, OneShotsOverlapOnTheirOwnVoicesAndGiveThemBack) {
  REQUIRE_LOOPBACK();
  AudioSource& s = MakeSource();
  const cr::AudioClipPtr blip = Clip("sounds/blip.wav");
  s.PlayOneShot(blip);
  Frame();
  s.PlayOneShot(blip, 0.5f);
  const Levels two = Frame();
  EXPECT_EQ(al->VoiceCount(), 2) << "one voice per one-shot; the idle clip voice takes none";
  EXPECT_GT(two.both(), 0.05);
  runtime.audio.SetPaused(true);
  EXPECT_LT(Frame().both(), 1e-6) << "the pause silences one-shots too";
  runtime.audio.SetPaused(false);
  // The paused frame does not count towards the blips' 0.2 s, so these 15 frames have to outlast
  // both by themselves.
  for (int i = 0; i < 15; ++i) Frame();  // 0.25 s: both are over
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(al->VoiceCount(), 0);
  EXPECT_LT(Frame().both(), 1e-6);
}

TEST_F(OpenAlTest, AClipThatCannotBeDecodedIsReportedOnceAndStaysSilent) {
  REQUIRE_LOOPBACK();
  // The file passed the asset check and was broken afterwards.
  AudioSource& s = MakeSource();
  // The clip was already loaded from the good file, so the failure comes only when the backend
  // needs the samples.
  crtest::WriteBytes(dir / "sounds/tone.wav", "RIFF....WAVEjunk");
  s.Play();
  // Several frames, because a backend that tried again at each update would log the error each
  // time; the count below must still be one.
  for (int i = 0; i < 5; ++i) EXPECT_LT(Frame().both(), 1e-6);
  int errors = 0;
  for (const cr::LogLine& line : runtime.log.Lines())
    if (line.level == cr::LogLevel::Error && line.text.find("'sounds/tone.wav'") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(s.isPlaying()) << "the source keeps its time regardless";
  EXPECT_EQ(al->VoiceCount(), 0);
}

}  // namespace
