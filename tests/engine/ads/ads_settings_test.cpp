// The ads settings: the asset file, the user's file and the environment, and one clear message naming the
// source of a bad value, after which the ads are disabled and the game runs on.
#include "engine/ads/ads_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "cr_build_paths.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "tests/engine/ads/ads_json.h"
#include "tests/support/scene_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using crtest::AdsJson;
using crtest::TempDir;
using crtest::WriteFile;

struct Sources {
  std::string assetFile = AdsJson();  // "" for no file
  std::string userFile;               // "" for no file
  std::map<std::string, std::string> environment;
};

struct Loaded {
  cr::AdsSettings settings;
  std::string assetPath;
  std::string userPath;
};

Loaded Load(const Sources& s) {
  TempDir dir;
  cr::Logger log;
  cr::AssetStore assets(log);
  assets.SetRoots({dir / "assets"});
  if (!s.assetFile.empty()) WriteFile(dir / "assets/ads.json", s.assetFile);
  if (!s.userFile.empty()) WriteFile(dir / "config/ads.json", s.userFile);
  return {cr::LoadAdsSettings(assets, dir / "config/ads.json", s.environment, "CIRCUITRUSH_ADS_"),
          (dir / "assets/ads.json").string(), (dir / "config/ads.json").string()};
}

TEST(AdsSettings, TheAssetFileGivesEveryValue) {
  Loaded l = Load({});
  ASSERT_TRUE(l.settings.enabled) << l.settings.problem;
  EXPECT_EQ(l.settings.ids.appId, "app-t");
  EXPECT_EQ(l.settings.ids.bannerId, "banner-t");
  EXPECT_EQ(l.settings.ids.interstitialId, "interstitial-t");
  EXPECT_EQ(l.settings.ids.rewardedId, "rewarded-t");
  EXPECT_DOUBLE_EQ(l.settings.latencySeconds, 0.02);
  EXPECT_DOUBLE_EQ(l.settings.fillRate, 1.0);  // not given: the default
  EXPECT_FALSE(l.settings.offline);
  EXPECT_EQ(l.settings.reward.type, "coins");
  EXPECT_DOUBLE_EQ(l.settings.reward.amount, 100);
}

TEST(AdsSettings, TheUserFileAndThenTheEnvironmentOverride) {
  Sources s;
  s.userFile = R"({"LATENCY": 1.5, "FILL_RATE": 0.5, "BANNER_ID": "mine"})";
  s.environment = {{"CIRCUITRUSH_ADS_FILL_RATE", "0.25"}, {"CIRCUITRUSH_ADS_OFFLINE", "yes"}, {"SOMETHING_ELSE", "x"}};
  Loaded l = Load(s);
  ASSERT_TRUE(l.settings.enabled) << l.settings.problem;
  EXPECT_DOUBLE_EQ(l.settings.latencySeconds, 1.5);
  EXPECT_DOUBLE_EQ(l.settings.fillRate, 0.25);
  EXPECT_TRUE(l.settings.offline);
  EXPECT_EQ(l.settings.ids.bannerId, "mine");
  EXPECT_EQ(l.settings.ids.appId, "app-t");
}

TEST(AdsSettings, TheShippedFileIsComplete) {
  cr::Logger log;
  cr::AssetStore assets(log);
  assets.SetRoots({CR_SOURCE_ASSETS});
  cr::AdsSettings s = cr::LoadAdsSettings(assets, {}, {}, "CIRCUITRUSH_ADS_");
  EXPECT_TRUE(s.enabled) << s.problem;
}

