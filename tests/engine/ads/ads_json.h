#pragma once
// Ads settings for tests.
#include <string>

namespace crtest {

// Settings with a test latency; `extra` is more JSON members (", \"FILL_RATE\": 0").
inline std::string AdsJson(const std::string& extra = "") {
  return R"({"APP_ID": "app-t", "BANNER_ID": "banner-t", "INTERSTITIAL_ID": "interstitial-t",
             "REWARDED_ID": "rewarded-t", "LATENCY": 0.02, "REWARD_TYPE": "coins", "REWARD_AMOUNT": 100)" +
         extra + "}";
}

}  // namespace crtest
