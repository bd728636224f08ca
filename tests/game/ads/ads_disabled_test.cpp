// Admob over house ads whose settings are broken or missing: one message, then every request fails while the
// frames go on.
#include <gtest/gtest.h>

#include "tests/engine/ads/house_ads_fixture.h"

namespace {

// The program's start-up with a broken file: one message, then no banner, interstitials failing to load and
// rewarded requests failing, while the frames go on.
class AdsDisabled : public crtest::HouseAdsFixture {};

TEST_F(AdsDisabled, OneMessageThenEveryRequestFails) {
  Install("{\"APP_ID\": \"a\",}");
  int errors = 0;
  for (const auto& line : runtime->log.Lines()) errors += line.level == cr::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Error, (assets / "ads.json").string()));
  EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Error, "ads are disabled"));

  int rewardedErrors = 0;
  admob().ShowBanner();
  admob().ShowInterstitial();
  admob().ShowVideoRewardAd([&](const cr::AdError&) { ++rewardedErrors; }, nullptr);
  RunFor(1);
  EXPECT_EQ(rewardedErrors, 1);
  EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Warning, "Failed ad: ads are disabled"));
  EXPECT_EQ(scene().FindPath("AdsBanner"), nullptr);
  EXPECT_FALSE(sdk().fullScreen().has_value());
}

// A runtime that was never given ads (another screen's test) gets them disabled: nothing waits on a clock.
TEST_F(AdsDisabled, ARuntimeWithoutAdsGetsThemDisabled) {
  int rewardedErrors = 0;
  admob().ShowVideoRewardAd([&](const cr::AdError&) { ++rewardedErrors; }, nullptr);
  admob().ShowInterstitialWithCount();
  Frame();
  EXPECT_EQ(rewardedErrors, 1);
  EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Warning, "Failed ad: ads are disabled"));
}

}  // namespace
