#include "game/race/ui_controller.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/reflect/type_registry.h"
#include "engine/road/circuit.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/movimiento_coche_ia.h"
#include "game/race/player_camera.h"
#include "game/race/race_text.h"
#include "game/state/counts.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"
#include "game/vehicle/game_controller.h"

namespace {

void SetActive(const cr::Ref<cr::GameObject>& object, bool value) {
  if (cr::GameObject* o = object.Get()) o->SetActive(value);
}

void SetText(const cr::Ref<cr::Text>& label, std::string text) {
  if (cr::Text* t = label.Get()) t->text = std::move(text);
}

cr::GameObject* PlayerCar(cr::Scene& scene) {
  cr::GameObject* holder = scene.Find("gamecontroller");
  GameController* gc = holder ? holder->GetComponent<GameController>() : nullptr;
  return gc ? gc->chosen() : nullptr;
}

}  // namespace

bool UIController::SoundOn() const { return services().prefs().GetInt(keys::kSound, keys::kSoundDefault) == keys::kOn; }

void UIController::Awake() {
  cr::GameServices& rt = services();
  terminado = false;
  rt.time.timeScale = 1;

  // A circuit index from outside the list (a tournament begun past the first circuit runs on past the last)
  // wraps round, so the race is on a circuit that exists and its records are that circuit's.
  const int count = static_cast<int>(circuitos.size());
  if (count > 0) GlobalVars::circuito = ((GlobalVars::circuito % count) + count) % count;
  for (int i = 0; i < count; ++i)
    if (i != GlobalVars::circuito) SetActive(circuitos[i], false);
  if (count > 0) SetActive(circuitos[GlobalVars::circuito], true);

  pulsado = false;
  refreshMoney();
  SetActive(Emegente, false);
  pausa = dineroAumentado = vibrado = false;
  SetActive(Loading, false);

  GlobalVars::position = 0;
  comienzo = false;
  GlobalVars::CircuitInTournament = counts::Add(GlobalVars::CircuitInTournament, 1);

  StartRoutine(cuentaAtras());

  const bool sound = SoundOn();
  if (cr::AudioSource* a = SonidoJuego.Get()) a->SetEnabled(sound);
  if (cr::AudioSource* a = SonidosPantalla.Get()) a->SetEnabled(sound);
}

cr::Routine UIController::cuentaAtras() {
  auto beep = [this](const cr::AudioClipPtr& clip) {
    if (!SoundOn()) return;
    if (cr::AudioSource* a = SonidosPantalla.Get()) a->PlayOneShot(clip);
  };
  co_await cr::WaitForSeconds(1);
  beep(Semaforo1);
  co_await cr::WaitForSeconds(1);
  beep(Semaforo1);
  co_await cr::WaitForSeconds(1);
  comienzo = true;
  hold_.Release();
  beep(Semaforo2);
  co_await cr::WaitForSeconds(1);
  if (SoundOn()) {
    if (cr::AudioSource* a = SonidoJuego.Get()) {
      a->loop = true;
      a->Play();
    }
  }
}

void UIController::Update() {
  cr::GameServices& rt = services();
  if (!comienzo) {
    terminado = false;  // a finish-line crossing before the start does not count
    hold_.Apply();      // and the player's vehicle is drawn where it waits
  }
  // The back key toggles the pause panel, so a keyboard player can resume as they paused.
  if (rt.input.BackPressed()) pausa ? Resume() : SetPause();
  if (comienzo && terminado) SetLevelClear();
}

void UIController::FixedUpdate() {
  cr::GameServices& rt = services();
  TrackRace();
  if (!comienzo) {
    // The player's vehicle waits on the grid with the opponents; the first step finds it on its slot.
    if (!hold_.holding()) hold_.Hold(PlayerCar(scene()));
    hold_.Apply();
  }
  if (!comienzo || pausa || rt.time.timeScale != 1.f) return;
  guiTime += rt.time.deltaTime;
  if (guiTime > 0) {
    // The clock shows whole seconds, so its text is made again when they change (or when something wrote over
    // the label), not every step.
    const ClockTime t = SplitRaceTime(guiTime);
    const cr::Text* label = timeBar.Get();
    if (t.minutes != minutes || t.seconds != seconds || !label || label->text != clockText_) {
      clockText_ = RaceClock();
      SetText(timeBar, clockText_);
    }
  }
}

std::string UIController::RaceClock() {
  const ClockTime t = SplitRaceTime(guiTime);
  minutes = t.minutes;
  seconds = t.seconds;
  return FormatClock(minutes, seconds);
}

