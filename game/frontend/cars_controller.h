#pragma once
// The garage "Cars": browse the five vehicles on the turntable, buy the locked ones, raise each vehicle's
// acceleration and speed levels for 500 coins a level, earn 100 coins with a rewarded video when coins are
// short, and confirm the vehicle for the race. The vehicles and their prices are the game's facts
// (game/state/game_facts.h); vehicle 0 is always unlocked, the others stay unlocked once bought.
//
// Pop-ups: `emergente` is the layer that is active whenever one of unlockEmer (confirm a purchase), moneyEmer
// (coins short, no connection), ventanaVideo (coins short: watch a video), emergenteDesbStats (confirm an
// upgrade) or emergenteReward is open. The achievement picture `logro` shows on its own for 5 seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "engine/scene/routine.h"

namespace cr {
class Button;
class GameObject;
class Image;
class Text;
class TypeRegistry;
}  // namespace cr

class CarsController : public cr::Behaviour {
 public:
  static constexpr int32_t kUpgradePrice = 500;
  static constexpr int32_t kVideoReward = 100;
  static constexpr int32_t kRichBalance = 50000;
  // The price of vehicle `index` in the game's facts, 0 for vehicle 0.
  static int32_t Price(int32_t index);

  // Scene data.
  cr::Ref<cr::Text> money;
  cr::Ref<cr::Image> candado;    // padlock, enabled while the shown vehicle is locked
  cr::Ref<cr::Image> verPrecio;  // price picture of the shown vehicle
  cr::Ref<cr::Image> accel;      // acceleration stars
  cr::Ref<cr::Image> speed;      // speed stars
  cr::Ref<cr::Image> logro;      // achievement pop-up
  cr::Ref<cr::GameObject> emergente;
  cr::Ref<cr::GameObject> unlockEmer;
  cr::Ref<cr::GameObject> moneyEmer;
  cr::Ref<cr::GameObject> ventanaVideo;
  cr::Ref<cr::GameObject> buyBike;  // shown in place of GO while the shown vehicle is locked
  cr::Ref<cr::GameObject> upgradeAccel;
  cr::Ref<cr::GameObject> upgradeSpeed;
  cr::Ref<cr::GameObject> upgradeAccelNoActivo;  // inactive looks, at level 5
  cr::Ref<cr::GameObject> upgradeSpeedNoActivo;
  cr::Ref<cr::GameObject> emergenteDesbStats;
  cr::Ref<cr::GameObject> emergenteReward;
  std::vector<cr::SpritePtr> precioMotos;          // per vehicle
  std::vector<cr::SpritePtr> starsAccel;           // per level 0-5
  std::vector<cr::SpritePtr> StarsSpeed;           // per level 0-5
  std::vector<cr::SpritePtr> logros;               // per achievement 0-7
  std::vector<cr::Ref<cr::GameObject>> Vehiculos;  // the models, one per vehicle; only the shown one is active
  cr::Ref<cr::Button> GO;
  // The shown vehicle's name, the tag an owned vehicle shows in place of its price, and the bodies of the
  // short-of-coins pop-ups, which say what the player tried to pay and how much is missing.
  cr::Ref<cr::Text> nombre;
  std::vector<std::string> nombres;  // per vehicle
  cr::SpritePtr precioComprado;      // "OWNED"
  cr::Ref<cr::Text> moneyEmerTexto;
  cr::Ref<cr::Text> ventanaVideoTexto;
  // What each vehicle does at each pair of levels, measured on flat ground at full throttle, so that the
  // screen says what an upgrade buys: per vehicle, per acceleration level 0-5, per speed level 0-5. Either
  // table may be empty (no figures shown); one that is there covers every vehicle and level.
  std::vector<std::vector<std::vector<float>>> launchFigures;  // seconds from rest to 40 km/h
  std::vector<std::vector<std::vector<float>>> topFigures;     // top speed, km/h
  cr::Ref<cr::Text> accelFigure;               // the shown vehicle's launch, under its acceleration stars
  cr::Ref<cr::Text> speedFigure;               // its top speed, under the speed stars
  cr::Ref<cr::Text> emergenteDesbStatsTexto;  // the upgrade confirmation's body: what the next level buys
  cr::Ref<cr::Text> unlockEmerTexto;          // the purchase confirmation's body: which vehicle, at what price

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Vehicle choice and buying.
  void goIzq();
  void goDer();
  void loadVehiculo();
  void doDesbloquear();
  void doYes();
  void ocultarMenus();
  void onGoNext();
  void onBack();

  // Upgrades and the rewarded video.
  void desbStat(bool accel);
  void OKDesbStat();
  void OnVerVideo();

  cr::Routine ocultarLogro();

  // State, read-only for tests and the driver's dump.
  int32_t shownVehicle() const { return VehiculoActual; }
  int32_t balance() const { return moneyActual; }
  bool forAcceleration() const { return aceleracion; }
  // The launch (s) and top speed (km/h) of `vehicle` at the given levels; false without figures for them.
  bool Figures(int32_t vehicle, int32_t accelLevel, int32_t speedLevel, float& launch, float& top) const;

 private:
  void desbColor();
  void mostrarStats();
  // The upgrade confirmation's question, with what the next level of the stat changes when figures exist.
  std::string UpgradeText(bool acceleration) const;
  void desblq(int32_t precio);
  // Achievement 7 (every vehicle unlocked and at the top in both stats), awarded whenever that becomes true:
  // after a purchase, after an upgrade and when the screen opens.
  void todoDesbloqueado();
  // The player tried to pay `precio` for `what` (a vehicle's name, "This upgrade") with too few coins.
  void MostrarEmergenteVideo(const std::string& what, int32_t precio);
  std::string NameOf(int32_t vehicle) const;  // "" without a name
  void mostrarLogro(int32_t n);
  void doReward();

  bool IsLocked(int32_t index) const;
  bool AnyLocked() const;
  // A stored level, kept within 0-5 whatever the store holds.
  int32_t Level(int32_t vehicle, bool acceleration) const;
  void ShowMoney();
  // Awards achievement n once: only while its key reads 0.
  void Award(int32_t n);

  bool aceleracion = false;
  int32_t moneyActual = 0;
  int32_t VehiculoActual = 0;
  bool Vehiculo2block = true;
  bool Vehiculo3block = true;
  bool Vehiculo4block = true;
  bool Vehiculo5block = true;
};

void RegisterCarsController(cr::TypeRegistry& types);
