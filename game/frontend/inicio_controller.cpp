/*
 * Runs the title screen's exit dialog as a small state machine around mostrando. Update opens it
 * on the back key and starts the countdown routine, OnNo undoes both, and OnYes goes through OnNo
 * before it quits. Start also loads the saved switches into the globals.
 */
#include "game/frontend/inicio_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

using namespace cr;

void InicioController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.InitInterstitial();
  ads.ShowBanner();
  services().time.timeScale = 1;
  mostrando = false;
  const SaveStore& prefs = services().prefs();
  GlobalVars::sound = prefs.GetInt(keys::kSound, keys::kSoundDefault) == keys::kOn;
  GlobalVars::vib = prefs.GetInt(keys::kVib, keys::kVibDefault) == keys::kOn;
}

void InicioController::Update() {
  // While the dialog is open, further back presses are ignored; otherwise each would start another
  // countdown over the same label.
  if (!services().input.BackPressed() || mostrando) return;
  Admob::GetInstance(services()).ShowInterstitial();
  mostrando = true;
  // The cover is raised here, not in the routine, which only takes it away after its three
  // one-second waits.
  if (GameObject* hueco = hueco_yes.Get()) hueco->SetActive(true);
  if (Text* label = txt_yes.Get()) label->text = "3...";
  StartRoutine(lanza_cuanta_atras());
}

Routine InicioController::lanza_cuanta_atras() {
  if (GameObject* dialog = dialog_salida.Get()) dialog->SetActive(true);
  if (Text* label = txt_yes.Get()) label->text = "3...";
  co_await WaitForSeconds(1);
  if (Text* label = txt_yes.Get()) label->text = "2...";
  co_await WaitForSeconds(1);
  if (Text* label = txt_yes.Get()) label->text = "1...";
  co_await WaitForSeconds(1);
  if (Text* label = txt_yes.Get()) label->text = "YES";
  if (GameObject* hueco = hueco_yes.Get()) hueco->SetActive(false);
}

void InicioController::comienzo() { services().scenes.LoadAsync("Menu"); }

void InicioController::OnNo() {
  mostrando = false;
  if (GameObject* dialog = dialog_salida.Get()) dialog->SetActive(false);
  // A countdown left running would act on a reopened dialog: cancelled after 2 seconds, it would
  // still write "YES" and remove the cover one second later.
  StopAllRoutines();
}

void InicioController::OnYes() {
  OnNo();
  // The program's loop ends at this frame and writes the save store before it exits with status 0.
  services().Quit();
}

void RegisterInicioController(TypeRegistry& types) {
  types.Register<InicioController>("InicioController")
      .CR_FIELD(dialog_salida)
      .CR_FIELD(txt_yes)
      .CR_FIELD(hueco_yes)
      .CR_HANDLER(comienzo)
      .CR_HANDLER(OnYes)
      .CR_HANDLER(OnNo);
}
