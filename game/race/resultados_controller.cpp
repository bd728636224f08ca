/*
 * Builds the standings from saved points and the last race's finishing order, then routes the
 * player onward. Start loads the racers by id, picks a ranking, and fills one row at a time; the
 * player's row also goes to the save, where the podium reads it, and to the achievement check. The
 * buttons and the back key act after that. The order comes from a static of UIController and the
 * tournament position from GlobalVars, so both must be set before this screen starts.
 */
#include "game/race/resultados_controller.h"

#include <algorithm>
#include <string>

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "game/race/ui_controller.h"
#include "game/state/game_facts.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

namespace {

constexpr int kTournamentRaces = 6;

template <class T>
T* At(const std::vector<cr::Ref<T>>& list, int index) {
  // An index outside the list yields null, so a scene with fewer rows or pictures than racers
  // leaves the rest unfilled.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].Get() : nullptr;
}

cr::SpritePtr At(const std::vector<cr::SpritePtr>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

}  // namespace

namespace {

// Where racer `id` stands in `race`: its index, or past the end when the race does not name it.
int Slot(const RaceOrder::Ids& race, int32_t id) {
  // When no race is known, each id gets slot 5, and the stable sorts that use this keep id order.
  return static_cast<int>(std::find(race.begin(), race.end(), id) - race.begin());
}

}  // namespace

std::array<PojoCorredores, 5> ResultadosController::InRaceOrder(std::array<PojoCorredores, 5> racers,
                                                                 const RaceOrder::Ids& race) {
  std::stable_sort(racers.begin(), racers.end(), [&race](const PojoCorredores& a, const PojoCorredores& b) {
    return Slot(race, a.Id) < Slot(race, b.Id);
  });
  return racers;
}

std::array<PojoCorredores, 5> ResultadosController::Rank(std::array<PojoCorredores, 5> racers,
                                                         const RaceOrder::Ids& lastRace) {
  // The order of the two sorts matters: race order goes first, and the stable sort by points then
  // leaves ties as it found them. If racers 0 and 2 both have 18 points and the last race ran 2,
  // 0, then 2 stands above 0.
  racers = InRaceOrder(racers, lastRace);
  std::stable_sort(racers.begin(), racers.end(),
                   [](const PojoCorredores& a, const PojoCorredores& b) { return a.Puntos > b.Puntos; });
  return racers;
}

void ResultadosController::Start() {
  cr::GameServices& rt = services();
  cr::SaveStore& prefs = rt.prefs();
  Admob& ads = Admob::GetInstance(rt);
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();

  if (cr::Text* t = money.Get()) t->text = std::to_string(prefs.GetInt(keys::kMoneyActual, keys::kMoneyDefault));

  // Ids double as indexes into pc, so the points must be loaded in id order before either ranking
  // copies the array.
  for (int32_t id = 0; id < keys::kRacerCount; ++id)
    pc[id] = PojoCorredores(id, prefs.GetInt(keys::RacerPointsKey(id), keys::kRacerPointsDefault));

  // A single race shows no points: its table is the race itself, whatever earlier races of the run left.
  const bool singleRace = prefs.GetInt(keys::kModo, keys::kModoDefault) == keys::kModeSingleRace;
  if (cr::GameObject* heading = cabeceraPuntos.Get()) heading->SetActive(!singleRace);
  const bool raceKnown = UIController::ordenFinal != RaceOrder::kNone;
  // A single race whose order is unknown falls back to ranking by points, which with no order to
  // break ties leaves equal racers in id order.
  const auto rows = singleRace && raceKnown ? InRaceOrder(pc, UIController::ordenFinal)
                                            : Rank(pc, UIController::ordenFinal);
  i = 0;
  for (const PojoCorredores& r : rows) {
    if (cr::Image* name = At(nombres, i)) name->sprite = At(spnombres, r.Id);
    if (cr::Text* points = At(textos, i))
      points->text = prefs.GetInt(keys::kModo, keys::kModoDefault) != keys::kModeSingleRace
                         ? std::to_string(r.Puntos) + "pts"
                         : std::string();
    cr::Image* car = At(coches, i);
    if (r.Id != 0) {
      if (car) car->sprite = At(spcoches, r.Id);
    } else {
      // The player's picture goes by the chosen vehicle rather than by racer id, so vehicle 2
      // shows entry 2 of whichever list is used.
      if (car) car->sprite = At(spvehiculos.empty() ? spcoches : spvehiculos, GlobalVars::buggyElegido);
      // Rows count from 0, so a win is saved as 0, the value for which the podium picks its
      // winning message.
      prefs.SetInt(keys::kPosicionFinal, i);
      mostrarLogro(i);
    }
    ++i;
  }
}

void ResultadosController::Update() {
  if (!services().input.BackPressed()) return;
  if (cr::GameObject* popup = emergente.Get()) popup->SetActive(!popup->activeSelf());
}

void ResultadosController::mostrarLogro(int n) {
  // The achievement needs the top row and the sixth tournament race together; leading after the
  // fifth shows nothing.
  if (n != 0 || GlobalVars::CircuitInTournament != kTournamentRaces) return;
  cr::SaveStore& prefs = services().prefs();
  const std::string key = keys::AchievementKey(3);
  // The key is written just once, but the pop-up appears each time the condition is met.
  if (prefs.GetInt(key, keys::kAchievementDefault) == 0) prefs.SetInt(key, keys::kOn);
  if (cr::GameObject* popup = Logro.Get()) popup->SetActive(true);
  // The pop-up closes itself through a routine, so Start can finish filling the remaining rows
  // without waiting.
  StartRoutine(hideLogro());
}

cr::Routine ResultadosController::hideLogro() {
  co_await cr::WaitForSeconds(5);
  // The reference is looked up after the wait, not held across it, and a null result is skipped.
  if (cr::GameObject* popup = Logro.Get()) popup->SetActive(false);
}

void ResultadosController::next() {
  cr::GameServices& rt = services();
  const int32_t modo = rt.prefs().GetInt(keys::kModo, keys::kModoDefault);
  // Any mode other than single race or tournament falls through and loads no scene.
  if (modo == keys::kModeSingleRace) {
    rt.scenes.LoadAsync("Podium");
  } else if (modo == keys::kModeTournament) {
    if (GlobalVars::CircuitInTournament != kTournamentRaces) {
      // The next circuit, round from the last to the first: a tournament begun past the first circuit still
      // has six races, each on a circuit that exists.
      GlobalVars::circuito = (GlobalVars::circuito + 1) % std::max(1, Facts().circuitCount());
      // The circuit index has already moved on by this point, so the loading scene is requested
      // with the new one set. With four circuits, index 3 wraps to 0; the minimum of 1 keeps the
      // remainder from dividing by zero.
      rt.scenes.LoadAsync("Loading");
    } else {
      rt.scenes.LoadAsync("Podium");
    }
  }
}

void ResultadosController::goInicio() {
  Admob::GetInstance(services()).Back();
  services().scenes.LoadAsync("Inicio");
}

void ResultadosController::ocultar() {
  if (cr::GameObject* popup = emergente.Get()) popup->SetActive(false);
}

void RegisterResultadosController(cr::TypeRegistry& types) {
  types.Register<ResultadosController>("ResultadosController")
      .CR_FIELD(money)
      .CR_FIELD(emergente)
      .CR_FIELD(Logro)
      .CR_FIELD(nombres)
      .CR_FIELD(coches)
      .CR_FIELD(spnombres)
      .CR_FIELD(spcoches)
      .CR_FIELD(textos)
      .CR_FIELD(cabeceraPuntos)
      .CR_FIELD(spvehiculos)
      .CR_HANDLER(next)
      .CR_HANDLER(goInicio)
      .CR_HANDLER(ocultar);
}
