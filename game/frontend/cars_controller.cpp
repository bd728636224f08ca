/*
 * Runs the garage screen: it reads coins, locks and upgrade levels from the save store, shows one
 * vehicle at a time and charges for purchases. VehiculoActual drives everything: browsing changes
 * it, then loadVehiculo redraws from it and from the lock flags, so desbColor must refresh those
 * flags first. A purchase goes from doDesbloquear, which asks, to doYes, which checks the coins
 * and clears the lock, to desblq, which charges, saves and redraws. The level upgrades and the
 * video reward share the same balance, pop-ups and awards. The registration at the end checks the
 * picture tables that the drawing code indexes without bounds tests.
 */
#include "game/frontend/cars_controller.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "game/state/game_facts.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

using namespace cr;

namespace {

// How long ocultarLogro leaves the achievement picture up.
constexpr double kAchievementSeconds = 5;

// A reference that no longer resolves is skipped, so callers can switch optional or destroyed
// scene objects without testing them first.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// Two decimals, so 3.14159 gives "3.14 s". snprintf cuts longer text to the buffer and still
// terminates it. UpgradeText compares these strings, so the rounding here also decides what counts
// as a change.
std::string Seconds(float s) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(s));
  return text;
}

// Rounds to the nearest whole number, halves away from zero: 87.5 gives "88 km/h".
std::string Kmh(float v) { return std::to_string(static_cast<int>(std::lround(v))) + " km/h"; }

// A level's figures table holds one value per level 0-5.
constexpr size_t kLevels = keys::kMaxUpgradeLevel + 1;

// An empty table passes, because figures are optional. Otherwise it needs at least one entry per
// vehicle, each a full grid of 6 acceleration levels by 6 speed levels; five vehicles take 5 x 6 x
// 6 = 180 figures. Entries beyond the vehicle count are allowed but must be full grids too.
bool CoversEveryLevel(const std::vector<std::vector<std::vector<float>>>& table, size_t vehicles) {
  if (table.empty()) return true;
  if (table.size() < vehicles) return false;
  for (const auto& byAccel : table) {
    if (byAccel.size() != kLevels) return false;
    for (const auto& bySpeed : byAccel)
      if (bySpeed.size() != kLevels) return false;
  }
  return true;
}

}  // namespace

int32_t CarsController::Price(int32_t index) { return Facts().Price(index); }

// The order matters: the balance is read before it is shown, and the lock flags and a valid
// VehiculoActual must be in place before loadVehiculo, which indexes the price pictures with it.
void CarsController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
  moneyActual = services().prefs().GetInt(keys::kMoneyActual, keys::kMoneyDefault);
  ShowMoney();
  desbColor();
  VehiculoActual = GlobalVars::buggyElegido;
  // The shared global is only ever set from this screen, but a vehicle outside the five shows vehicle 0.
  if (VehiculoActual < 0 || VehiculoActual >= Facts().vehicleCount()) VehiculoActual = 0;
  loadVehiculo();
  mostrarStats();
  ocultarMenus();
  // A save that already holds the whole collection, fully upgraded, gets its award here if it never had it.
  todoDesbloqueado();
  services().time.timeScale = 1;
}

void CarsController::Update() {
  // Back first closes an open pop-up and only leaves the screen when the layer is inactive, so one
  // press never does both.
  if (services().input.BackPressed()) {
    GameObject* layer = emergente.Get();
    if (layer && layer->activeInHierarchy())
      ocultarMenus();
    else
      onBack();
  }
  // Set again on each update, as in Start and FixedUpdate, so a time scale changed elsewhere does
  // not last while the garage runs.
  services().time.timeScale = 1;
}

void CarsController::FixedUpdate() { services().time.timeScale = 1; }

void CarsController::ShowMoney() {
  if (Text* label = money.Get()) label->text = std::to_string(moneyActual);
}

