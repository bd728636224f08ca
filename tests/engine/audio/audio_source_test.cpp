#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/runtime.h"

namespace {

cr::RuntimeConfig Quiet() {
  cr::RuntimeConfig config;
  config.echoLog = false;
  return config;
}

using cr::AudioSource;

class AudioSourceTest : public ::testing::Test {
 protected:
  // The raw pointer is taken before ownership moves to the runtime and stays good, since moving a
  // unique_ptr leaves the scene where it is. The clip has a length of 1 s and no sound data, which
  // is all that the positions need.
  AudioSourceTest() {
    auto owned = std::make_unique<cr::Scene>(runtime.context, "T");
    scene = owned.get();
    runtime.scenes.SetActiveScene(std::move(owned));
    scene->Activate();
    clip->length = 1.f;
  }

  // A source whose fields are set before it is enabled, as the scene loader does.
  AudioSource& MakeSource(bool loop = false, bool playOnAwake = false) {
    cr::GameObject& o = scene->CreateObject("sound");
    // Inactive while the fields are filled in, so that the activation below is the first time the
    // source is enabled and playOnAwake is already set by then.
    o.SetActive(false);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.playOnAwake = playOnAwake;
    o.SetActive(true);
    return s;
  }
  bool Registered(const AudioSource& s) const {
    const auto& all = runtime.audio.sources();
    return std::find(all.begin(), all.end(), &s) != all.end();
  }
  // Runs whole frames until total is reached. Adding up steps such as 0.3 can leave t a hair below
  // total, and the 1e-9 keeps that from running one frame too many: Seconds(1.5, 0.3) is five
  // frames.
  void Seconds(double total, double step = 0.25) {
    for (double t = 0; t < total - 1e-9; t += step) runtime.Frame(step);
  }

  cr::Runtime runtime{Quiet()};
  // Not owned: the runtime's scenes hold it.
  cr::Scene* scene = nullptr;
  cr::AudioClipPtr clip = std::make_shared<cr::AudioClip>();
};

TEST_F(AudioSourceTest, OneShotClipStopsAtItsLength) {
  AudioSource& s = MakeSource();
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  Seconds(0.75);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.75f, 1e-5f);
  // The position lands exactly on the length of 1 s, which already counts as the end and puts the
  // time back to 0.
  Seconds(0.25);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.f);

  s.pitch = 2;  // twice as fast: over in half the time
  s.Play();
  Seconds(0.25);
  EXPECT_NEAR(s.time(), 0.5f, 1e-5f);
  Seconds(0.25);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndIgnoresTheTimeScale) {
  AudioSource& s = MakeSource(/*loop=*/true);
  s.Play();
  runtime.time.timeScale = 0;  // the game is paused; audio runs on real time
  // The positions go 0.3, 0.6, 0.9, then 1.2 wraps to 0.2, and the last frame gives 0.5. A wrap
  // that went back to 0 instead of keeping the rest would end at 0.3.
  Seconds(1.5, 0.3);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.f);
}

TEST_F(AudioSourceTest, GlobalPauseFreezesEveryPosition) {
  AudioSource& s = MakeSource();
  s.Play();
  Seconds(0.25);
  runtime.audio.SetPaused(true);
  // Twice the clip's length, so a position that still moved would have ended the clip. A paused
  // source goes on counting as playing.
  Seconds(2);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.25f, 1e-5f);
  runtime.audio.SetPaused(false);
  Seconds(0.25);
  EXPECT_NEAR(s.time(), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, DisabledSourceIsSilentAndCannotPlay) {
  AudioSource& s = MakeSource();
  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying()) << "disabling stops it";
  EXPECT_FALSE(Registered(s));

  // Neither call may start anything on a disabled source; they leave a warning in the log.
  s.Play();
  s.PlayOneShot(clip);
  Seconds(0.25);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(runtime.log.Contains(cr::LogLevel::Warning, "disabled audio source"));

  s.SetEnabled(true);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  s.gameObject().SetActive(false);  // an inactive object is the same as a disabled source
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_FALSE(s.isPlaying());

  s.clip = nullptr;  // no clip: nothing to play
  // Active again, so the missing clip is the only thing left that can keep Play from starting.
  s.gameObject().SetActive(true);
  s.Play();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEachEnable) {
  AudioSource& s = MakeSource(false, /*playOnAwake=*/true);
  EXPECT_TRUE(s.isPlaying());
  // Half way in, so the time of 0 after enabling again shows a restart, not a resume.
  Seconds(0.5);
  s.SetEnabled(false);
  s.SetEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.f);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEndOnTheirOwn) {
  AudioSource& s = MakeSource(/*loop=*/true);
  auto beep = std::make_shared<cr::AudioClip>();
  beep->length = 0.5f;
  s.Play();
  // The same clip twice: each call adds an entry of its own, and neither replaces the other.
  s.PlayOneShot(beep);
  s.PlayOneShot(beep);
  EXPECT_EQ(s.oneShots().size(), 2u);
  EXPECT_EQ(s.clip, clip) << "a one-shot leaves the clip alone";
  Seconds(0.5);
  EXPECT_TRUE(s.oneShots().empty());
  EXPECT_TRUE(s.isPlaying());

  // Ends the loop first, so that the one-shot is all that can make isPlaying true.
  s.Stop();
  s.PlayOneShot(beep);
  EXPECT_TRUE(s.isPlaying()) << "a one-shot alone counts as playing";
  Seconds(0.5);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheSystem) {
  AudioSource& s = MakeSource();
  s.Play();
  // From the next frame on s may dangle, so nothing below uses it.
  scene->Destroy(s.gameObject());
  runtime.Frame(0.1);
  EXPECT_TRUE(runtime.audio.sources().empty());
  runtime.Frame(0.1);  // nothing dangling is advanced
}

// A backend that records what the system hands it, as the OpenAL one will read it.
class RecordingBackend final : public cr::AudioBackend {
 public:
  int syncs = 0;
  bool lastPaused = false;
  size_t lastCount = 0;
  int forgotten = 0;
  const char* Name() const override { return "recording"; }
  // Keeps the count and not the pointers, which are of no use once a source has left.
  void Sync(const std::vector<AudioSource*>& sources, bool paused) override {
    ++syncs;
    lastPaused = paused;
    lastCount = sources.size();
  }
  void Forget(AudioSource&) override { ++forgotten; }
};

TEST_F(AudioSourceTest, BackendIsSyncedEveryFrameAndToldWhatLeft) {
  EXPECT_STREQ(runtime.audio.backend().Name(), "silent");
  auto owned = std::make_unique<RecordingBackend>();
  // Taken before the system becomes the owner. It is good only until the backend is replaced at
  // the end of the test.
  RecordingBackend& backend = *owned;
  runtime.audio.SetBackend(std::move(owned));
  AudioSource& s = MakeSource();

  runtime.audio.SetPaused(true);
  runtime.Frame(0.1);
  EXPECT_EQ(backend.syncs, 1);
  EXPECT_TRUE(backend.lastPaused);
  // The source was never played: being enabled is enough to be in the list.
  EXPECT_EQ(backend.lastCount, 1u);

  // Forget has to arrive with the disabling itself, as no frame runs before the check.
  s.SetEnabled(false);
  EXPECT_EQ(backend.forgotten, 1);

  runtime.audio.SetBackend(nullptr);  // back to silence, never to nothing
  EXPECT_STREQ(runtime.audio.backend().Name(), "silent");
}

}  // namespace
