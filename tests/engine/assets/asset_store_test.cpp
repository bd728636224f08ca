/*
 * Checks how cr::AssetStore turns relative asset names into files, text, sprites and clips. The
 * fixture gives each test two search roots on disk, and the tests write small files there before
 * asking for them. Roots are tried in order, and a failed load gives an empty result plus a
 * message in the error string. Sprites and clips are cached by path, while text is expected to
 * follow what is on disk at the time of the call.
 */
#include "engine/assets/asset_store.h"

#include <gtest/gtest.h>

#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

class AssetStoreTest : public ::testing::Test {
 protected:
  // The first root is a subfolder, not the temporary folder itself, so a file can lie just outside
  // the root and still be inside the test's own folder.
  AssetStoreTest() : store(log) {
    std::filesystem::create_directories(first.Path() / "root");
    store.SetRoots({first.Path() / "root", second.Path()});
  }
  std::filesystem::path Root() const { return first.Path() / "root"; }

  TempDir first, second;
  // Must stay above store: members are built in the order of declaration, and the store is
  // constructed with this log.
  cr::Logger log;
  cr::AssetStore store;
};

TEST_F(AssetStoreTest, PathsThatCouldLeaveTheRootsAreRefused) {
  // A file right next to the root, reachable with "..".
  WriteFile(first.Path() / "secret.png", PngHeader(4, 4));
  WriteFile(Root() / "ui/ok.png", PngHeader(4, 4));
  // "ui/../../secret.png" goes down one folder and up two, which lands on the file written above.
  // As that file exists, a refusal cannot be mistaken for a missing file. Absolute and empty paths
  // fall under the same rule.
  for (const char* path : {"../secret.png", "ui/../../secret.png", "..", "/etc/hostname", ""}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(store.Resolve(path));
    std::string error;
    EXPECT_FALSE(store.LoadSprite(path, error));
    EXPECT_EQ(error, std::string("asset path '") + path + "' must be relative and may not contain '..'");
  }
  EXPECT_TRUE(store.Resolve("ui/ok.png"));
  EXPECT_TRUE(store.Resolve("./ui/ok.png"));
}

TEST_F(AssetStoreTest, RootsAreSearchedInOrder) {
  WriteFile(second.Path() / "data/a.txt", "second");
  WriteFile(second.Path() / "data/b.txt", "only second");
  std::string error;
  EXPECT_EQ(store.ReadText("data/a.txt", error), "second");
  // Written only after the second root has answered for this name. The next read must find it, so
  // an earlier answer may not be kept.
  WriteFile(Root() / "data/a.txt", "first");
  EXPECT_EQ(store.ReadText("data/a.txt", error), "first");
  EXPECT_EQ(store.ReadText("data/b.txt", error), "only second");
  EXPECT_FALSE(store.ReadText("data/c.txt", error));
  EXPECT_EQ(error, "missing asset 'data/c.txt'");
}

TEST_F(AssetStoreTest, SpritesReadTheirSizeAndAreCached) {
  WriteFile(Root() / "ui/x.png", PngHeader(300, 20));
  std::string error;
  cr::SpritePtr sprite = store.LoadSprite("ui/x.png", error);
  ASSERT_TRUE(sprite) << error;
  EXPECT_EQ(sprite->width, 300);
  EXPECT_EQ(sprite->height, 20);
  EXPECT_EQ(sprite->path, "ui/x.png");
  EXPECT_EQ(sprite->file, (Root() / "ui/x.png").string());
  // The same pointer, not just an equal sprite: the second load comes from the cache.
  EXPECT_EQ(store.LoadSprite("ui/x.png", error), sprite);

  struct Case {
    const char* path;
    std::string bytes;  // empty: no file
    const char* message;
  };
  // The cut picture keeps 20 bytes: 8 of signature, 8 of chunk length and type, and 4 of width.
  // The height is gone, so a right start alone is not enough.
  const Case bad[] = {
      {"ui/missing.png", "", "missing asset 'ui/missing.png'"},
      {"ui/text.png", "hello, not a picture", "asset 'ui/text.png' is not a PNG picture"},
      {"ui/cut.png", PngHeader(8, 8).substr(0, 20), "asset 'ui/cut.png' is not a PNG picture"},
      {"ui/sound.png", Wav({}), "asset 'ui/sound.png' is not a PNG picture"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.path);
    if (!c.bytes.empty()) WriteFile(Root() / c.path, c.bytes);
    EXPECT_FALSE(store.LoadSprite(c.path, error));
    EXPECT_EQ(error, c.message);
  }
}

TEST_F(AssetStoreTest, ClipsReadTheWaveHeader) {
  struct Case {
    const char* what;
    WavShape shape;
    int channels;
    int rate;
    float length;
  };
  // The expected length is the fourth number of the shape divided by the rate: 22050 / 44100 = 0.5
  // s, 16000 / 8000 = 2 s. The last case must still give 500 / 1000 = 0.5 s although its header
  // does not state a usable data size.
  const Case cases[] = {
      {"mono", {1, 44100, 16, 22050}, 1, 44100, 0.5f},
      {"stereo 8-bit", {2, 8000, 8, 16000}, 2, 8000, 2.f},
      {"odd chunk before fmt", {1, 1000, 16, 250, true}, 1, 1000, 0.25f},
      {"open-ended data size", {2, 1000, 16, 500, false, true}, 2, 1000, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = std::string("sounds/") + c.what + ".wav";
    WriteFile(Root() / path, Wav(c.shape));
    std::string error;
    cr::AudioClipPtr clip = store.LoadClip(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_FLOAT_EQ(clip->length, c.length);
    EXPECT_EQ(store.LoadClip(path, error), clip);
  }

  // The 36 bytes are 12 of RIFF header and 24 of fmt chunk.
  std::string noData = Wav({}).substr(0, 36);  // RIFF, WAVE and fmt, no data chunk
  for (const std::string& bytes : {std::string("RIFF....AVI LIST"), noData, PngHeader(2, 2)}) {
    WriteFile(Root() / "sounds/bad.wav", bytes);
    // Every round reuses one file name with other bytes, so a new store makes sure that no answer
    // comes from an earlier round.
    cr::AssetStore fresh(log);
    fresh.SetRoots({Root()});
    std::string error;
    EXPECT_FALSE(fresh.LoadClip("sounds/bad.wav", error));
    EXPECT_EQ(error, "asset 'sounds/bad.wav' is not a WAV sound");
  }
}

}  // namespace
}  // namespace crtest
