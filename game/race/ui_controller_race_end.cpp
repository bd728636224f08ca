// The race-end steps of the race controller: the result panel, the scoring of a finished race (once), the
// opponents still on the track placed behind the player, game over and the achievement pop-up.
#include <string>

#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/race_scoring.h"
#include "game/race/race_text.h"
#include "game/race/ui_controller.h"
#include "game/state/best_time.h"
#include "game/state/counts.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

namespace {

void SetActive(const cr::Ref<cr::GameObject>& object, bool value) {
  if (cr::GameObject* o = object.Get()) o->SetActive(value);
}

void SetText(const cr::Ref<cr::Text>& label, std::string text) {
  if (cr::Text* t = label.Get()) t->text = std::move(text);
}

void AddInt(cr::SaveStore& prefs, const std::string& key, int32_t defaultValue, int32_t amount) {
  counts::AddToKey(prefs, key, defaultValue, amount);
}

}  // namespace

void UIController::SetLevelClear() {
  cr::GameServices& rt = services();
  if (GlobalVars::vib && !vibrado) {
    vibrado = true;
    rt.device().Vibrate(300);
  }
  if (rt.prefs().GetInt(keys::kModo, keys::kModoDefault) == keys::kModeTimeTrial) {
    SetActive(tournament, false);
    SetActive(timeTrial, true);
    if (!dineroAumentado) ScoreTimeTrial();
  } else {
    SetActive(tournament, true);
    SetActive(timeTrial, false);
    if (!dineroAumentado) ScoreRace();
  }
  SetActive(Emegente, true);
  SetActive(SuccessMenu, true);
  rt.time.timeScale = 0;
}

void UIController::ScoreTimeTrial() {
  cr::GameServices& rt = services();
  cr::SaveStore& prefs = rt.prefs();
  dineroAumentado = true;
  ocultarMenus();
  rt.audio.SetPaused(true);
  // The lap is done, whatever the last reading short of the line said (the HUD reads it).
  order_.Finish(0);

  const std::string key = keys::CircuitTimeKey(GlobalVars::circuito);
  const std::string stored = prefs.GetString(key, keys::kNoBestTime);
  // A damaged record counts as none, so it gives way to the first time driven rather than blocking every
  // record on this circuit for good.
  if (IsNoRecord(stored)) {
    prefs.SetString(key, FormatBestTime(guiTime));
    m = minutes;
    s = seconds;
  } else {
    float record = *ParseBestTime(stored);
    if (guiTime < record) {
      prefs.SetString(key, FormatBestTime(guiTime));
      record = guiTime;
    }
    const ClockTime best = SplitRaceTime(record);
    m = best.minutes;
    s = best.seconds;
  }
  prefs.Save();
  SetText(finalTimeText, "BEST TIME: " + FormatClock(m, s));
  SetText(positionText, "TIME: " + RaceClock());
}

void UIController::ScoreRace() {
  cr::GameServices& rt = services();
  cr::SaveStore& prefs = rt.prefs();
  dineroAumentado = true;
  ocultarMenus();
  rt.audio.SetPaused(true);

  // The player's place is where the race's order puts the player's crossing: behind every opponent that
  // crossed before.
  order_.Finish(0);
  const int32_t p = order_.PlaceOf(0);
  GlobalVars::position = p;
  SetText(positionText, "POSITION: " + std::to_string(p) + "\u00ba");

  const PlaceReward reward = PlayerReward(p);
  if (reward.points > 0) AddInt(prefs, keys::RacerPointsKey(0), keys::kRacerPointsDefault, reward.points);
  if (p == 1) {
    Award(0);
    if (prefs.GetInt(keys::kGanadas, keys::kGanadasDefault) <= 9)
      AddInt(prefs, keys::kGanadas, keys::kGanadasDefault, 1);
    if (prefs.GetInt(keys::kGanadas, keys::kGanadasDefault) >= 10) Award(2);
  }
  AddInt(prefs, keys::kMoneyActual, keys::kMoneyDefault, reward.coins);
  refreshMoney();
  SetText(FinalMoneyText, "COINS: " + std::to_string(reward.coins) + " $");
  if (prefs.GetInt(keys::kMoneyActual, keys::kMoneyDefault) >= 50000) Award(5);

  SetText(finalTimeText, "TIME: " + RaceClock());

  const std::string timeKey = keys::CircuitTimeKey(GlobalVars::circuito);
  const std::string stored = prefs.GetString(timeKey, keys::kNoBestTime);
  if (IsNoRecord(stored) || guiTime < *ParseBestTime(stored)) prefs.SetString(timeKey, FormatBestTime(guiTime));

  const std::string placeKey = keys::CircuitPositionKey(GlobalVars::circuito);
  const int32_t best = prefs.GetInt(placeKey, keys::kNoBestPosition);
  if (best == keys::kNoBestPosition || p < best) prefs.SetInt(placeKey, p);

  // The opponents that crossed their line earlier score now, on the same table as the player, so a car that
  // finished ahead never scores less; then those still racing are placed.
  for (int32_t id : order_.Order())
    if (id != 0 && order_.finished(id)) ScoreRacer(id, order_.PlaceOf(id));
  simularRestoCoches();
  ordenFinal = order_.Order();
  prefs.Save();
}

void UIController::ScoreRacer(int id, int place) {
  cr::SaveStore& prefs = services().prefs();
  const int32_t points = PlayerReward(place).points;
  if (points > 0) AddInt(prefs, keys::RacerPointsKey(id), keys::kRacerPointsDefault, points);
  AddInt(prefs, keys::RacerCountKey(id), keys::kRacerCountDefault, 1);
}

void UIController::Award(int achievement) {
  cr::SaveStore& prefs = services().prefs();
  const std::string key = keys::AchievementKey(achievement);
  if (prefs.GetInt(key, keys::kAchievementDefault) != 0) return;
  prefs.SetInt(key, keys::kOn);
  mostrarLogro(achievement);
}

void UIController::simularRestoCoches() {
  // Behind the player, in the race's order: the further a car has come, the better its place.
  for (int32_t id : order_.Order())
    if (id != 0 && !order_.finished(id)) puntosPosicion(id);
}

void UIController::puntosPosicion(int cochenumero) {
  if (cochenumero < 1 || cochenumero >= RaceOrder::kRacers || order_.finished(cochenumero)) return;  // once a race
  order_.Finish(cochenumero);
  const int32_t q = order_.PlaceOf(cochenumero);
  GlobalVars::position = q;
  ScoreRacer(cochenumero, q);
  services().prefs().Save();
}

void UIController::SetGameOver() {
  cr::GameServices& rt = services();
  if (GlobalVars::vib && !vibrado) {
    vibrado = true;
    rt.device().Vibrate(300);
  }
  ocultarMenus();
  rt.audio.SetPaused(true);
  SetActive(Emegente, true);
  SetActive(GameOverMenu, true);
  SetText(timeBar, "00:00");
  rt.time.timeScale = 0;
  gameOver_ = true;
}

void UIController::mostrarLogro(int n) {
  cr::Image* popup = logro.Get();
  if (!popup) return;
  popup->gameObject().SetActive(true);
  // Achievements without a picture keep the last one shown rather than reading past the list.
  if (n >= 0 && n < static_cast<int>(logros.size())) popup->sprite = logros[n];
  StartRoutine(hideLogro(cr::Ref<cr::GameObject>(&popup->gameObject())));
}

cr::Routine UIController::hideLogro(cr::Ref<cr::GameObject> popup) {
  co_await cr::WaitForSeconds(5);
  if (cr::GameObject* o = popup.Get()) o->SetActive(false);
}
