// The player's settings file: read, written back, and never losing what the player wrote.
#include "engine/settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using cr::Key;
using cr::PlayerSettings;
using cr::SettingsFile;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Each test gets its own temp folder, with the settings folder made but no file in it. Loading
// goes through SettingsFile, while OnDisk parses the raw bytes, so a test can tell what was
// written from what would be read back.
class SettingsFileTest : public testing::Test {
 protected:
  crtest::TempDir temp;
  cr::Logger log;
  fs::path File() const { return temp / "circuitrush" / "settings.json"; }
  void SetUp() override {
    log.SetEcho(false);
    fs::create_directories(File().parent_path());
  }
  PlayerSettings LoadText(const std::string& text) {
    crtest::WriteBytes(File(), text);
    PlayerSettings s;
    SettingsFile(File(), log).Load(s);
    return s;
  }
  Json OnDisk() const { return Json::parse(crtest::ReadBytes(File())); }
};

TEST_F(SettingsFileTest, WhatIsSavedIsReadBackAtTheNextStart) {
  PlayerSettings s;
  s.fullscreen = true;
  s.windowWidth = 1600;
  s.windowHeight = 900;
  s.display = 1;
  s.graphics = "low";
  ASSERT_TRUE(s.keys.Bind(cr::DriveAction::Accelerate, 0, Key::I));
  ASSERT_TRUE(s.keys.Clear(cr::DriveAction::Accelerate, 1));
  {
    // No file exists yet, so ignored keeps the defaults. The block ends this SettingsFile, and the
    // new one below must get its values from disk.
    SettingsFile file(File(), log);
    PlayerSettings ignored;
    file.Load(ignored);
    ASSERT_TRUE(file.Save(s));
  }
  EXPECT_EQ(OnDisk()["keys"]["accelerate"], Json::array({"I"}));
  PlayerSettings again;
  SettingsFile(File(), log).Load(again);
  EXPECT_EQ(again, s);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsFileTest, AFirstStartUsesTheDefaultsAndWritesNothingUntilSomethingChanges) {
  fs::remove_all(File().parent_path());
  SettingsFile file(File(), log);
  PlayerSettings s;
  file.Load(s);
  EXPECT_EQ(s, PlayerSettings{});
  // Nothing differs from what was loaded, so Save succeeds without making the file.
  EXPECT_TRUE(file.Save(s));
  EXPECT_FALSE(fs::exists(File()));
  s.fullscreen = true;
  EXPECT_TRUE(file.Save(s));  // makes the folder too
  EXPECT_EQ(OnDisk()["fullscreen"], true);
}

TEST_F(SettingsFileTest, AFileThatIsNotAnObjectIsMovedAsideWithItsBytes) {
  for (const char* text : {"{\"fullscreen\": tru", "[1, 2]", ""}) {
    SCOPED_TRACE(text);
    log.Clear();
    crtest::WriteBytes(File(), text);
    SettingsFile file(File(), log);
    PlayerSettings s;
    file.Load(s);
    EXPECT_EQ(s, PlayerSettings{});
    ASSERT_FALSE(file.damagedCopy().empty());
    EXPECT_EQ(crtest::ReadBytes(file.damagedCopy()), text);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(log.Contains(cr::LogLevel::Warning, file.damagedCopy().string()));
    fs::remove(file.damagedCopy());
  }
}

TEST_F(SettingsFileTest, ABadValueIsNamedAndStaysInTheFileUntilThePlayerChangesIt) {
  PlayerSettings s = LoadText(R"({"fullscreen": "yes", "windowWidth": 1024, "display": -1, "graphics": "ultra"})");
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.graphics, "auto");
  EXPECT_TRUE(log.Contains(cr::LogLevel::Warning, "graphics: must be one of \"auto\", \"high\", \"low\""));
  EXPECT_EQ(s.windowWidth, 1024);
  EXPECT_EQ(s.display, 0);
  EXPECT_TRUE(log.Contains(cr::LogLevel::Warning, "fullscreen: must be true or false"));
  EXPECT_TRUE(log.Contains(cr::LogLevel::Warning, "display: must be a whole number from 0 to 63"));

  // LoadText left the bad values on disk. Load gives false for "yes", and loaded.fullscreen still
  // equals that at the first Save, so the "yes" stays. Setting it to true is a change from the
  // loaded value, and the second Save then replaces it.
  SettingsFile file(File(), log);
  PlayerSettings loaded;
  file.Load(loaded);
  loaded.windowWidth = 800;
  ASSERT_TRUE(file.Save(loaded));
  EXPECT_EQ(OnDisk()["fullscreen"], "yes");  // untouched: the player may mean to fix it by hand
  EXPECT_EQ(OnDisk()["windowWidth"], 800);
  loaded.fullscreen = true;  // changed in the game: now the game's value wins
  ASSERT_TRUE(file.Save(loaded));
  EXPECT_EQ(OnDisk()["fullscreen"], true);
}

