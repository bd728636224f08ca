// The garage's stat upgrades and the rewarded video.
#include "engine/game_services.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "game/frontend/cars_controller.h"
#include "game/state/counts.h"
#include "game/state/save_keys.h"

using namespace cr;

void CarsController::desbStat(bool acceleration) {
  aceleracion = acceleration;
  if (Text* body = emergenteDesbStatsTexto.Get()) body->text = UpgradeText(acceleration);
  if (GameObject* layer = emergente.Get()) layer->SetActive(true);
  if (GameObject* confirm = emergenteDesbStats.Get()) confirm->SetActive(true);
}

void CarsController::OKDesbStat() {
  if (moneyActual < kUpgradePrice) {
    MostrarEmergenteVideo("This upgrade", kUpgradePrice);
    return;
  }
  SaveStore& prefs = services().prefs();
  const std::string key = aceleracion ? keys::VehicleAccelKey(VehiculoActual) : keys::VehicleSpeedKey(VehiculoActual);
  const int32_t before = Level(VehiculoActual, aceleracion);
  // A stat already at the top (its control is hidden then) stays there.
  if (before >= keys::kMaxUpgradeLevel) {
    ocultarMenus();
    mostrarStats();
    return;
  }
  prefs.SetInt(key, counts::Add(before, 1));
  moneyActual -= kUpgradePrice;
  prefs.SetInt(keys::kMoneyActual, moneyActual);
  if (!prefs.Save()) {
    // The coins are only spent once the device has the new level.
    moneyActual += kUpgradePrice;
    prefs.SetInt(keys::kMoneyActual, moneyActual);
    prefs.SetInt(key, before);
    ocultarMenus();
    mostrarStats();
    services().device().ShowToast("Could not save your progress");
    return;
  }
  ShowMoney();
  ocultarMenus();
  mostrarStats();
  if (Level(VehiculoActual, true) == keys::kMaxUpgradeLevel && Level(VehiculoActual, false) == keys::kMaxUpgradeLevel)
    Award(4);
  // The last upgrade can be what completes the collection as well as the last purchase.
  todoDesbloqueado();
}

void CarsController::OnVerVideo() {
  if (!services().device().IsInternetAvailable()) {
    services().device().ShowToast("You need internet connection");
    return;
  }
  // The video may end after the garage is gone: the callbacks then touch nothing and grant nothing, and a
  // failed video still asks for its interstitial.
  Ref<CarsController> self(this);
  GameServices* rt = &services();
  Admob::GetInstance(services()).ShowVideoRewardAd(
      [self, rt](const AdError&) {
        Admob::GetInstance(*rt).ShowInterstitial();
        if (CarsController* garage = self.Get()) garage->doReward();
      },
      [self](const Reward&) {
        if (CarsController* garage = self.Get()) garage->doReward();
      });
}

void CarsController::doReward() {
  ocultarMenus();
  SaveStore& prefs = services().prefs();
  moneyActual = counts::Add(moneyActual, kVideoReward);
  prefs.SetInt(keys::kMoneyActual, moneyActual);
  prefs.Save();  // a failed write stays pending and goes with the next save
  ShowMoney();
  if (prefs.GetInt(keys::kMoneyActual, moneyActual) >= kRichBalance) Award(5);
}
