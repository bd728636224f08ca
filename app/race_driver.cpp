/*
 * Lets driver scripts look into a running race and push it into states that would otherwise take
 * driving to reach. RegisterRaceDriverCommands hooks a dump section and two commands onto the
 * script runner. The section walks the active scene afresh for each dump and keeps nothing between
 * dumps. It holds the runner's runtime by reference, so that runtime must outlive the
 * registration. The commands write straight to the game's objects and flags, and refuse arguments
 * before touching anything.
 */
#include "app/driver_commands.h"

#include "engine/driver/script_runner.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/car_status.h"
#include "game/race/movimiento_coche_ia.h"
#include "game/race/resultados_controller.h"
#include "game/race/ui_controller.h"

namespace app {

namespace {

// An unset label becomes JSON null, which a test can tell from a label whose text is empty.
template <class T>
nlohmann::ordered_json TextOf(const cr::Ref<T>& label) {
  if (const T* t = label.Get()) return t->text;
  return nullptr;
}

nlohmann::ordered_json SpriteOf(const cr::Image* image) {
  if (image && image->sprite) return image->sprite->path;
  return nullptr;
}

nlohmann::ordered_json Controller(const UIController& ui) {
  nlohmann::ordered_json j;
  j["guiTime"] = ui.guiTime;
  j["comienzo"] = ui.comienzo;
  j["pausa"] = ui.pausa;
  j["dineroAumentado"] = ui.dineroAumentado;
  j["pulsado"] = ui.pulsado;
  j["vibrado"] = ui.vibrado;
  j["timeBar"] = TextOf(ui.timeBar);
  j["moneyPickedBar"] = TextOf(ui.moneyPickedBar);
  j["positionText"] = TextOf(ui.positionText);
  j["finalTimeText"] = TextOf(ui.finalTimeText);
  j["FinalMoneyText"] = TextOf(ui.FinalMoneyText);
  j["order"] = ui.raceOrder().Order();
  return j;
}

// A key appears only when its component is found, so with no active scene the result is an empty
// object. Opponents accumulate over the walk; the other keys are assigned, so a later match
// replaces an earlier one.
nlohmann::ordered_json DumpRace(cr::Runtime& runtime) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  cr::Scene* scene = runtime.activeScene();
  if (!scene) return j;
  nlohmann::ordered_json opponents = nlohmann::ordered_json::array();
  scene->ForEachObject([&](cr::GameObject& o) {
    if (auto* ui = o.GetComponent<UIController>()) j["UIController"] = Controller(*ui);
    // Inactive player cars are skipped here, while opponents are listed either way with their
    // active flag.
    if (auto* player = o.GetComponent<CarStatus>(); player && o.activeInHierarchy())
      j["CarStatus"] = {{"name", o.name}, {"sumado", player->sumado}};
    if (auto* car = o.GetComponent<movimientoCocheIA>())
      opponents.push_back({{"name", o.name},
                           {"cochenumero", car->cochenumero},
                           {"sumado", car->sumado},
                           {"active", o.activeInHierarchy()}});
    if (auto* standings = o.GetComponent<ResultadosController>()) {
      nlohmann::ordered_json rows = nlohmann::ordered_json::array();
      // nombres sets the number of rows. With 4 names and 3 coches, row 3 still appears, with a
      // null car.
      for (size_t row = 0; row < standings->nombres.size(); ++row) {
        nlohmann::ordered_json r;
        r["name"] = SpriteOf(standings->nombres[row].Get());
        r["car"] = row < standings->coches.size() ? SpriteOf(standings->coches[row].Get()) : nullptr;
        r["points"] = row < standings->textos.size() ? TextOf(standings->textos[row]) : nullptr;
        rows.push_back(std::move(r));
      }
      j["standings"] = std::move(rows);
    }
  });
  if (!opponents.empty()) j["opponents"] = std::move(opponents);
  return j;
}

}  // namespace

void RegisterRaceDriverCommands(cr::ScriptRunner& driver) {
  driver.AddDumpSection("race", [&rt = driver.runtime()] { return DumpRace(rt); });
  driver.AddCommand("cross-finish-line", "", "set the player's finish flag, as crossing the finish line does",
                    [](cr::ScriptRunner& d, const cr::ScriptLine& l) {
    if (!l.args.empty()) return d.UsageFailure(l);
    // The flag is static, so this succeeds even when the scene has no UIController.
    UIController::terminado = true;
    return cr::CommandOutcome::Ok();
  });
  driver.AddCommand("overturn-player", "", "turn the player's vehicle upside down, as a crash does",
                    [](cr::ScriptRunner& d, const cr::ScriptLine& l) {
    if (!l.args.empty()) return d.UsageFailure(l);
    cr::Scene* scene = d.runtime().activeScene();
    cr::GameObject* car = nullptr;
    if (scene)
      scene->ForEachObject([&](cr::GameObject& o) {
        // The walk visits the remaining objects too; testing car first keeps the first match.
        if (!car && o.activeInHierarchy() && o.GetComponent<CarStatus>()) car = &o;
      });
    if (!car) return cr::CommandOutcome::Fail("no active player's vehicle (an object with CarStatus)");
    cr::Transform& t = car->transform();
    t.SetPosition(t.position() + cr::Vector3(0, 2, 0));
    // Half a turn about the car's own forward axis puts its roof down and keeps its heading.
    t.Rotate(t.forward(), 180, cr::Space::World);
    // Clearing both velocities makes it drop from rest instead of carrying on its earlier motion
    // or spin.
    if (auto* body = car->GetComponent<cr::Rigidbody>()) {
      body->SetVelocity({0, 0, 0});
      body->SetAngularVelocity({0, 0, 0});
    }
    return cr::CommandOutcome::Ok();
  });
}

}  // namespace app
