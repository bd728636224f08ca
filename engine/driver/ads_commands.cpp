// What a script does with the ads: close a full-screen ad through its button, wait for an ad, dump their state.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/ads/ad_overlay.h"
#include "engine/ads/house_ads.h"
#include "engine/driver/args.h"
#include "engine/driver/commands.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace cr {

namespace {

constexpr int kClosePointer = 950;  // the driver's own pointer id for the ad's close button

std::weak_ptr<HouseAds> HouseAdsOf(Runtime& rt) { return std::dynamic_pointer_cast<HouseAds>(rt.ads); }

ScriptRunner::Json Dump(Runtime& rt) {
  ScriptRunner::Json j = ScriptRunner::Json::object();
  auto ads = HouseAdsOf(rt).lock();
  if (!ads) {
    j["sdk"] = rt.ads ? "other" : "none";
    return j;
  }
  j["sdk"] = "house";
  j["enabled"] = ads->settings().enabled;
  if (!ads->settings().enabled) j["problem"] = ads->settings().problem;
  if (auto b = ads->banner())
    j["banner"] = {{"unit", b->unitId}, {"state", b->state}, {"size", {b->size.width, b->size.height}}};
  else
    j["banner"] = nullptr;
  if (auto f = ads->fullScreen())
    j["fullScreen"] = {{"format", AdFormatName(f->format)},
                       {"unit", f->unitId},
                       {"shownSeconds", f->shownSeconds},
                       {"closeActive", f->closeActive},
                       {"rewardEarned", f->rewardEarned}};
  else
    j["fullScreen"] = nullptr;
  j["fullScreenLoads"] = ads->FullScreenLoads();
  return j;
}

// On real time, loads finish on the worker while headless frames race by: a wait on one lets real time pass.
// On the game's clock the frames themselves bring the load to its end.
void LetTheLoadRun(const HouseAds& ads) {
  if (!ads.usesGameClock()) std::this_thread::sleep_for(std::chrono::microseconds(16667));
}

// What the ads are doing, for a wait's timeout message.
std::string Describe(const HouseAds& ads) {
  std::string out = "; ";
  if (auto f = ads.fullScreen())
    out += std::string("the ") + AdFormatName(f->format) + " has been up " + std::to_string(f->shownSeconds) + " s";
  else if (ads.FullScreenLoads() > 0)
    out += "a full-screen ad is still loading";
  else
    out += "no full-screen ad is on screen or loading";
  if (auto b = ads.banner()) out += "; the banner is " + b->state;
  if (!ads.settings().enabled) out += "; ads are disabled: " + ads.settings().problem;
  return out;
}

// Presses the full-screen ad's close button through the UI once it works; true when the ad has gone.
bool CloseWhenItWorks(ScriptRunner& d, const std::weak_ptr<HouseAds>& weak, bool& clicked) {
  auto s = weak.lock();
  if (!s) return true;
  if (clicked) return !s->fullScreen();
  auto f = s->fullScreen();
  if (!f) {
    if (s->FullScreenLoads() > 0) LetTheLoadRun(*s);
    return false;
  }
  if (!f->closeActive) return false;
  GameObject* close = d.FindObject(std::string(AdOverlay::kFullScreenName) + "/Close");
  RectTransform* rect = close ? close->GetComponent<RectTransform>() : nullptr;
  if (!rect) return false;
  Vector2 centre = rect->ScreenPixelRect().center();
  d.runtime().PointerDown(kClosePointer, centre);
  d.runtime().PointerUp(kClosePointer, centre);
  clicked = true;
  return !s->fullScreen();
}

// What every ads wait starts from: the house-ads SDK it watches and how long it may take.
struct AdsWait {
  std::weak_ptr<HouseAds> ads;
  double timeout = 0;
};

// ARGS... [TIMEOUT], with `fixed` arguments before the timeout: the count, `vet` on the fixed ones (an error
// text, or "" when they are good), the timeout, and a running house-ads SDK. A fault is the command's outcome.
std::optional<CommandOutcome> BeginAdsWait(ScriptRunner& d, const ScriptLine& l, size_t fixed, AdsWait& w,
                                           const std::function<std::string()>& vet = nullptr) {
  if (auto usage = CheckArgCount(d, l, fixed, fixed + 1)) return *usage;
  if (vet) {
    if (std::string fault = vet(); !fault.empty()) return CommandOutcome::Fail(fault);
  }
  CommandOutcome bad;
  if (!TimeoutArg(l, fixed, w.timeout, bad)) return bad;
  w.ads = HouseAdsOf(d.runtime());
  if (w.ads.expired()) return CommandOutcome::Fail("the ads SDK is not running");
  return std::nullopt;
}

// Waits, frame by frame, until `done`; a timeout says what the ads were doing, after `before()` where given.
CommandOutcome WaitOnAds(ScriptRunner& d, const AdsWait& w, std::function<bool()> done, std::string what,
                         std::function<std::string()> before = nullptr) {
  d.WaitUntil(std::move(done), w.timeout, std::move(what));
  d.OnTimeoutExplain([weak = w.ads, before = std::move(before)] {
    auto s = weak.lock();
    if (!s) return std::string();
    return (before ? before() : std::string()) + Describe(*s);
  });
  return CommandOutcome::Ok();
}

// ad-close [TIMEOUT]: one wait, for the close to work, then the click through the UI, then the ad gone.
CommandOutcome AdClose(ScriptRunner& d, const ScriptLine& l) {
  AdsWait w;
  if (auto fault = BeginAdsWait(d, l, 0, w)) return *fault;
  auto ads = w.ads.lock();
  if (!ads->fullScreen() && ads->FullScreenLoads() == 0)
    return CommandOutcome::Fail("no full-screen ad is on screen or loading");
  auto clicked = std::make_shared<bool>(false);
  return WaitOnAds(
      d, w, [&d, weak = w.ads, clicked] { return CloseWhenItWorks(d, weak, *clicked); },
      "the full-screen ad's close button to work",
      [clicked] { return std::string(*clicked ? "; its close button was clicked but the ad stayed up" : ""); });
}

// until-ads-idle [TIMEOUT]: a load that fails, for one, has then reported its failure.
CommandOutcome UntilAdsIdle(ScriptRunner& d, const ScriptLine& l) {
  AdsWait w;
  if (auto fault = BeginAdsWait(d, l, 0, w)) return *fault;
  return WaitOnAds(
      d, w,
      [weak = w.ads] {
        auto s = weak.lock();
        if (!s || s->fullScreen()) return false;
        if (s->FullScreenLoads() == 0) return true;
        LetTheLoadRun(*s);
        return false;
      },
      "no full-screen ad loading or on screen");
}

// dismiss-ads [TIMEOUT]: what a player does on any screen with ads on; nothing when no ad comes.
CommandOutcome DismissAds(ScriptRunner& d, const ScriptLine& l) {
  AdsWait w;
  if (auto fault = BeginAdsWait(d, l, 0, w)) return *fault;
  // Each ad on screen is clicked away once its close works; a load still under way is waited for first.
  auto clicked = std::make_shared<bool>(false);
  return WaitOnAds(
      d, w,
      [&d, weak = w.ads, clicked] {
        auto s = weak.lock();
        if (!s) return true;
        if (!s->fullScreen()) {
          *clicked = false;
          if (s->FullScreenLoads() == 0) return true;
          LetTheLoadRun(*s);
          return false;
        }
        if (*clicked) return false;  // the next frame takes it off the screen
        return CloseWhenItWorks(d, weak, *clicked) && s->FullScreenLoads() == 0;
      },
      "no full-screen ad loading or on screen");
}

bool OnScreen(const HouseAds& s, const std::string& format) {
  if (format == "banner") {
    auto b = s.banner();
    if (b && b->state == "shown") return true;
    if (b && b->state == "loading") LetTheLoadRun(s);
    return false;
  }
  if (auto f = s.fullScreen(); f && AdFormatName(f->format) == format) return true;
  if (s.FullScreenLoads() > 0) LetTheLoadRun(s);
  return false;
}

// until-ad banner|interstitial|rewarded [TIMEOUT]
CommandOutcome UntilAd(ScriptRunner& d, const ScriptLine& l) {
  AdsWait w;
  auto vet = [&l]() -> std::string {
    const std::string& format = l.args[0];
    if (format != "banner" && format != "interstitial" && format != "rewarded")
      return "FORMAT must be banner, interstitial or rewarded";
    return "";
  };
  if (auto fault = BeginAdsWait(d, l, 1, w, vet)) return *fault;
  const std::string format = l.args[0];
  return WaitOnAds(
      d, w,
      [weak = w.ads, format] {
        auto s = weak.lock();
        return s && OnScreen(*s, format);
      },
      "a " + format + " ad on screen");
}

}  // namespace

void RegisterAdsCommands(ScriptRunner& runner) {
  runner.AddDumpSection("ads", [&rt = runner.runtime()] { return Dump(rt); });
  runner.AddCommand("until-ad", "banner|interstitial|rewarded [TIMEOUT]", "wait until that ad is on screen", UntilAd);
  runner.AddCommand("ad-close", "[TIMEOUT]", "wait until the full-screen ad's close button works, then click it",
                    AdClose);
  runner.AddCommand("until-ads-idle", "[TIMEOUT]",
                    "wait until no full-screen ad is loading or on screen (a failed load has reported)", UntilAdsIdle);
  runner.AddCommand("dismiss-ads", "[TIMEOUT]",
                    "close each full-screen ad that is loading or on screen, as a player would; nothing if none comes",
                    DismissAds);
}

}  // namespace cr