// The flags are named one higher than the index they stand for: index 1 reads Vehiculo2block.
// Vehicle 0, negative indexes and indexes past the table fall to the default case and read as not
// locked.
bool CarsController::IsLocked(int32_t index) const {
  switch (index) {
    case 1:
      return Vehiculo2block;
    case 2:
      return Vehiculo3block;
    case 3:
      return Vehiculo4block;
    case 4:
      return Vehiculo5block;
    default:
      // A vehicle past the first five has no flag of its own: its key says.
      return index > 4 && index < Facts().vehicleCount() &&
             services().prefs().GetInt(keys::VehicleBlockKey(index), keys::kVehicleLockedDefault) == keys::kLocked;
  }
}

bool CarsController::AnyLocked() const {
  if (Vehiculo2block || Vehiculo3block || Vehiculo4block || Vehiculo5block) return true;
  // Starts at 5 because the flags above cover vehicles 1 to 4 and vehicle 0 is never locked.
  for (int32_t i = 5; i < Facts().vehicleCount(); ++i)
    if (IsLocked(i)) return true;
  return false;
}

// Reads the store on each call instead of keeping a copy, so the stats follow an upgrade, or its
// rollback, at once. A stored 9 reads as 5 and a stored -2 as 0, which keeps the result usable as
// an index into the star pictures.
int32_t CarsController::Level(int32_t vehicle, bool acceleration) const {
  const std::string key = acceleration ? keys::VehicleAccelKey(vehicle) : keys::VehicleSpeedKey(vehicle);
  const int32_t level = services().prefs().GetInt(key, keys::kUpgradeLevelDefault);
  // The star pictures run from 0 to 5; a damaged value outside that shows (and counts) as the nearest end.
  return level < 0 ? 0 : level > keys::kMaxUpgradeLevel ? keys::kMaxUpgradeLevel : level;
}

// Rebuilds the four flags from the store. desblq relies on this after a failed save: once the key
// is locked again, this call undoes the flag that doYes cleared.
void CarsController::desbColor() {
  const SaveStore& prefs = services().prefs();
  // A flag past the table's vehicles is never locked: there is nothing there to buy.
  auto locked = [&](int32_t index) {
    return index < Facts().vehicleCount() &&
           prefs.GetInt(keys::VehicleBlockKey(index), keys::kVehicleLockedDefault) == keys::kLocked;
  };
  Vehiculo2block = locked(1);
  Vehiculo3block = locked(2);
  Vehiculo4block = locked(3);
  Vehiculo5block = locked(4);
}

void CarsController::loadVehiculo() {
  // The padlock starts off and only the locked branch below turns it back on.
  if (Image* padlock = candado.Get()) padlock->SetEnabled(false);
  const bool locked = IsLocked(VehiculoActual);
  // An owned vehicle has nothing left to pay: its tag says so instead of the price.
  if (Image* price = verPrecio.Get())
    price->sprite = !locked && precioComprado ? precioComprado : precioMotos[static_cast<size_t>(VehiculoActual)];
  if (Text* name = nombre.Get()) name->text = NameOf(VehiculoActual);
  for (size_t i = 0; i < Vehiculos.size(); ++i) SetActive(Vehiculos[i], static_cast<int32_t>(i) == VehiculoActual);
  Button* go = GO.Get();
  // The GO button and the buy control take each other's place: one is hidden whenever the other is
  // shown.
  if (locked) {
    if (go) go->interactable = false;
    if (Image* padlock = candado.Get()) padlock->SetEnabled(true);
    if (go) go->gameObject().SetActive(false);
    SetActive(buyBike, true);
  } else {
    if (go) go->interactable = true;
    if (go) go->gameObject().SetActive(true);
    SetActive(buyBike, false);
  }
  mostrarStats();
}

