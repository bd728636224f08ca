// An entry of the assets overlay that is there but cannot serve is named in one warning, and the asset of the
// next folder (the built-in one) is used: the player learns why the replacement did not take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/assets/asset_store.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

namespace fs = std::filesystem;

TEST(AssetOverlay, AnUnusableEntryIsNamedOnceAndTheBuiltInAssetServes) {
  struct Case {
    const char* what;
    // Called when overlay/ui already exists and is empty.
    std::function<void(const fs::path& overlay)> make;  // puts the bad entry at overlay/ui/button.png
    // End of the expected warning, straight after the full path of the bad entry.
    const char* said;
  } cases[] = {
      {"a folder", [](const fs::path& o) { fs::create_directories(o / "ui/button.png"); }, " is a folder, not a file"},
      {"a named pipe", [](const fs::path& o) { mkfifo((o / "ui/button.png").c_str(), 0600); },
       " is a named pipe, not a file"},
      {"a device", [](const fs::path& o) { fs::create_symlink("/dev/null", o / "ui/button.png"); },
       " is a device, not a file"},
      {"a symlink loop",
       [](const fs::path& o) {
         // Two links that point at each other. The first can be made before its target exists,
         // because creating a symlink does not look at the target.
         fs::create_symlink(o / "ui/loop", o / "ui/button.png");
         fs::create_symlink(o / "ui/button.png", o / "ui/loop");
       },
       " is a loop of symbolic links"},
      {"a dangling symlink", [](const fs::path& o) { fs::create_symlink(o / "ui/gone.png", o / "ui/button.png"); },
       " is a symbolic link to nothing"},
      {"a file where its folder should be",
       [](const fs::path& o) {
         // remove deletes a folder only when it is empty, as ui still is here. A plain file then
         // takes its name, so the lookup of ui/button.png has to pass through something that is no
         // folder.
         fs::remove(o / "ui");
         WriteFile(o / "ui", "not a folder");
       },
       " cannot be reached (Not a directory)"},
  };
  for (const auto& c : cases) {
    TempDir overlay, builtIn;
    fs::create_directories(overlay.Path() / "ui");
    c.make(overlay.Path());
    WriteFile(builtIn / "ui/button.png", PngHeader(64, 32));
    cr::Logger log;
    log.SetEcho(false);
    cr::AssetStore store(log);
    // The order is the priority: the overlay is asked first, the built-in folder second.
    store.SetRoots({overlay.Path(), builtIn.Path()});
    EXPECT_EQ(store.Resolve("ui/button.png"), builtIn / "ui/button.png") << c.what;
    // Asked a second time on purpose: the log must still hold a single line afterwards.
    store.Resolve("ui/button.png");
    const auto lines = log.Lines();
    // An ASSERT, because lines[0] is read next and must exist.
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].level, cr::LogLevel::Warning);
    // For the first case the text contains 'ui/button.png': followed by the overlay's full path to
    // it and " is a folder, not a file".
    EXPECT_NE(lines[0].text.find("'ui/button.png': " + (overlay.Path() / "ui/button.png").string() + c.said),
              std::string::npos)
        << c.what << ": " << lines[0].text;
  }
}

// Unlike the dangling symlink above, there is no entry at all here. That is the ordinary state of
// an overlay that replaces only some assets, so the fallback must stay silent.
TEST(AssetOverlay, AnAssetTheOverlayDoesNotHaveIsNotMentioned) {
  TempDir overlay, builtIn;
  WriteFile(builtIn / "ui/button.png", PngHeader(64, 32));
  cr::Logger log;
  log.SetEcho(false);
  cr::AssetStore store(log);
  store.SetRoots({overlay.Path(), builtIn.Path()});
  EXPECT_TRUE(store.Resolve("ui/button.png"));
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace crtest
