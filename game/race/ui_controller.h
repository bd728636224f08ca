#pragma once
// The race controller on the race scene's "Canvas": shows the chosen circuit, counts down the start, runs the
// race clock on the physics step, opens and closes the panels, and ends the race (scoring it once) or calls
// game over.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "game/race/race_order.h"
#include "game/race/start_hold.h"

namespace cr {
class AudioSource;
class Circuit;
class GameObject;
class Image;
class Text;
class TypeRegistry;
}  // namespace cr

class movimientoCocheIA;

class UIController : public cr::Behaviour {
 public:
  // The player's car has crossed its finish line. Shared across the process; false at start (defined in
  // game/state/shared_globals.cpp).
  static bool terminado;
  // The order of the last race scored (racer ids, first place first; all -1 before any), which the standings
  // follow. Shared across the process, like terminado.
  static RaceOrder::Ids ordenFinal;

  // Scene data.
  cr::Ref<cr::GameObject> Emegente;  // backdrop behind whichever panel is open
  cr::Ref<cr::GameObject> PauseMenu;
  cr::Ref<cr::GameObject> GameOverMenu;
  cr::Ref<cr::GameObject> SuccessMenu;  // the race result panel
  cr::Ref<cr::GameObject> Loading;      // shown while the next scene loads
  cr::Ref<cr::GameObject> tournament;   // the result panel's part for a race with opponents
  cr::Ref<cr::GameObject> timeTrial;    // the result panel's part for a time trial
  cr::Ref<cr::Image> logro;             // the achievement pop-up
  cr::Ref<cr::Text> moneyPickedBar;     // the coin balance
  cr::Ref<cr::Text> timeBar;            // the race clock
  cr::Ref<cr::Text> positionText;
  cr::Ref<cr::Text> finalTimeText;
  cr::Ref<cr::Text> FinalMoneyText;
  std::vector<cr::Ref<cr::GameObject>> circuitos;  // indexed by GlobalVars.circuito
  std::vector<cr::SpritePtr> logros;               // achievement pictures by achievement number
  cr::Ref<cr::AudioSource> SonidoJuego;            // the race music
  cr::Ref<cr::AudioSource> SonidosPantalla;        // the countdown sounds
  cr::AudioClipPtr Semaforo1;                      // countdown beep
  cr::AudioClipPtr Semaforo2;                      // start signal

  // Race state.
  float minutes = 0, seconds = 0;  // the race time as last shown
  float m = 0, s = 0;              // the best time shown at a time-trial end
  float guiTime = 0;               // race time in seconds
  bool pausa = false;
  bool dineroAumentado = false;  // the race end has been scored
  bool pulsado = false;          // a leave button has been pressed
  bool vibrado = false;          // the end-of-race vibration has been given
  bool comienzo = false;         // the countdown has ended and the race is on

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // Buttons.
  void SetPause();
  void Resume();
  void Retry();
  void Exit();
  void NextLevel();
  void resultados();
  void changeCamera();
  void refreshMoney();
  void ocultarMenus();

  // The race's order as it stands (see race_order.h): the finish panel, the scoring, the standings and the
  // race display all read it. The opponents report their finish to it.
  RaceOrder& raceOrder() { return order_; }
  const RaceOrder& raceOrder() const { return order_; }
  // The distance along the lap the order read for racer `id` this step, if the racer still stands exactly
  // where it stood then: the same reading, without the search for the nearest section again.
  std::optional<float> AlongIfAt(int id, const cr::Vector3& at) const;

  // Race end.
  void SetLevelClear();
  void SetGameOver();
  void mostrarLogro(int n);
  void simularRestoCoches();
  void puntosPosicion(int cochenumero);

 private:
  cr::Routine cuentaAtras();
  cr::Routine hideLogro(cr::Ref<cr::GameObject> popup);
  bool SoundOn() const;
  void ScoreTimeTrial();
  void ScoreRace();
  void Award(int achievement);
  void ScoreRacer(int id, int place);
  void TrackRace();
  void ShowEndPanel();
  // The race time as the clock shows it; keeps `minutes` and `seconds` in step with the text.
  std::string RaceClock();

  struct Reading {
    bool taken = false;
    cr::Vector3 at{0};
    float along = 0;
  };
  // Reads racer `id` along the circuit and tracks it in the order.
  void Read(const cr::Circuit& circuit, int id, const cr::Vector3& at);

  RaceOrder order_;
  std::array<Reading, RaceOrder::kRacers> readings_{};  // the last reading of each racer
  bool tracking_ = false;  // order_ has its lap and start line
  StartHold hold_;         // the player's vehicle on its grid slot, until the race starts
  cr::Ref<cr::GameObject> playerCar_;  // found once: a name search of the scene every physics step is dear
  std::vector<cr::Ref<movimientoCocheIA>> opponentPilots_;  // the raced circuit's opponents' pilots, found once
  std::string clockText_;                                    // what the clock label was last given
  bool gameOver_ = false;  // the game-over panel is up
};

void RegisterUIController(cr::TypeRegistry& types);