// Level keeps both indexes within 0-5, and the registration check requires six star pictures for
// each stat. At level 5 the upgrade control gives way to its inactive look, so there is nothing to
// press for a sixth level.
void CarsController::mostrarStats() {
  const int32_t a = Level(VehiculoActual, true);
  if (Image* stars = accel.Get()) stars->sprite = starsAccel[static_cast<size_t>(a)];
  const int32_t s = Level(VehiculoActual, false);
  if (Image* stars = speed.Get()) stars->sprite = StarsSpeed[static_cast<size_t>(s)];
  SetActive(upgradeAccel, a != keys::kMaxUpgradeLevel);
  SetActive(upgradeAccelNoActivo, a == keys::kMaxUpgradeLevel);
  SetActive(upgradeSpeed, s != keys::kMaxUpgradeLevel);
  SetActive(upgradeSpeedNoActivo, s == keys::kMaxUpgradeLevel);
  float launch = 0, top = 0;
  // Without figures for this vehicle and pair of levels both labels are blanked, so the previous
  // vehicle's numbers do not stay on screen.
  const bool known = Figures(VehiculoActual, a, s, launch, top);
  if (Text* figure = accelFigure.Get()) figure->text = known ? "0-40 km/h in " + Seconds(launch) : "";
  if (Text* figure = speedFigure.Get()) figure->text = known ? "Top speed " + Kmh(top) : "";
}

// Looks up both tables by vehicle, then acceleration level, then speed level, testing each index
// before using it. Both tables must hold the entry: with one of them empty the result is false,
// and launch and top are left as they were.
bool CarsController::Figures(int32_t vehicle, int32_t accelLevel, int32_t speedLevel, float& launch,
                             float& top) const {
  auto in = [](int32_t i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; };
  if (!in(vehicle, launchFigures.size()) || !in(vehicle, topFigures.size())) return false;
  const auto& l = launchFigures[static_cast<size_t>(vehicle)];
  const auto& t = topFigures[static_cast<size_t>(vehicle)];
  if (!in(accelLevel, l.size()) || !in(accelLevel, t.size())) return false;
  const auto& la = l[static_cast<size_t>(accelLevel)];
  const auto& ta = t[static_cast<size_t>(accelLevel)];
  if (!in(speedLevel, la.size()) || !in(speedLevel, ta.size())) return false;
  launch = la[static_cast<size_t>(speedLevel)];
  top = ta[static_cast<size_t>(speedLevel)];
  return true;
}

std::string CarsController::UpgradeText(bool acceleration) const {
  const int32_t a = Level(VehiculoActual, true);
  const int32_t s = Level(VehiculoActual, false);
  // The level being bought. Only the chosen stat moves: with acceleration 2 and speed 3, an
  // acceleration upgrade compares the figures at (2, 3) with those at (3, 3).
  const int32_t next = (acceleration ? a : s) + 1;
  const std::string ask = std::string("Raise ") + (acceleration ? "ACCELERATION" : "SPEED") + " to level " +
                          std::to_string(next) + " for " + std::to_string(kUpgradePrice) + " coins?";
  float launch = 0, top = 0, launchNext = 0, topNext = 0;
  if (next > keys::kMaxUpgradeLevel || !Figures(VehiculoActual, a, s, launch, top) ||
      !Figures(VehiculoActual, acceleration ? next : a, acceleration ? s : next, launchNext, topNext))
    return ask;
  // What the level changes, as the stats panel shows it; a figure that the level leaves alone says so, so
  // that nobody pays for a launch and expects a higher top speed.
  const bool launchMoves = Seconds(launchNext) != Seconds(launch);
  // Compared as displayed text, not as floats: 80.1 and 80.4 both print "80 km/h", so the line
  // says the speed stays instead of showing the same number twice.
  const bool topMoves = Kmh(topNext) != Kmh(top);
  const std::string launchLine = launchMoves ? "0-40 km/h in " + Seconds(launchNext) + " (now " + Seconds(launch) + ")"
                                             : "0-40 km/h stays " + Seconds(launch);
  const std::string topLine =
      topMoves ? "Top speed " + Kmh(topNext) + " (now " + Kmh(top) + ")" : "Top speed stays " + Kmh(top);
  // The line for the stat being bought comes first.
  return ask + "\n" + (acceleration ? launchLine + "\n" + topLine : topLine + "\n" + launchLine);
}