// The product id names the variables and the user's folder; the game's own id keeps the names players use.
TEST(AdsSettings, TheProductIdNamesTheVariablesAndTheUserFile) {
  EXPECT_EQ(cr::AdsEnvironmentPrefix("circuitrush"), "CIRCUITRUSH_ADS_");
  EXPECT_EQ(cr::AdsEnvironmentPrefix("my-game_2"), "MY_GAME_2_ADS_");

  // Only the variables of this product are read: another game's are not this one's to judge.
  Sources sources;
  sources.environment = {{"CIRCUITRUSH_ADS_LATENCY", "3"}, {"OTHERGAME_ADS_LATENCY", "oops"}};
  Loaded l = Load(sources);
  ASSERT_TRUE(l.settings.enabled) << l.settings.problem;
  EXPECT_DOUBLE_EQ(l.settings.latencySeconds, 3);

  const char* const names[] = {"XDG_CONFIG_HOME", "HOME"};
  std::optional<std::string> saved[2];
  for (int i = 0; i < 2; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  setenv("HOME", "/home/player", 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(cr::DefaultUserAdsSettingsPath("circuitrush"), "/home/player/.config/circuitrush/ads.json");
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(cr::DefaultUserAdsSettingsPath("kart"), "/cfg/kart/ads.json");
  for (int i = 0; i < 2; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

// Each bad source disables the ads with one message that names where the fault is.
struct BadSource {
  const char* name;
  Sources sources;
  std::vector<std::string> mentions;  // "<asset>" and "<user>" stand for the two files' paths
};
// Names the case in test listings (ctest names otherwise carry the raw bytes of the case).
void PrintTo(const BadSource& c, std::ostream* os) { *os << c.name; }

class AdsSettingsFault : public ::testing::TestWithParam<BadSource> {};

TEST_P(AdsSettingsFault, DisablesTheAdsWithAMessageNamingTheSource) {
  const BadSource& c = GetParam();
  Loaded l = Load(c.sources);
  EXPECT_FALSE(l.settings.enabled);
  for (std::string want : c.mentions) {
    if (want == "<asset>") want = l.assetPath;
    if (want == "<user>") want = l.userPath;
    EXPECT_NE(l.settings.problem.find(want), std::string::npos) << l.settings.problem << "\nlacks: " << want;
  }
}

Sources User(std::string text) {
  Sources s;
  s.userFile = std::move(text);
  return s;
}
Sources Asset(std::string text) {
  Sources s;
  s.assetFile = std::move(text);
  return s;
}
Sources Env(std::string name, std::string value) {
  Sources s;
  s.environment = {{std::move(name), std::move(value)}};
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AdsSettingsFault,
    ::testing::Values(
        BadSource{"MissingAssetFile", Asset(""), {"missing asset 'ads.json'"}},
        BadSource{"MalformedAssetFile", Asset("{\"APP_ID\": "), {"<asset>", "malformed JSON"}},
        BadSource{"NotAnObject", Asset("[1, 2]"), {"<asset>", "expected an object"}},
        BadSource{"MissingId",
                  Asset(R"({"APP_ID": "a", "BANNER_ID": "b", "INTERSTITIAL_ID": "c"})"),
                  {"<asset>", "REWARDED_ID: missing"}},
        BadSource{"WrongType", Asset(AdsJson(R"(, "LATENCY": "fast")")), {"<asset>", "LATENCY: expected a number"}},
        BadSource{"OutOfRange", Asset(AdsJson(R"(, "FILL_RATE": 1.5)")), {"<asset>", "FILL_RATE"}},
        BadSource{"UnknownName", Asset(AdsJson(R"(, "LATENCYY": 1)")), {"<asset>", "unknown setting 'LATENCYY'"}},
        BadSource{"MalformedUserFile", User("not json"), {"<user>", "malformed JSON"}},
        BadSource{"BadUserValue", User(R"({"OFFLINE": "maybe"})"), {"<user>", "OFFLINE: expected true or false"}},
        BadSource{"BadEnvironmentValue",
                  Env("CIRCUITRUSH_ADS_LATENCY", "soon"),
                  {"CIRCUITRUSH_ADS_LATENCY", "expected a number of seconds"}},
        BadSource{"MisspeltVariable", Env("CIRCUITRUSH_ADS_LATENCI", "1"), {"unknown setting 'LATENCI'"}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