TEST_F(SettingsFileTest, NamesTheGameDoesNotKnowAreKept) {
  SettingsFile file(File(), log);
  // Written after the SettingsFile is made: the file is read by Load, not by the constructor.
  crtest::WriteBytes(File(), R"({"fromANewerVersion": {"x": 1}, "windowWidth": 1024})");
  PlayerSettings s;
  file.Load(s);
  s.windowHeight = 600;
  ASSERT_TRUE(file.Save(s));
  EXPECT_EQ(OnDisk()["fromANewerVersion"]["x"], 1);
  EXPECT_EQ(OnDisk()["windowHeight"], 600);
}

TEST_F(SettingsFileTest, KeyBindingsAreCheckedAsAWhole) {
  struct Case {
    // Raw JSON, put in as the value of "keys", so a row can also hold something that isn't an
    // object.
    const char* keys;
    const char* why;  // "" when fine
  };
  const Case cases[] = {
      {R"({"accelerate": ["I", "Space"], "brake": ["K"]})", ""},
      {R"({"jump": ["J"]})", "keys: jump: unknown action"},
      {R"({"left": "Q"})", "keys: left: must be a list of one or two key names"},
      {R"({"left": []})", "keys: left: must be a list"},
      {R"({"left": ["Q", "E", "R"]})", "keys: left: must be a list"},
      {R"({"left": ["Banana"]})", "keys: left[0]: 'Banana' is not a key that can drive"},
      {R"({"left": ["Escape"]})", "keys: left[0]: 'Escape' is not a key"},
      {R"({"left": ["PadA"]})", "keys: left[0]: 'PadA' is not a key"},
      {R"({"left": ["Q", 7]})", "keys: left[1]: must be a key name"},
      {R"({"left": ["Q"], "right": ["Q"]})", "keys: right[0]: Q already drives left"},
      {R"(["Up"])", "keys: must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    log.Clear();
    PlayerSettings s = LoadText(std::string(R"({"fullscreen": true, "keys": )") + c.keys + "}");
    EXPECT_TRUE(s.fullscreen);  // one bad setting spoils no other
    if (*c.why) {
      EXPECT_TRUE(log.Contains(cr::LogLevel::Warning, c.why)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
      // One bad entry drops the whole set. In {"left": ["Q", 7]} the Q at index 0 is fine, but
      // index 1 is not a name, so left goes back to its defaults too.
      EXPECT_EQ(s.keys, cr::KeyBindings{});
    } else {
      EXPECT_TRUE(log.Lines().empty());
      using S = cr::KeyBindings::Slots;
      EXPECT_EQ(s.keys.Of(cr::DriveAction::Accelerate), (S{Key::I, Key::Space}));
      // The list in the file replaces both slots, so a single key leaves the second one Unknown
      // rather than at its default.
      EXPECT_EQ(s.keys.Of(cr::DriveAction::Brake), (S{Key::K, Key::Unknown}));
      EXPECT_EQ(s.keys.Of(cr::DriveAction::SteerLeft), (S{Key::Left, Key::A}));  // not in the file: the defaults
    }
  }
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  fs::create_directories(File());  // a folder where the file should be
  SettingsFile file(File(), log);
  PlayerSettings s;
  file.Load(s);
  EXPECT_TRUE(log.Contains(cr::LogLevel::Error, File().string()));
  s.fullscreen = true;
  // After the failed Load this SettingsFile refuses to save, and unlike a damaged file the folder
  // isn't moved aside.
  EXPECT_FALSE(file.Save(s));
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenFailsTheSaveAndSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // Read and enter, but no write: Load merely finds no file, and the trouble shows up at Save.
  chmod(File().parent_path().c_str(), 0500);
  SettingsFile file(File(), log);
  PlayerSettings s;
  file.Load(s);
  s.fullscreen = true;
  EXPECT_FALSE(file.Save(s));
  EXPECT_TRUE(log.Contains(cr::LogLevel::Error, "cannot be written"));
  // The checks above are EXPECT, not ASSERT, so this runs even when one fails and the folder gets
  // its write permission back.
  chmod(File().parent_path().c_str(), 0700);
}

TEST(SettingsFilePath, FollowsTheBaseDirectoryRules) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied, because setenv may overwrite what getenv pointed to. savedXdg itself is used later
  // only to tell an unset variable from an empty one.
  const std::string keep = savedXdg ? savedXdg : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(SettingsFile::DefaultPath("circuitrush"), fs::path("/cfg/circuitrush/settings.json"));
  setenv("XDG_CONFIG_HOME", "relative", 1);  // invalid, so ignored
  EXPECT_EQ(SettingsFile::DefaultPath("circuitrush").filename(), "settings.json");
  // rfind from position 0 can match only at the start, so 0 would mean that the path begins with
  // "relative".
  EXPECT_NE(SettingsFile::DefaultPath("circuitrush").string().rfind("relative", 0), 0u);
  savedXdg ? setenv("XDG_CONFIG_HOME", keep.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