// Wraps around: with five vehicles, going left from 0 shows 4.
void CarsController::goIzq() {
  VehiculoActual = VehiculoActual <= 0 ? Facts().vehicleCount() - 1 : VehiculoActual - 1;
  loadVehiculo();
}

// Wraps the other way: with five vehicles, going right from 4 shows 0.
void CarsController::goDer() {
  VehiculoActual = VehiculoActual < Facts().vehicleCount() - 1 ? VehiculoActual + 1 : 0;
  loadVehiculo();
}

void CarsController::doDesbloquear() {
  // Vehicle 0, an index outside the table and a vehicle already owned open no question.
  if (VehiculoActual < 1 || VehiculoActual >= Facts().vehicleCount() || !IsLocked(VehiculoActual)) return;
  // The question names what the tag shows and what will be charged.
  if (Text* body = unlockEmerTexto.Get()) {
    const std::string name = NameOf(VehiculoActual);
    body->text = "Buy " + (name.empty() ? std::string("this vehicle") : name) + " for " +
                 std::to_string(Price(VehiculoActual)) + " coins?\nYou have " + std::to_string(moneyActual) + ".";
  }
  // The layer and the question are switched separately, and both must be active for the question
  // to show.
  SetActive(emergente, true);
  SetActive(unlockEmer, true);
}

void CarsController::doYes() {
  if (VehiculoActual < 1 || VehiculoActual >= Facts().vehicleCount()) return;
  const int32_t price = Price(VehiculoActual);
  // A balance equal to the price is enough. When coins are short nothing has been changed yet, so
  // the pop-up can simply replace the question.
  if (moneyActual < price) {
    const std::string name = NameOf(VehiculoActual);
    MostrarEmergenteVideo(name.empty() ? "This vehicle" : name, price);
    return;
  }
  switch (VehiculoActual) {
    case 1:
      Vehiculo2block = false;
      break;
    case 2:
      Vehiculo3block = false;
      break;
    case 3:
      Vehiculo4block = false;
      break;
    case 4:
      Vehiculo5block = false;
      break;
    default:  // no flag: the key below is the lock
      break;
  }
  // Only sets the value; the Save in desblq then writes the lock and the new balance together.
  services().prefs().SetInt(keys::VehicleBlockKey(VehiculoActual), keys::kUnlocked);
  desblq(price);
}

// Expects the caller to have set the shown vehicle's key to unlocked already. With 2000 coins and
// a price of 1500 the balance becomes 500; if the save fails it returns to 2000 and the key to
// locked.
void CarsController::desblq(int32_t precio) {
  SaveStore& prefs = services().prefs();
  moneyActual -= precio;
  prefs.SetInt(keys::kMoneyActual, moneyActual);
  if (!prefs.Save()) {
    // Nothing is bought unless the device has it: put the coins and the lock back as they were on disk.
    moneyActual += precio;
    prefs.SetInt(keys::kMoneyActual, moneyActual);
    prefs.SetInt(keys::VehicleBlockKey(VehiculoActual), keys::kLocked);
    desbColor();
    ocultarMenus();
    loadVehiculo();
    services().device().ShowToast("Could not save your progress");
    return;
  }
  ShowMoney();
  ocultarMenus();
  // The flags are refreshed before the redraw, because loadVehiculo asks IsLocked whether to show
  // the padlock or the GO button.
  desbColor();
  loadVehiculo();
  // Requested on every successful purchase; Award ignores it once its key is set.
  Award(1);
  if (!AnyLocked()) Award(6);
  todoDesbloqueado();
}

// Stops at the first stat below level 5 or at any locked vehicle. Calling it repeatedly is
// harmless, since Award grants achievement 7 once.
void CarsController::todoDesbloqueado() {
  for (int32_t i = 0; i < Facts().vehicleCount(); ++i)
    if (Level(i, true) != keys::kMaxUpgradeLevel || Level(i, false) != keys::kMaxUpgradeLevel) return;
  if (AnyLocked()) return;
  Award(7);
}

