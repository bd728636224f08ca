/*
 * Shows the end of a run from what earlier screens left behind: the player's row in the saved
 * settings and the chosen vehicle in GlobalVars. Start fills the screen once, and Update then just
 * waits for the back key, which takes the same path as the registered back handler.
 */
#include "game/race/podium_controller.h"

#include <algorithm>

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/ads/admob.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

void PodiumController::Start() {
  cr::GameServices& rt = services();
  cr::SaveStore& prefs = rt.prefs();
  Admob& ads = Admob::GetInstance(rt);
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();

  // A stored row outside the pictures (a damaged save) shows the nearest one rather than reading past them.
  if (cr::Image* image = posicion.Get(); image && !posiciones.empty()) {
    const int row = prefs.GetInt(keys::kPosicionFinal, keys::kPosicionFinalDefault);
    // With five pictures, a stored 7 shows index 4 and a stored -1 shows index 0.
    image->sprite = posiciones[std::clamp(row, 0, static_cast<int>(posiciones.size()) - 1)];
  }

  // Hiding every vehicle first leaves at most one visible; a choice outside the list leaves none.
  for (const auto& vehicle : vehiculos)
    if (cr::GameObject* o = vehicle.Get()) o->SetActive(false);
  const int chosen = GlobalVars::buggyElegido;
  if (chosen >= 0 && chosen < static_cast<int>(vehiculos.size()))
    if (cr::GameObject* o = vehiculos[chosen].Get()) o->SetActive(true);

  // Two pictures are required because index 1 is read for each row other than 0.
  if (cr::Image* image = mensaje.Get(); image && mensajes.size() >= 2)
    image->sprite = mensajes[prefs.GetInt(keys::kPosicionFinal, keys::kPosicionFinalDefault) == 0 ? 0 : 1];
}

void PodiumController::Update() {
  if (services().input.BackPressed()) back();
}

void PodiumController::back() {
  Admob::GetInstance(services()).Back();
  services().scenes.LoadAsync("Inicio");
}

void RegisterPodiumController(cr::TypeRegistry& types) {
  types.Register<PodiumController>("PodiumController")
      .CR_FIELD(mensaje)
      .CR_FIELD(posicion)
      .CR_FIELD(mensajes)
      .CR_FIELD(posiciones)
      .CR_FIELD(vehiculos)
      .CR_HANDLER(back);
}
