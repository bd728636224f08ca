// The standings and podium screens: the stable ranking, "PosicionFinal", the championship pop-up, the next
// button per mode (the circuit kept within the six), and the podium's pictures.
#include <gtest/gtest.h>

#include "game/race/podium_controller.h"
#include "game/race/resultados_controller.h"
#include "game/state/global_vars.h"
#include "tests/game/race/race_test_support.h"

namespace crtest {
namespace {

constexpr const char* kRow = "Canvas/Board/Row";

void SetPoints(RaceWorld& w, std::array<int, 5> points) {
  for (int id = 0; id < 5; ++id) w.prefs().SetInt("puntuacioncoche" + std::to_string(id), points[id]);
}

// The racer ids in the order the rows show them, read from the name pictures.
std::string RowIds(RaceWorld& w) {
  std::string out;
  for (int row = 1; row <= 5; ++row) {
    std::string path = w.SpriteAt(kRow + std::to_string(row) + "/Name");  // cards/racer_N.png
    out += path.substr(std::string("cards/racer_").size(), 1);
  }
  return out;
}

TEST(Standings, RacersRankByPointsAndTiesKeepIdOrderWithThePlayerFirst) {
  struct Case {
    std::array<int, 5> points;
    const char* order;
    int posicionFinal;
  } cases[] = {
      {{0, 0, 0, 0, 0}, "01234", 0},     {{28, 12, 28, 3, 0}, "02134", 0}, {{20, 28, 20, 30, 20}, "31024", 2},
      {{2, 10, 10, 10, 10}, "12340", 4}, {{5, 8, 5, 5, 6}, "14023", 2},
  };
  for (const auto& c : cases) {
    RaceWorld w("");
    w.prefs().SetInt("modo", 2);
    SetPoints(w, c.points);
    GlobalVars::buggyElegido = 3;
    ASSERT_EQ(w.Load("Resultados"), "");
    w.Steps(1);
    EXPECT_EQ(RowIds(w), c.order);
    EXPECT_EQ(w.prefs().GetInt("PosicionFinal", -1), c.posicionFinal) << c.order;
    const std::string player = kRow + std::to_string(c.posicionFinal + 1);
    EXPECT_EQ(w.SpriteAt(player + "/Car"), "vehicles/vehicle_3.png") << c.order;
    EXPECT_EQ(w.TextAt(player + "/Points"), std::to_string(c.points[0]) + "pts") << c.order;
    const std::string top = kRow + std::string("1");
    if (c.order[0] != '0') {
      EXPECT_EQ(w.SpriteAt(top + "/Car"), std::string("vehicles/opponent_") + c.order[0] + ".png") << c.order;
    }
  }
}

// A car that finished ahead never stands below one with the same points: equal points go by the last race's
// order (by id only when no race is known), and a single race ranks by its own order, whatever points earlier
// single races of the run left in the store.
TEST(Standings, TiesGoToWhoFinishedAheadAndASingleRaceRanksByItsOwnOrder) {
  struct Case {
    int modo;
    std::array<int, 5> points;
    RaceOrder::Ids lastRace;
    const char* order;
  } cases[] = {
      {2, {20, 20, 12, 20, 8}, {3, 1, 0, 2, 4}, "31024"},
      {2, {20, 20, 12, 20, 8}, RaceOrder::kNone, "01324"},
      {2, {18, 18, 6, 30, 2}, {1, 3, 2, 0, 4}, "31024"},
      {0, {12, 10, 18, 6, 4}, {1, 2, 3, 4, 0}, "12340"},
      {0, {10, 8, 6, 4, 2}, RaceOrder::kNone, "01234"},
  };
  for (const auto& c : cases) {
    RaceWorld w("");
    w.prefs().SetInt("modo", c.modo);
    SetPoints(w, c.points);
    UIController::ordenFinal = c.lastRace;
    ASSERT_EQ(w.Load("Resultados"), "");
    w.Steps(1);
    EXPECT_EQ(RowIds(w), c.order) << c.order;
    // A tournament's table has its points heading; a single race shows no points and no heading over them.
    EXPECT_EQ(w.Object("Canvas/Board/Points").activeInHierarchy(), c.modo != 0) << c.order;
    EXPECT_EQ(w.prefs().GetInt("PosicionFinal", -1), static_cast<int>(std::string(c.order).find('0'))) << c.order;
  }
}

TEST(Standings, SingleRaceShowsNoPoints) {
  RaceWorld w("");
  SetPoints(w, {10, 5, 2, 0, 0});
  ASSERT_EQ(w.Load("Resultados"), "");
  w.Steps(1);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(w.TextAt(kRow + std::to_string(row) + "/Points"), "") << row;
  EXPECT_FALSE(w.Object("Canvas/Board/Points").activeInHierarchy()) << "no POINTS heading over an empty column";
  EXPECT_EQ(w.TextAt("Canvas/Coins/Money"), "0");
}

TEST(Standings, TheChampionshipPopUpComesOnlyForTheLeaderAfterTheSixthRace) {
  struct Case {
    int race;
    std::array<int, 5> points;
    int logro3Before;
    bool popup;
    int logro3After;
  } cases[] = {
      {6, {40, 30, 20, 10, 0}, 0, true, 1},
      {6, {40, 30, 20, 10, 0}, 1, true, 1},
      {5, {40, 30, 20, 10, 0}, 0, false, 0},
      {6, {30, 40, 20, 10, 0}, 0, false, 0},
  };
  for (const auto& c : cases) {
    RaceWorld w("");
    w.prefs().SetInt("modo", 2);
    w.prefs().SetInt("logro3", c.logro3Before);
    SetPoints(w, c.points);
    GlobalVars::CircuitInTournament = c.race;
    ASSERT_EQ(w.Load("Resultados"), "");
    w.Steps(1);
    EXPECT_EQ(w.Object("Canvas/Logro").activeSelf(), c.popup) << c.race;
    EXPECT_EQ(w.prefs().GetInt("logro3", 0), c.logro3After) << c.race;
  }
  // Entered with the time scale still 0 from the race end, the pop-up stays; at 1 it goes after 5 s.
  RaceWorld w("");
  SetPoints(w, {40, 0, 0, 0, 0});
  GlobalVars::CircuitInTournament = 6;
  ASSERT_EQ(w.Load("Resultados"), "");
  w.rt().time.timeScale = 0;
  w.Seconds(8);
  EXPECT_TRUE(w.Object("Canvas/Logro").activeSelf());
  w.rt().time.timeScale = 1;
  w.Seconds(5.1);
  EXPECT_FALSE(w.Object("Canvas/Logro").activeSelf());
}

TEST(Standings, TheBackKeyTogglesThePopUpAndItsButtonsHideItOrLeave) {
  RaceWorld w("");
  ASSERT_EQ(w.Load("Resultados"), "");
  w.Steps(1);
  auto back = [&] {
    w.rt().input.KeyEvent(cr::Key::Escape, true);
    w.Steps(1);
    w.rt().input.KeyEvent(cr::Key::Escape, false);
    w.Steps(1);
  };
  back();
  EXPECT_TRUE(w.Object("Canvas/Emergente").activeSelf());
  back();
  EXPECT_FALSE(w.Object("Canvas/Emergente").activeSelf());
  back();
  w.Object("Canvas").GetComponent<ResultadosController>()->ocultar();
  EXPECT_FALSE(w.Object("Canvas/Emergente").activeSelf());
  w.Object("Canvas").GetComponent<ResultadosController>()->goInicio();
  ASSERT_TRUE(w.rt().scenes.pendingLoad());
  EXPECT_EQ(w.rt().scenes.pendingLoad()->sceneName, "Inicio");
}

TEST(Standings, NextLeadsOnPerModeAndTheTournamentCircuitStaysWithinTheSix) {
  struct Case {
    int modo, race, circuito;
    const char* next;  // "" : nothing
    int circuitoAfter;
  } cases[] = {
      {0, 1, 2, "Podium", 2},  {1, 1, 2, "", 2},       {2, 1, 0, "Loading", 1},
      {2, 3, 5, "Loading", 0}, {2, 6, 4, "Podium", 4},
  };
  for (const auto& c : cases) {
    RaceWorld w("");
    auto table = w.rt().scenes.sceneTable();
    table.emplace("Loading", "scenes/inicio.json");  // any scene will do: only the name is checked
    w.rt().scenes.SetSceneTable(table);
    w.prefs().SetInt("modo", c.modo);
    ASSERT_EQ(w.Load("Resultados"), "");
    w.Steps(1);
    GlobalVars::CircuitInTournament = c.race;
    GlobalVars::circuito = c.circuito;
    w.Object("Canvas").GetComponent<ResultadosController>()->next();
    const auto& pending = w.rt().scenes.pendingLoad();
    EXPECT_EQ(pending ? pending->sceneName : "", c.next) << c.modo << " " << c.race;
    EXPECT_EQ(GlobalVars::circuito, c.circuitoAfter) << c.modo << " " << c.race;
  }
}

TEST(Podium, ShowsTheFinalRowTheMessageAndOnlyTheChosenVehicle) {
  struct Case {
    int posicionFinal, vehicle;
    const char *place, *message;
  } cases[] = {
      {0, 0, "ui/position_1.png", "ui/podium_won.png"},
      {3, 2, "ui/position_4.png", "ui/podium_lost.png"},
      {4, 4, "ui/position_5.png", "ui/podium_lost.png"},
      {9, 1, "ui/position_5.png", "ui/podium_lost.png"},  // a damaged row shows the nearest picture
  };
  for (const auto& c : cases) {
    RaceWorld w("");
    w.prefs().SetInt("PosicionFinal", c.posicionFinal);
    GlobalVars::buggyElegido = c.vehicle;
    ASSERT_EQ(w.Load("Podium"), "");
    w.Steps(1);
    EXPECT_EQ(w.SpriteAt("Canvas/Place"), c.place) << c.posicionFinal;
    EXPECT_EQ(w.SpriteAt("Canvas/Message"), c.message) << c.posicionFinal;
    for (int v = 0; v < 5; ++v)
      EXPECT_EQ(w.Object("Canvas/Vehicles/Vehicle" + std::to_string(v)).activeSelf(), v == c.vehicle) << v;
  }
  RaceWorld w("");
  ASSERT_EQ(w.Load("Podium"), "");
  w.Steps(1);
  w.rt().input.KeyEvent(cr::Key::Escape, true);
  w.Steps(1);
  w.rt().input.KeyEvent(cr::Key::Escape, false);
  w.Steps(1);
  ASSERT_TRUE(w.rt().scenes.pendingLoad());
  EXPECT_EQ(w.rt().scenes.pendingLoad()->sceneName, "Inicio");
}

}  // namespace
}  // namespace crtest