// Any value other than 0 counts as already awarded. The key is set before the picture is shown, so
// a scene without the picture still records the award.
void CarsController::Award(int32_t n) {
  SaveStore& prefs = services().prefs();
  const std::string key = keys::AchievementKey(n);
  if (prefs.GetInt(key, keys::kAchievementDefault) != 0) return;
  prefs.SetInt(key, keys::kOn);
  mostrarLogro(n);
}

std::string CarsController::NameOf(int32_t vehicle) const {
  return vehicle >= 0 && static_cast<size_t>(vehicle) < nombres.size() ? nombres[static_cast<size_t>(vehicle)] : "";
}

// Both callers come here only when the balance is below the price, so the missing amount is
// positive: a price of 500 with 420 coins gives "80 more to go". The open confirmation is closed
// first, because it shares the layer with the pop-up shown here.
void CarsController::MostrarEmergenteVideo(const std::string& what, int32_t precio) {
  ocultarMenus();
  const bool online = services().device().IsInternetAvailable();
  const std::string shortOf = what + " costs " + std::to_string(precio) + " coins. You have " +
                              std::to_string(moneyActual) + ": " + std::to_string(precio - moneyActual) +
                              " more to go.";
  if (Text* body = ventanaVideoTexto.Get())
    body->text = shortOf + " Watch a short video to earn " + std::to_string(kVideoReward) + " coins.";
  if (Text* body = moneyEmerTexto.Get()) body->text = shortOf + " Win races to earn more.";
  SetActive(emergente, true);
  // The video is only offered with a connection; otherwise the pop-up that suggests winning races
  // opens. Both texts were filled above, whichever is shown.
  SetActive(online ? ventanaVideo : moneyEmer, true);
}

void CarsController::mostrarLogro(int32_t n) {
  Image* picture = logro.Get();
  if (!picture) return;
  picture->gameObject().SetActive(true);
  // n must be within the logros table; the registration check requires a picture for each
  // achievement.
  picture->sprite = logros[static_cast<size_t>(n)];
  StartRoutine(ocultarLogro());
}

Routine CarsController::ocultarLogro() {
  co_await WaitForSeconds(kAchievementSeconds);
  // The picture is looked up again after the wait, since it may have gone in the meantime.
  if (Image* picture = logro.Get()) picture->gameObject().SetActive(false);
}

// Closes the layer together with each pop-up on it, so that the next one to open appears alone.
// The achievement picture is left out on purpose of its own timer, which hides it.
void CarsController::ocultarMenus() {
  SetActive(unlockEmer, false);
  SetActive(moneyEmer, false);
  SetActive(emergente, false);
  SetActive(ventanaVideo, false);
  SetActive(emergenteDesbStats, false);
  SetActive(emergenteReward, false);
}

void CarsController::onGoNext() {
  GlobalVars::buggyElegido = VehiculoActual;
  // A locked vehicle keeps the player in the garage.
  if (!IsLocked(VehiculoActual)) services().scenes.LoadAsync("Loading");
}

void CarsController::onBack() {
  // Makes the next counted ad request load no interstitial, so going back does not bring one up.
  Admob::GetInstance(services()).Back();
  // Back goes where the player came from: a single race or a time trial reaches the garage through the
  // circuit choice, a tournament straight from the mode choice.
  const bool tournament = services().prefs().GetInt(keys::kModo, keys::kModoDefault) == keys::kModeTournament;
  services().scenes.LoadAsync(tournament ? "SelectMode" : "LevelSelect");
}