void UIController::TrackRace() {
  const int c = GlobalVars::circuito;
  cr::GameObject* root = c >= 0 && c < static_cast<int>(circuitos.size()) ? circuitos[c].Get() : nullptr;
  const cr::Circuit* circuit = root ? root->GetComponent<cr::Circuit>() : nullptr;
  if (!circuit || !(circuit->lap() > 0)) return;
  if (!tracking_) {
    const cr::Transform* line = root->transform().Find("Checkpoints/Meta");
    order_.Begin(circuit->lap(), line ? circuit->DistanceAlong(line->position()) : 0.f);
    tracking_ = true;
  }
  if (!playerCar_) playerCar_ = cr::Ref<cr::GameObject>(PlayerCar(scene()));
  if (cr::GameObject* player = playerCar_.Get()) Read(*circuit, 0, player->transform().position());
  // Each opponent's pilot, found once: a search of its components every physics step is dear.
  if (opponentPilots_.size() != circuit->opponents.size()) {
    opponentPilots_.clear();
    for (const auto& ref : circuit->opponents) {
      cr::GameObject* car = ref.Get();
      opponentPilots_.emplace_back(car ? car->GetComponent<movimientoCocheIA>() : nullptr);
    }
  }
  for (const auto& pilot : opponentPilots_) {
    const movimientoCocheIA* ai = pilot.Get();
    if (ai && ai->gameObject().activeInHierarchy())
      Read(*circuit, ai->cochenumero, ai->transform().position());
  }
}

void UIController::Read(const cr::Circuit& circuit, int id, const cr::Vector3& at) {
  const float along = circuit.DistanceAlong(at);
  order_.Track(id, along);
  if (id >= 0 && id < RaceOrder::kRacers) readings_[static_cast<size_t>(id)] = {true, at, along};
}

std::optional<float> UIController::AlongIfAt(int id, const cr::Vector3& at) const {
  if (id < 0 || id >= RaceOrder::kRacers) return std::nullopt;
  const Reading& r = readings_[static_cast<size_t>(id)];
  if (!r.taken || r.at != at) return std::nullopt;
  return r.along;
}

void UIController::SetPause() {
  ocultarMenus();
  SetActive(Emegente, true);
  SetActive(PauseMenu, true);
  services().time.timeScale = 0;
  pausa = true;
}

void UIController::Resume() {
  SetActive(PauseMenu, false);
  pausa = false;
  // Over a finished race or a game over the panel underneath comes back and time stays stopped: not even one
  // frame of the race may run on.
  if (comienzo && terminado) {
    SetLevelClear();
    return;
  }
  if (gameOver_) {
    SetActive(Emegente, true);
    SetActive(GameOverMenu, true);
    return;
  }
  services().time.timeScale = 1;
  SetActive(Emegente, false);
}

void UIController::Retry() {
  if (pulsado) return;
  pulsado = true;
  GlobalVars::CircuitInTournament = counts::Add(GlobalVars::CircuitInTournament, -1);  // the reloaded race keeps its number
  SetActive(Loading, true);
  services().scenes.LoadAsync("Loading");
}

void UIController::Exit() {
  if (pulsado) return;
  pulsado = true;
  services().time.timeScale = 1;
  services().scenes.LoadAsync("Inicio");
}

void UIController::NextLevel() {
  if (pulsado) return;
  pulsado = true;
  services().time.timeScale = 1;
  SetActive(Loading, true);
  services().scenes.LoadAsync("LevelSelect");
}

void UIController::resultados() { services().scenes.LoadAsync("Resultados"); }

void UIController::changeCamera() { SwitchPlayerCamera(scene()); }

void UIController::refreshMoney() {
  SetText(moneyPickedBar, std::to_string(services().prefs().GetInt(keys::kMoneyActual, keys::kMoneyDefault)));
}

void UIController::ocultarMenus() {
  SetActive(PauseMenu, false);
  SetActive(SuccessMenu, false);
  SetActive(GameOverMenu, false);
}

void RegisterUIController(cr::TypeRegistry& types) {
  types.Register<UIController>("UIController")
      .CR_FIELD(Emegente)
      .CR_FIELD(PauseMenu)
      .CR_FIELD(GameOverMenu)
      .CR_FIELD(SuccessMenu)
      .CR_FIELD(Loading)
      .CR_FIELD(tournament)
      .CR_FIELD(timeTrial)
      .CR_FIELD(logro)
      .CR_FIELD(moneyPickedBar)
      .CR_FIELD(timeBar)
      .CR_FIELD(positionText)
      .CR_FIELD(finalTimeText)
      .CR_FIELD(FinalMoneyText)
      .CR_FIELD(circuitos)
      .CR_FIELD(logros)
      .CR_FIELD(SonidoJuego)
      .CR_FIELD(SonidosPantalla)
      .CR_FIELD(Semaforo1)
      .CR_FIELD(Semaforo2)
      .CR_HANDLER(SetPause)
      .CR_HANDLER(Resume)
      .CR_HANDLER(Retry)
      .CR_HANDLER(Exit)
      .CR_HANDLER(NextLevel)
      .CR_HANDLER(resultados)
      .CR_HANDLER(changeCamera)
      .CR_HANDLER(refreshMoney)
      .CR_HANDLER(ocultarMenus)
      .CR_HANDLER(SetLevelClear)
      .CR_HANDLER(SetGameOver);
}
