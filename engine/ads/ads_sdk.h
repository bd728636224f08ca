#pragma once
// The mobile ads SDK as the game sees it: initialisation, banner views, interstitials and rewarded ads with
// their events. Events are raised on the main thread only; handlers are attached and detached by identity, so
// the caller keeps the handler it attached in order to detach it later.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace cr {

// The default request: no targeting, no extras.
struct AdRequest {};

struct AdSize {
  int width = 0;
  int height = 0;
  // The standard fixed banner.
  static constexpr AdSize Banner() { return {320, 50}; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom };

// Why a load or a show failed.
struct AdError {
  std::string message;
};

// What a rewarded ad pays out.
struct Reward {
  std::string type;
  double amount = 0;
};

// The publisher's ids from the ads settings (issued by the ad network for the account).
struct AdUnitIds {
  std::string appId;
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedId;
};

template <class... Args>
using AdHandler = std::shared_ptr<const std::function<void(Args...)>>;

// MakeAdHandler<const AdError&>([](const AdError& e) { ... })
template <class... Args>
AdHandler<Args...> MakeAdHandler(std::type_identity_t<std::function<void(Args...)>> fn) {
  return std::make_shared<const std::function<void(Args...)>>(std::move(fn));
}

// One event of an ad object.
template <class... Args>
class AdEvent {
 public:
  void Attach(AdHandler<Args...> handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  // Removes one attachment of `handler`; nothing when it is not attached (or null).
  void Detach(const AdHandler<Args...>& handler) {
    auto it = std::find(handlers_.begin(), handlers_.end(), handler);
    if (it != handlers_.end()) handlers_.erase(it);
  }
  // Runs on a copy: a handler may detach itself or others.
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (const auto& h : copy) (*h)(args...);
  }
  size_t HandlerCount() const { return handlers_.size(); }

 private:
  std::vector<AdHandler<Args...>> handlers_;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  // Shows itself at its position once loaded, until destroyed.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<const Reward&> OnUserEarnedReward;
  AdEvent<> OnAdClosed;
  AdEvent<const AdError&> OnAdFailedToShow;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual AdUnitIds PublisherIds() const = 0;

  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;

  // Pixels per density-independent unit on this device.
  virtual float DeviceScale() const = 0;
  // The anchored adaptive banner size for the current orientation at `width` units.
  virtual AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const = 0;
};

}  // namespace cr