void RegisterCarsController(TypeRegistry& types) {
  types.Register<CarsController>("CarsController")
      .CR_FIELD(money)
      .CR_FIELD(candado)
      .CR_FIELD(verPrecio)
      .CR_FIELD(accel)
      .CR_FIELD(speed)
      .CR_FIELD(logro)
      .CR_FIELD(emergente)
      .CR_FIELD(unlockEmer)
      .CR_FIELD(moneyEmer)
      .CR_FIELD(ventanaVideo)
      .CR_FIELD(buyBike)
      .CR_FIELD(upgradeAccel)
      .CR_FIELD(upgradeSpeed)
      .CR_FIELD(upgradeAccelNoActivo)
      .CR_FIELD(upgradeSpeedNoActivo)
      .CR_FIELD(emergenteDesbStats)
      .CR_FIELD(emergenteReward)
      .CR_FIELD(precioMotos)
      .CR_FIELD(starsAccel)
      .CR_FIELD(StarsSpeed)
      .CR_FIELD(logros)
      .CR_FIELD(Vehiculos)
      .CR_FIELD(GO)
      .CR_FIELD(nombre)
      .CR_FIELD(nombres)
      .CR_FIELD(precioComprado)
      .CR_FIELD(moneyEmerTexto)
      .CR_FIELD(ventanaVideoTexto)
      .CR_FIELD(launchFigures)
      .CR_FIELD(topFigures)
      .CR_FIELD(accelFigure)
      .CR_FIELD(speedFigure)
      .CR_FIELD(emergenteDesbStatsTexto)
      .CR_FIELD(unlockEmerTexto)
      .CR_HANDLER(goIzq)
      .CR_HANDLER(goDer)
      .CR_HANDLER(loadVehiculo)
      .CR_HANDLER(doDesbloquear)
      .CR_HANDLER(doYes)
      .CR_HANDLER(ocultarMenus)
      .CR_HANDLER(onGoNext)
      .CR_HANDLER(onBack)
      .CR_HANDLER(desbStat)
      .CR_HANDLER(OKDesbStat)
      .CR_HANDLER(OnVerVideo)
      .Check([](const CarsController& c, std::string& field) -> std::string {
        // The vehicle count sets the required table sizes, so without loaded facts no size could
        // be judged and the check fails at once.
        const size_t vehicles = static_cast<size_t>(Facts().vehicleCount());
        if (vehicles == 0) return "the game's facts (facts.json) are not loaded";
        struct Need {
          const char* name;
          size_t have, want;
          const char* what;
        };
        // Each row pairs the size a table has with the size it needs. Names are only required when
        // the `nombre` label is set: without it the row reports the vehicle count as its own size
        // and passes.
        const Need needs[] = {
            {"precioMotos", c.precioMotos.size(), vehicles, "a price picture per vehicle of facts.json"},
            {"starsAccel", c.starsAccel.size(), keys::kMaxUpgradeLevel + 1, "a star picture per level 0-5 (6)"},
            {"StarsSpeed", c.StarsSpeed.size(), keys::kMaxUpgradeLevel + 1, "a star picture per level 0-5 (6)"},
            {"logros", c.logros.size(), keys::kAchievementCount, "a picture per achievement 0-7 (8)"},
            {"Vehiculos", c.Vehiculos.size(), vehicles, "a model per vehicle of facts.json"},
            {"nombres", c.nombre ? c.nombres.size() : vehicles, vehicles,
             "a name per vehicle of facts.json for the `nombre` label"},
        };
        // Only the first table that is too short is reported; longer tables pass.
        for (const Need& n : needs)
          if (n.have < n.want) {
            field = n.name;
            return std::string("needs ") + n.what + ", has " + std::to_string(n.have);
          }
        if (!CoversEveryLevel(c.launchFigures, vehicles)) field = "launchFigures";
        if (!CoversEveryLevel(c.topFigures, vehicles)) field = "topFigures";
        // `field` is non-empty here only if a figures table was rejected. An empty result means
        // the scene data passed.
        if (!field.empty()) return "needs, per vehicle of facts.json, 6 acceleration levels of 6 speed levels (0-5)";
        return "";
      });
}
