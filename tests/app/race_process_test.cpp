// The real game binary, headless, from the race scene with the autopilot driving the player's vehicle: a single
// race, a tournament race and a time trial to their result panels and the standings, a race abandoned through the
// pause panel, and an overturn ending in game over. Results are checked against the scoring tables for whatever
// place the player got.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cr_build_paths.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "game/race/race_scoring.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

using Json = nlohmann::json;

class RaceProcess : public testing::Test {
 protected:
  TempDir temp;
  std::filesystem::path Save() const { return temp.Path() / "save.db"; }
  // Writes keys into the save before the game starts (the mode is read when the race scene is created).
  void Seed(const std::vector<std::pair<std::string, int>>& keys) {
    cr::Logger log;
    log.SetEcho(false);
    cr::SaveStore store(Save(), log);
    for (const auto& [key, value] : keys) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }
  std::vector<std::string> Env() const { return PrivateHomeEnv(temp.Path()); }
  // Runs the script from the race scene; the dumps it printed, in order.
  std::vector<Json> Run(const std::string& script, const std::string& scene = "Level1") {
    const std::string file = (temp.Path() / "run.script").string();
    std::ofstream(file) << script;
    const GameRun run = RunGame({"--headless", "--offline", "--autopilot", "--seed", "11", "--scene", scene, "--save",
                                 Save().string(), "--script", file},
                                Env());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<Json> dumps;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line[0] == '{') dumps.push_back(Json::parse(line));
    return dumps;
  }
};

const Json& Ui(const Json& dump) { return dump.at("race").at("UIController"); }
int Key(const Json& dump, const std::string& key, int otherwise) {
  const Json& keys = dump.at("keys");
  return keys.contains(key) ? keys.at(key).get<int>() : otherwise;
}

// "POSITION: 3º" -> 3
int PlaceIn(const std::string& text) {
  const std::string head = "POSITION: ";
  EXPECT_EQ(text.rfind(head, 0), 0u) << text;
  return std::stoi(text.substr(head.size()));
}

void ExpectScored(const Json& result, int place, int circuit = 0) {
  const std::string n = std::to_string(circuit);
  const PlaceReward reward = PlayerReward(place);
  EXPECT_EQ(Ui(result).at("positionText"), "POSITION: " + std::to_string(place) + "\u00ba");
  EXPECT_EQ(Ui(result).at("FinalMoneyText"), "COINS: " + std::to_string(reward.coins) + " $");
  EXPECT_EQ(Ui(result).at("moneyPickedBar"), std::to_string(reward.coins));
  EXPECT_TRUE(Ui(result).at("dineroAumentado").get<bool>());
  EXPECT_EQ(result.at("timeScale"), 0.0);
  EXPECT_EQ(Key(result, "puntuacioncoche0", 0), reward.points);
  EXPECT_EQ(Key(result, "moneyActual", -1), reward.coins);
  EXPECT_EQ(Key(result, "circuitoPosition" + n, -1), place);
  EXPECT_EQ(Key(result, "logro0", 0), place == 1 ? 1 : 0);
  EXPECT_EQ(Key(result, "ganadas", 0), place == 1 ? 1 : 0);
  EXPECT_TRUE(result.at("keys").contains("circuitoTime" + n));
  // Every opponent has its place in this race, on its line or behind the player.
  int opponentPoints = 0;
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(Key(result, "vecessumadas" + std::to_string(k), 0), 1) << k;
    opponentPoints += Key(result, "puntuacioncoche" + std::to_string(k), 0);
  }
  EXPECT_GT(opponentPoints, 0);
  const std::string time = Ui(result).at("finalTimeText");
  EXPECT_EQ(time.rfind("TIME: ", 0), 0u) << time;
}

// The standings rows are in points order and the player's row is "PosicionFinal".
void ExpectStandings(const Json& standings, bool points) {
  const Json& rows = standings.at("race").at("standings");
  ASSERT_EQ(rows.size(), 5u);
  int last = 1 << 30, playerRow = -1;
  for (int row = 0; row < 5; ++row) {
    const std::string name = rows[row].at("name");
    const int id = name.at(std::string("cards/racer_").size()) - '0';
    const int racerPoints = Key(standings, "puntuacioncoche" + std::to_string(id), 0);
    EXPECT_LE(racerPoints, last) << row;
    last = racerPoints;
    if (id == 0) playerRow = row;
    EXPECT_EQ(rows[row].at("points"), points ? std::to_string(racerPoints) + "pts" : "") << row;
  }
  EXPECT_EQ(Key(standings, "PosicionFinal", -1), playerRow);
}

constexpr const char* kToTheResult =
    "until-scene Level1 5\n"
    "until-clickable UIController.resultados 900\n"
    "dump\n"
    "click UIController.resultados\n"
    "until-scene Resultados 10\n"
    "frames 2\n"
    "dump\n";

TEST_F(RaceProcess, ASingleRaceEndsOnTheResultPanelAndTheStandings) {
  const std::vector<Json> dumps = Run(kToTheResult);
  ASSERT_EQ(dumps.size(), 2u);
  ExpectScored(dumps[0], PlaceIn(Ui(dumps[0]).at("positionText")));
  ExpectStandings(dumps[1], false);
}

