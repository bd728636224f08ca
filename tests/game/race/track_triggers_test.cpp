// The trigger-name table: which word opens which sibling, the two kinds of match, and names with two words.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/race/car_status.h"
#include "game/race/car_volcado.h"
#include "game/race/movimiento_coche_ia.h"
#include "game/state/global_vars.h"
#include "tests/game/race/race_test_support.h"

namespace crtest {
namespace {

// A parent holding a trigger named `name` and every sibling a trigger can open, all inactive.
struct Triggers {
  // The siblings start inactive and the trigger active, so a handler's work shows as a change: a
  // sibling turned on was opened, a trigger turned off was retired. The trigger is created last,
  // under the same parent, because the handlers open siblings of the trigger they are given.
  explicit Triggers(RaceWorld& w, const std::string& name) {
    cr::GameObject& parent = w.scene().CreateObject("Track");
    for (const char* sibling : {"Segundo", "Tercero", "Cuarto", "Meta", "FinIA"}) {
      cr::GameObject& o = w.scene().CreateObject(sibling, &parent.transform());
      o.SetActive(false);
    }
    cr::GameObject& t = w.scene().CreateObject(name, &parent.transform());
    collider = &t.AddComponent<cr::BoxCollider>();
    trigger = &t;
    track = &parent;
  }
  // Lists the active siblings in creation order, separated by spaces, so a name with two words
  // gives "Segundo Tercero". The trigger is left out by address, not by name: with the name
  // "Tercero" the parent has two children called that, and the active trigger would otherwise
  // count as opened.
  std::string Opened() const {
    std::string out;
    for (const auto& c : track->children())
      if (c.get() != trigger && c->activeSelf()) out += (out.empty() ? "" : " ") + c->name;
    return out;
  }
  // These pointers own nothing. The objects belong to the scene, so a Triggers must not be used
  // after its RaceWorld is gone.
  cr::GameObject* track;
  cr::GameObject* trigger;
  cr::Collider* collider;
};

// Matching for the player ignores case and accepts the word anywhere in the name, and one crossing
// acts on each word it finds: "Cuarto Meta" both opens Meta and finishes the race. FINIA is the
// exception that neither opens nor retires anything here.
TEST(TrackTriggers, ThePlayersCarOpensTheNextSiblingByAWordTheNameContains) {
  struct Case {
    const char* name;
    const char* opened;
    // retired means the trigger switched itself off; finished is checked in two places, the shared
    // terminado flag and the car's own sumado.
    bool retired, finished;
  } cases[] = {
      {"Primero", "Segundo", true, false},
      {"checkpoint SEGUNDO", "Tercero", true, false},
      {"Tercero", "Cuarto", true, false},
      {"Cuarto", "Meta", true, false},
      {"activarFinIA", "FinIA", true, false},
      {"FINIA", "", false, false},    // the opponents' line: the player's way out over it leaves it open
      {"FinIA 2", "", false, false},  // not exactly the word
      {"Meta", "", false, true},
      {"MetaFinal", "", false, true},  // any name holding the word is the player's line
      {"Cuarto Meta", "Meta", true, true},
      {"primero segundo", "Segundo Tercero", true, false},
      {"road", "", false, false},
  };
  // A new world for each row keeps crossings apart: "FinIA 2" after "activarFinIA", or "road"
  // after "Cuarto Meta", must not inherit what the earlier row set.
  for (const auto& c : cases) {
    RaceWorld w;
    w.ToTheStart();
    Triggers t(w, c.name);
    auto& status = *w.Object("Player").GetComponent<CarStatus>();
    // The handler is called directly, so the trigger's name decides the outcome and no car has to
    // be driven into the box.
    status.OnTriggerEnter(*t.collider);
    EXPECT_EQ(t.Opened(), c.opened) << c.name;
    EXPECT_EQ(!t.trigger->activeSelf(), c.retired) << c.name;
    EXPECT_EQ(UIController::terminado, c.finished) << c.name;
    EXPECT_EQ(status.sumado, c.finished) << c.name;
  }
  // Once past the last checkpoint the player's crossing is the finish, and it closes the opponents' line.
  RaceWorld w;
  w.ToTheStart();
  Triggers last(w, "Cuarto");
  // A second parent in the same world, crossed by the same CarStatus. The table's FINIA row left
  // this trigger active, so what differs here is that the car has been through "Cuarto" first.
  Triggers line(w, "FINIA");
  auto& status = *w.Object("Player").GetComponent<CarStatus>();
  status.OnTriggerEnter(*last.collider);
  status.OnTriggerEnter(*line.collider);
  EXPECT_FALSE(line.trigger->activeSelf());
}

// Entering Tercero early leaves Segundo open, since a crossing retires its own trigger and not the
// ones before it.
TEST(TrackTriggers, TheFinishIsReportedOnceAndASkippedCheckpointNeverOpensTheLine) {
  RaceWorld w;
  w.ToTheStart();
  w.PlayerEnters("Circuit0/Checkpoints/Primero");
  w.PlayerEnters("Circuit0/Checkpoints/Tercero");  // inactive: skipped, but a direct call still acts
  EXPECT_TRUE(w.Object("Circuit0/Checkpoints/Segundo").activeSelf());
  w.PlayerFinishes();
  EXPECT_TRUE(w.Object("Canvas/SuccessMenu").activeSelf());
  // Clearing the flag by hand makes a second report visible: if crossing Meta again ran the finish
  // once more, it would turn true.
  UIController::terminado = false;
  w.PlayerEnters("Circuit0/Checkpoints/Meta");
  EXPECT_FALSE(UIController::terminado);
}

// Finishing needs the exact spelling "FinIA", so "finia" and "FINIA" do nothing, while opening the
// line takes a longer name that holds the word, as "ActivarFinIA" does. An opponent that finishes
// is switched off and raises the shared position from 0 to 1.
TEST(TrackTriggers, OpponentsFinishOnlyOnTheExactNameAndOpenTheirLineByTheWord) {
  struct Case {
    const char* name;
    const char* opened;
    bool finished;
  } cases[] = {
      {"FinIA", "", true},
      {"finia", "", false},
      {"FINIA", "", false},
      {"Meta", "", false},
      {"ActivarFinIA", "FinIA", false},
      {"Primero", "", false},
  };
  for (const auto& c : cases) {
    RaceWorld w;
    w.ToTheStart();
    Triggers t(w, c.name);
    auto& car = *w.Object("OpponentCar2").GetComponent<movimientoCocheIA>();
    car.OnTriggerEnter(*t.collider);
    EXPECT_EQ(t.Opened(), c.opened) << c.name;
    EXPECT_EQ(car.sumado, c.finished) << c.name;
    EXPECT_EQ(w.Object("OpponentCar2").activeSelf(), !c.finished) << c.name;
    EXPECT_EQ(GlobalVars::position, c.finished ? 1 : 0) << c.name;
    EXPECT_EQ(w.ui().raceOrder().finished(2), c.finished) << c.name;
    // Crossing the line records the order but must not write points yet, so the key has to be
    // absent, not merely zero.
    EXPECT_FALSE(w.prefs().HasKey("puntuacioncoche2")) << "scored with everyone at the race end";
    EXPECT_FALSE(UIController::terminado);
  }
}

TEST(TrackTriggers, TheOverturnSensorReactsToTheRoadByItsExactName) {
  for (const char* name : {"Road", "road ", "roadside", "Meta"}) {
    RaceWorld w;
    w.ToTheStart();
    Triggers t(w, name);
    // With the car on its roof, its attitude cannot be what keeps the menu closed; the near-miss
    // name has to be.
    w.Object("Player").transform().Rotate(cr::Vec3::forward, 180, cr::Space::World);  // upside down
    w.Object("Player/Volcado").GetComponent<CarVolcado>()->OnTriggerEnter(*t.collider);
    EXPECT_FALSE(w.Object("Canvas/GameOverMenu").activeSelf()) << name;
  }
}

// The id 5 is one past the upper bound. Load hands back the message, which leads from the file
// through the object and component to the field.
TEST(TrackTriggers, AnOpponentIdOutsideOneToFourStopsTheSceneLoad) {
  RaceWorld w("");
  TempDir dir;
  WriteFile(dir.Path() / "scenes/bad.json",
            R"({"objects": [{"name": "Car", "components": [{"type": "movimientoCocheIA", "cochenumero": 5}]}]})");
  // The temporary directory becomes the asset root, so the relative path "scenes/bad.json"
  // resolves to the file just written.
  w.rt().assets.SetRoots({dir.Path()});
  EXPECT_EQ(
      w.Load("scenes/bad.json"),
      "scenes/bad.json: objects[0].components[0].cochenumero: movimientoCocheIA of 'Car' field 'cochenumero': must "
      "be an opponent's racer id, 1 to 4 (got 5)");
}

}  // namespace
}  // namespace crtest
