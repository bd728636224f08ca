/*
 * Checks how the asset store reads a sprite's borders from a JSON sidecar, named as the picture's
 * path plus ".json". The fixture points a store at a temporary folder holding one 64x32 picture.
 * Tests that need a sidecar write it there before calling LoadSprite, then check either the
 * sprite's four borders or the exact error text.
 */
#include "engine/assets/sprite_border.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "tests/scene/scene_test_support.h"

namespace crtest {
namespace {

class SpriteBorderTest : public ::testing::Test {
 protected:
  SpriteBorderTest() : store(log) {
    log.SetEcho(false);
    store.SetRoots({dir.Path()});
    WriteFile(dir.Path() / "ui/panel.png", PngHeader(64, 32));
  }
  // Declaration order matters: members are built top to bottom and the store is constructed with
  // the logger, so the logger has to come before it. Destruction runs in reverse, so the logger
  // also outlives the store.
  TempDir dir;
  cr::Logger log;
  cr::AssetStore store;
};

TEST_F(SpriteBorderTest, TheSidecarGivesTheBordersInSpriteOrder) {
  // Four different values, so two swapped sides would fail the checks below.
  WriteFile(dir.Path() / "ui/panel.png.json", R"({"border": [10, 4, 12, 6]})");
  std::string error;
  cr::SpritePtr sprite = store.LoadSprite("ui/panel.png", error);
  // Stops the test on a null sprite, since the lines after it dereference the pointer.
  ASSERT_TRUE(sprite) << error;
  EXPECT_EQ(sprite->border[0], 10);  // left
  EXPECT_EQ(sprite->border[1], 4);   // bottom
  EXPECT_EQ(sprite->border[2], 12);  // right
  EXPECT_EQ(sprite->border[3], 6);   // top
}

TEST_F(SpriteBorderTest, NoSidecarMeansAPlainPicture) {
  std::string error;
  cr::SpritePtr sprite = store.LoadSprite("ui/panel.png", error);
  ASSERT_TRUE(sprite) << error;
  for (int b : sprite->border) EXPECT_EQ(b, 0);
}

TEST_F(SpriteBorderTest, ABrokenSidecarStopsTheLoadAndNamesIt) {
  // The messages are compared whole, so rewording one in the loader means editing it here too. The
  // last two cases have well-formed borders that are too big: 40+30 = 70 exceeds the width of 64,
  // and 20+13 = 33 exceeds the height of 32.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"{border",
       "asset 'ui/panel.png.json': malformed JSON at byte 2: parse error at line 1, column 2: syntax error "
       "while parsing object key - invalid literal; last read: '{b'; expected string literal"},
      {R"({"border": [1e999, 2, 3, 4]})", "asset 'ui/panel.png.json': border[0]: number overflow parsing '1e999'"},
      {"[1, 2, 3, 4]", "asset 'ui/panel.png.json' is not a JSON object"},
      {R"({"borders": [1, 2, 3, 4]})",
       "asset 'ui/panel.png.json': \"border\" must be [left, bottom, right, top] in whole pixels"},
      {R"({"border": [1, 2, 3]})",
       "asset 'ui/panel.png.json': \"border\" must be [left, bottom, right, top] in whole pixels"},
      {R"({"border": [1.5, 2, 3, 4]})",
       "asset 'ui/panel.png.json': \"border\" must be [left, bottom, right, top] in whole pixels"},
      {R"({"border": [-1, 2, 3, 4]})",
       "asset 'ui/panel.png.json': \"border\" must be [left, bottom, right, top] in whole pixels"},
      {R"({"border": ["1", 2, 3, 4]})",
       "asset 'ui/panel.png.json': \"border\" must be [left, bottom, right, top] in whole pixels"},
      {R"({"border": [40, 0, 30, 0]})", "asset 'ui/panel.png.json': borders 40+30 by 0+0 do not fit the 64x32 picture"},
      {R"({"border": [0, 20, 0, 13]})", "asset 'ui/panel.png.json': borders 0+0 by 20+13 do not fit the 64x32 picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new store for each case, so nothing an earlier case left in a store can affect this one;
    // only the sidecar on disk is shared, and it is rewritten before the load.
    cr::AssetStore fresh(log);
    fresh.SetRoots({dir.Path()});
    WriteFile(dir.Path() / "ui/panel.png.json", c.text);
    std::string error;
    EXPECT_FALSE(fresh.LoadSprite("ui/panel.png", error));
    EXPECT_EQ(error, c.error);
  }
  // Borders that fill the picture exactly are still fine, and a fixed sidecar loads: failures are not cached.
  WriteFile(dir.Path() / "ui/panel.png.json", R"({"border": [32, 16, 32, 16]})");
  std::string error;
  cr::SpritePtr sprite = store.LoadSprite("ui/panel.png", error);
  ASSERT_TRUE(sprite) << error;
  EXPECT_EQ(sprite->border[2], 32);
}

}  // namespace
}  // namespace crtest