TEST_F(RaceProcess, ATournamentRaceScoresAndTheNextButtonStartsTheNextCircuit) {
  Seed({{"modo", 2}});
  const std::vector<Json> dumps = Run(std::string(kToTheResult) +
                                      "click ResultadosController.next\n"
                                      "until-scene Level1 20\n"
                                      "wait 1\n"
                                      "dump\n");
  ASSERT_EQ(dumps.size(), 3u);
  ExpectScored(dumps[0], PlaceIn(Ui(dumps[0]).at("positionText")));
  ExpectStandings(dumps[1], true);
  EXPECT_EQ(dumps[2].at("globals").at("GlobalVars.circuito"), 1);
  EXPECT_EQ(dumps[2].at("globals").at("GlobalVars.CircuitInTournament"), 2);
  EXPECT_EQ(dumps[2].at("timeScale"), 1.0);
}

TEST_F(RaceProcess, ATimeTrialStoresItsBestTime) {
  Seed({{"modo", 1}});
  const std::vector<Json> dumps =
      Run("until-scene Level1 5\n"
          "dump\n"
          "until-clickable UIController.NextLevel 900\n"
          "dump\n");
  ASSERT_EQ(dumps.size(), 2u);
  for (const Json& opponent : dumps[0].at("race").at("opponents")) EXPECT_FALSE(opponent.at("active").get<bool>());
  const Json& result = dumps[1];
  const std::string best = result.at("keys").at("circuitoTime0");
  const float seconds = std::stof(best);
  EXPECT_NEAR(seconds, Ui(result).at("guiTime").get<float>(), 1e-3);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds) % 60);
  EXPECT_EQ(Ui(result).at("positionText"), std::string("TIME: ") + clock);
  EXPECT_EQ(Ui(result).at("finalTimeText"), std::string("BEST TIME: ") + clock);
  EXPECT_FALSE(result.at("keys").contains("moneyActual"));
  EXPECT_FALSE(result.at("keys").contains("puntuacioncoche0"));
  EXPECT_EQ(result.at("globals").at("GlobalVars.position"), 0);
}

TEST_F(RaceProcess, ARaceAbandonedThroughThePausePanelRetriesOnceAndThenExits) {
  const std::vector<Json> dumps =
      Run("until-scene Level1 5\n"
          "wait 6\n"
          "click UIController.SetPause\n"
          "frames 2\n"
          "dump\n"
          "click UIController.Retry\n"
          "click UIController.Exit\n"  // the first leave button wins: this does nothing
          "dump\n"
          "until-scene Loading 5\n"
          "until-scene Level1 20\n"
          "wait 6\n"
          "dump\n"
          "click UIController.SetPause\n"
          "click UIController.Exit\n"
          "until-scene Inicio 10\n");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_TRUE(Ui(dumps[0]).at("pausa").get<bool>());
  EXPECT_EQ(dumps[0].at("timeScale"), 0.0);
  EXPECT_TRUE(Ui(dumps[1]).at("pulsado").get<bool>());
  EXPECT_EQ(dumps[1].at("globals").at("GlobalVars.CircuitInTournament"), 0);
  // The retried race has the same number and runs from the start.
  EXPECT_EQ(dumps[2].at("globals").at("GlobalVars.CircuitInTournament"), 1);
  EXPECT_FALSE(Ui(dumps[2]).at("pausa").get<bool>());
  EXPECT_TRUE(Ui(dumps[2]).at("comienzo").get<bool>());
  EXPECT_EQ(dumps[2].at("timeScale"), 1.0);
}

TEST_F(RaceProcess, AnOverturnEndsInGameOverAndWritesNothing) {
  const std::vector<Json> dumps =
      Run("until-scene Level1 5\n"
          "wait 8\n"
          "overturn-player\n"
          "until-clickable UIController.Retry 10\n"
          "dump\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(Ui(dumps[0]).at("timeBar"), "00:00");
  EXPECT_EQ(dumps[0].at("timeScale"), 0.0);
  EXPECT_FALSE(Ui(dumps[0]).at("dineroAumentado").get<bool>());
  EXPECT_FALSE(dumps[0].at("globals").at("UIController.terminado").get<bool>());
  for (const char* key : {"moneyActual", "puntuacioncoche0", "circuitoTime0", "circuitoPosition0", "ganadas"})
    EXPECT_FALSE(dumps[0].at("keys").contains(key)) << key;
}

// Each circuit chosen in the carousel, raced to the result panel: the player's finish counts only after
// every checkpoint in order, and every opponent gets its place.
class CircuitProcess : public RaceProcess, public testing::WithParamInterface<int> {};

TEST_P(CircuitProcess, ARaceOnTheChosenCircuitEndsOnTheResultPanel) {
  const int circuit = GetParam();
  Seed({{"LevelID", circuit}});
  const std::vector<Json> dumps = Run(std::string("until-scene LevelSelect 5\n"
                                                  "click elegirLVL\n"
                                                  "until-scene Cars 5\n"
                                                  "click onGoNext\n"
                                                  "until-scene Loading 5\n") +
                                          kToTheResult,
                                      "LevelSelect");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0].at("globals").at("GlobalVars.circuito"), circuit);
  ExpectScored(dumps[0], PlaceIn(Ui(dumps[0]).at("positionText")), circuit);
  ExpectStandings(dumps[1], false);
}

#if defined(__SANITIZE_ADDRESS__)
// A whole race runs twenty times slower under the sanitizers; the release build races all six.
INSTANTIATE_TEST_SUITE_P(Circuits, CircuitProcess, testing::Values(4));
#else
INSTANTIATE_TEST_SUITE_P(Circuits, CircuitProcess, testing::Range(0, 6));
#endif

}  // namespace
}  // namespace crtest
