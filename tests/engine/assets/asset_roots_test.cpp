// Where the program finds its data: beside it when installed (and moved), the build's folders when it runs
// from the build, the overlay first, and one message when there is none.
#include "engine/assets/asset_roots.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Roots = std::vector<fs::path>;

// Lays out installs and a build folder under one temporary folder. The program files themselves
// are never created; only their paths are handed over.
class AssetRootsTest : public testing::Test {
 protected:
  crtest::TempDir temp;
  // Describes a program at the given path, with no overlay; tests add one where they need it.
  // installedData counts from the program's folder: usr/bin/circuitrush leads to
  // usr/bin/../share/circuitrush, which is usr/share/circuitrush.
  cr::AssetSearch Search(const fs::path& program) const {
    cr::AssetSearch s;
    s.program = program;
    s.installedData = "../share/circuitrush";
    s.buildFolder = temp / "build";
    s.buildRoots = {temp / "build" / "assets", temp / "checkout" / "assets"};
    return s;
  }
  // bin is created too, because on POSIX a path through bin/.. opens only if bin exists.
  void Install(const fs::path& prefix) const {
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "circuitrush");
    crtest::WriteBytes(prefix / "share" / "circuitrush" / "project.json", "{}");
  }
  void SetUp() override { fs::create_directories(temp / "build"); }
};

TEST_F(AssetRootsTest, AnInstalledProgramReadsTheDataBesideIt) {
  for (const char* prefix : {"usr", "opt/moved/elsewhere"}) {
    Install(temp / prefix);
    std::string error;
    // Paths compare by their text, so the root must come back without the bin/.. step in it.
    EXPECT_EQ(cr::FindAssetRoots(Search(temp / prefix / "bin" / "circuitrush"), error),
              (Roots{temp / prefix / "share" / "circuitrush"}));
    EXPECT_EQ(error, "");
  }
}

TEST_F(AssetRootsTest, TheBuildsOwnProgramReadsTheBuildAndTheCheckout) {
  std::string error;
  cr::AssetSearch s = Search(temp / "build" / "circuitrush");
  // Neither build root exists on disk here, yet both are expected back, unchanged and in order.
  EXPECT_EQ(cr::FindAssetRoots(s, error), s.buildRoots);
  s.overlay = (temp / "mine").string();
  Roots want = {temp / "mine"};
  want.insert(want.end(), s.buildRoots.begin(), s.buildRoots.end());
  EXPECT_EQ(cr::FindAssetRoots(s, error), want);
}

TEST_F(AssetRootsTest, AProgramWithNoDataNamesTheFolderItLookedFor) {
  fs::create_directories(temp / "lonely");
  std::string error;
  // From temp/lonely the relative path leads to temp/share/circuitrush, which no test step
  // creates. The message must name that folder and the variable that can set another.
  EXPECT_TRUE(cr::FindAssetRoots(Search(temp / "lonely" / "circuitrush"), error).empty());
  EXPECT_NE(error.find((temp / "share" / "circuitrush").string()), std::string::npos) << error;
  EXPECT_NE(error.find("CIRCUITRUSH_ASSETS"), std::string::npos) << error;
  // A whole data folder in the overlay is enough by itself.
  Install(temp / "data");
  cr::AssetSearch s = Search(temp / "lonely" / "circuitrush");
  // The program still has no data beside it, so the overlay is the only root in the answer.
  s.overlay = (temp / "data" / "share" / "circuitrush").string();
  EXPECT_EQ(cr::FindAssetRoots(s, error), (Roots{s.overlay}));
}

}  // namespace
