// The race end: a finish before the start, the scoring of each place, the opponents placed behind the player,
// best times and places, wins and achievements, time-trial records and game over.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/race/car_volcado.h"
#include "game/state/global_vars.h"
#include "tests/game/race/race_test_support.h"

namespace crtest {
namespace {

int Int(RaceWorld& w, const std::string& key) { return w.prefs().GetInt(key, -99); }

TEST(RaceEnd, AFinishBeforeTheStartIsIgnored) {
  RaceWorld w;
  w.Seconds(1);
  UIController::terminado = true;  // the player's car over the line during the countdown
  w.Steps(1);
  EXPECT_FALSE(UIController::terminado);
  w.Seconds(2.2);
  EXPECT_TRUE(w.ui().comienzo);
  EXPECT_FALSE(w.Object("Canvas/SuccessMenu").activeSelf());
  EXPECT_FALSE(w.ui().dineroAumentado);
  EXPECT_EQ(w.rt().time.timeScale, 1.f);
}

TEST(RaceEnd, EachPlaceScoresPointsCoinsAndTextsOnce) {
  struct Case {
    int before;  // opponents over "FinIA" before the player
    int points, coins;
    const char *position, *money;
  } cases[] = {
      {0, 10, 500, "POSITION: 1\u00ba", "COINS: 500 $"}, {1, 8, 300, "POSITION: 2\u00ba", "COINS: 300 $"},
      {2, 6, 100, "POSITION: 3\u00ba", "COINS: 100 $"},  {3, 4, 0, "POSITION: 4\u00ba", "COINS: 0 $"},
      {4, 2, 0, "POSITION: 5\u00ba", "COINS: 0 $"},
  };
  for (const auto& c : cases) {
    RaceWorld w;
    w.prefs().SetInt("moneyActual", 1000);
    w.ToTheStart();
    w.ClockAt(80);
    for (int k = 1; k <= c.before; ++k) w.OpponentEnters(k, "Circuit0/FinishAI/FinIA");
    w.PlayerFinishes();
    EXPECT_EQ(w.TextAt("Canvas/SuccessMenu/Position"), c.position);
    EXPECT_EQ(w.TextAt("Canvas/SuccessMenu/Tournament/Coins"), c.money);
    EXPECT_EQ(w.TextAt("Canvas/SuccessMenu/FinalTime"), "TIME: 01:20");
    EXPECT_EQ(w.TextAt("Canvas/Money"), std::to_string(1000 + c.coins));
    EXPECT_EQ(w.prefs().GetInt("puntuacioncoche0", 0), c.points) << c.position;
    EXPECT_EQ(Int(w, "moneyActual"), 1000 + c.coins) << c.position;
    EXPECT_EQ(Int(w, "circuitoPosition0"), c.before + 1) << c.position;
    EXPECT_EQ(w.prefs().GetString("circuitoTime0", "none"), "80") << c.position;
    EXPECT_EQ(w.prefs().GetInt("logro0", 0), c.before == 0 ? 1 : 0) << c.position;
    EXPECT_EQ(w.prefs().GetInt("ganadas", 0), c.before == 0 ? 1 : 0) << c.position;
    EXPECT_TRUE(w.Object("Canvas/SuccessMenu").activeSelf());
    EXPECT_TRUE(w.Object("Canvas/SuccessMenu/Tournament").activeSelf());
    EXPECT_FALSE(w.Object("Canvas/SuccessMenu/TimeTrial").activeSelf());
    EXPECT_TRUE(w.Object("Canvas/Backdrop").activeSelf());
    EXPECT_EQ(w.rt().time.timeScale, 0.f);
    EXPECT_TRUE(w.rt().audio.paused());
    EXPECT_FALSE(w.prefs().HasPendingWrites()) << "saved";
    // Scored once although the race end runs on every frame.
    w.Steps(10);
    EXPECT_EQ(w.prefs().GetInt("puntuacioncoche0", 0), c.points);
    EXPECT_EQ(Int(w, "moneyActual"), 1000 + c.coins);
    EXPECT_EQ(w.rt().device().ScreenSize().x, 1280);
  }
}

TEST(RaceEnd, EveryRacerScoresOnTheOneTableInTheOrderTheyCrossedTheLine) {
  RaceWorld w;
  w.ToTheStart();
  // Opponent 3 opens the opponents' finish line and crosses it first, then opponent 1.
  w.OpponentEnters(3, "Circuit0/FinishAI/activarfinia");
  EXPECT_TRUE(w.Object("Circuit0/FinishAI/FinIA").activeSelf());
  EXPECT_FALSE(w.Object("Circuit0/FinishAI/activarfinia").activeSelf());
  w.OpponentEnters(3, "Circuit0/FinishAI/FinIA");
  w.OpponentEnters(3, "Circuit0/FinishAI/FinIA");  // not placed twice
  w.OpponentEnters(1, "Circuit0/FinishAI/FinIA");
  EXPECT_FALSE(w.Object("OpponentCar3").activeSelf());
  // Nothing is written until the race is scored: an abandoned race leaves no points behind.
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(w.prefs().HasKey("puntuacioncoche" + std::to_string(k))) << k;
  w.PlayerFinishes();
  EXPECT_EQ(w.TextAt("Canvas/SuccessMenu/Position"), "POSITION: 3\u00ba");
  // Those over the line keep their places ahead of the player and score 10 and 8, not less than the player's
  // 6; the two still racing (here all level, so in id order) come behind.
  struct Row {
    int racer, points, count;
  } rows[] = {{0, 6, 0}, {1, 8, 1}, {2, 4, 1}, {3, 10, 1}, {4, 2, 1}};
  for (const auto& r : rows) {
    EXPECT_EQ(w.prefs().GetInt("puntuacioncoche" + std::to_string(r.racer), 0), r.points) << r.racer;
    EXPECT_EQ(w.prefs().GetInt("vecessumadas" + std::to_string(r.racer), 0), r.count) << r.racer;
  }
  EXPECT_EQ(GlobalVars::position, 5);
  EXPECT_EQ(UIController::ordenFinal, (RaceOrder::Ids{3, 1, 0, 2, 4}));
  EXPECT_EQ(Int(w, "moneyActual"), 100);
}

TEST(RaceEnd, FourOpponentsOverTheLineScoreTenEightSixFourAndThePlayerTwo) {
  RaceWorld w;
  w.ToTheStart();
  for (int k = 1; k <= 4; ++k) w.OpponentEnters(k, "Circuit0/FinishAI/FinIA");
  w.PlayerFinishes();
  const int points[] = {2, 10, 8, 6, 4};
  for (int id = 0; id <= 4; ++id) {
    EXPECT_EQ(w.prefs().GetInt("puntuacioncoche" + std::to_string(id), -1), points[id]) << id;
    EXPECT_EQ(w.prefs().GetInt("vecessumadas" + std::to_string(id), 0), id == 0 ? 0 : 1) << id;
  }
}

// Opponents finish, the player pauses and retries, again and again, then finishes third: the abandoned
// attempts leave nothing, each racer is placed once and every count is the race's number.
TEST(RaceEnd, RetriesInsideATournamentPlaceEachRacerOnceInTheRaceThatIsFinished) {
  RaceWorld w;
  w.prefs().SetInt("modo", 2);
  // The loading screen of a retry comes straight back to this race.
  auto table = w.rt().scenes.sceneTable();
  table["Loading"] = "scenes/race.json";
  w.rt().scenes.SetSceneTable(table);
  for (int attempt = 0; attempt < 3; ++attempt) {
    w.ToTheStart();
    w.OpponentEnters(1, "Circuit0/FinishAI/FinIA");
    w.OpponentEnters(2, "Circuit0/FinishAI/FinIA");
    w.ui().SetPause();
    w.ui().Retry();
    for (int frame = 0; frame < 20 && w.ui().pulsado; ++frame) w.Steps(1);
    ASSERT_FALSE(w.ui().pulsado) << "the retry reloads the race";
    EXPECT_EQ(GlobalVars::CircuitInTournament, 1);
  }
  w.ToTheStart();
  w.OpponentEnters(1, "Circuit0/FinishAI/FinIA");
  w.OpponentEnters(2, "Circuit0/FinishAI/FinIA");
  w.PlayerFinishes();
  const int points[] = {6, 10, 8, 4, 2};
  for (int id = 0; id <= 4; ++id) {
    EXPECT_EQ(w.prefs().GetInt("puntuacioncoche" + std::to_string(id), 0), points[id]) << id;
    EXPECT_EQ(w.prefs().GetInt("vecessumadas" + std::to_string(id), 0), id == 0 ? 0 : 1) << id;
  }
}

// Pausing over the result panel or the game-over panel and resuming brings the panel back with time still
// stopped: not one step of the race runs on.
TEST(RaceEnd, ResumingOverAnEndPanelLetsNoTimeRun) {
  for (bool gameOver : {false, true}) {
    RaceWorld w;
    w.ToTheStart();
    w.Seconds(2);
    if (gameOver) {
      w.Object("Player").transform().Rotate(cr::Vec3::forward, 180, cr::Space::World);
      w.Object("Player/Volcado").GetComponent<CarVolcado>()->OnTriggerEnter(*w.Object("road").GetComponent<cr::Collider>());
    } else {
      w.PlayerFinishes();
    }
    const char* panel = gameOver ? "Canvas/GameOverMenu" : "Canvas/SuccessMenu";
    const double clock = w.rt().time.time;
    const float raceTime = w.ui().guiTime;
    w.ui().SetPause();
    w.Steps(2);
    w.ui().Resume();
    EXPECT_EQ(w.rt().time.timeScale, 0.f) << panel;
    for (int i = 0; i < 5; ++i) {
      w.Steps(1);
      EXPECT_EQ(w.rt().time.timeScale, 0.f) << panel;
    }
    EXPECT_EQ(w.rt().time.time, clock) << panel;
    EXPECT_EQ(w.ui().guiTime, raceTime) << panel;
    EXPECT_TRUE(w.Object(panel).activeSelf()) << panel;
    EXPECT_TRUE(w.Object("Canvas/Backdrop").activeSelf()) << panel;
    EXPECT_FALSE(w.Object("Canvas/PauseMenu").activeSelf()) << panel;
  }
}

// The grid stands behind the line: an opponent over it on the way out has not finished, and the player's pass
// over it on the way out leaves it open for the opponents that come round.
TEST(RaceEnd, OnlyACrossingAfterALapFinishes) {
  RaceWorld w;
  w.ToTheStart();
  w.OpponentEnters(1, "Circuit0/FinishAI/activarfinia");
  RaceOrder& order = w.ui().raceOrder();
  order.Begin(1000, 0);
  for (int id = 0; id <= 4; ++id) order.Track(id, 990);  // the grid, 10 m behind the line
  w.OpponentEnters(2, "Circuit0/FinishAI/FinIA");
  EXPECT_FALSE(order.finished(2));
  EXPECT_TRUE(w.Object("OpponentCar2").activeSelf());
  w.PlayerEnters("Circuit0/FinishAI/FinIA");
  EXPECT_TRUE(w.Object("Circuit0/FinishAI/FinIA").activeSelf()) << "the player's way out leaves it open";
  for (float along : {300.f, 600.f, 900.f, 995.f}) order.Track(1, along);
  w.OpponentEnters(1, "Circuit0/FinishAI/FinIA");
  EXPECT_TRUE(order.finished(1));
  EXPECT_EQ(GlobalVars::position, 1);
  w.PlayerFinishes();
  EXPECT_EQ(w.TextAt("Canvas/SuccessMenu/Position"), "POSITION: 2\u00ba");
}

TEST(RaceEnd, BestTimeAndBestPlaceAreReplacedOnlyByStrictlyBetterOnes) {
  struct Case {
    const char* storedTime;
    int storedPlace;
    const char* time;
    int place;
  } cases[] = {
      {"600", 6, "80", 1}, {"79.5", 1, "79.5", 1}, {"80", 2, "80", 1}, {"95.25", 3, "80", 1}, {"junk", 6, "80", 1},
  };
  for (const auto& c : cases) {
    RaceWorld w;
    w.prefs().SetString("circuitoTime0", c.storedTime);
    w.prefs().SetInt("circuitoPosition0", c.storedPlace);
    w.ToTheStart();
    w.ClockAt(80);
    w.PlayerFinishes();
    EXPECT_EQ(w.prefs().GetString("circuitoTime0", ""), c.time) << c.storedTime;
    EXPECT_EQ(Int(w, "circuitoPosition0"), c.place) << c.storedTime;
  }
}

TEST(RaceEnd, WinsCountToTenAndTheAchievementsComeOnce) {
  struct Case {
    int ganadas, money, logro0, logro2, logro5;
    int wantGanadas;
    bool popup;
    const char* picture;  // the last pop-up picture shown
  } cases[] = {
      {0, 0, 0, 0, 0, 1, true, "achievements/achievement_0.png"},
      {8, 0, 1, 0, 0, 9, false, ""},
      {9, 0, 1, 0, 0, 10, true, "achievements/achievement_2.png"},
      {10, 0, 1, 0, 0, 10, true, "achievements/achievement_2.png"},
      {10, 0, 1, 1, 0, 10, false, ""},
      {12, 49500, 1, 1, 0, 12, true, "achievements/achievement_5.png"},
      {3, 60000, 1, 0, 1, 4, false, ""},
  };
  for (const auto& c : cases) {
    RaceWorld w;
    w.prefs().SetInt("ganadas", c.ganadas);
    w.prefs().SetInt("moneyActual", c.money);
    w.prefs().SetInt("logro0", c.logro0);
    w.prefs().SetInt("logro2", c.logro2);
    w.prefs().SetInt("logro5", c.logro5);
    w.ToTheStart();
    w.PlayerFinishes();
    EXPECT_EQ(Int(w, "ganadas"), c.wantGanadas) << c.ganadas;
    EXPECT_EQ(Int(w, "logro0"), 1);
    EXPECT_EQ(Int(w, "logro2"), c.wantGanadas >= 10 ? 1 : c.logro2) << c.ganadas;
    EXPECT_EQ(Int(w, "logro5"), c.money + 500 >= 50000 ? 1 : c.logro5) << c.ganadas;
    EXPECT_EQ(w.Object("Canvas/Logro").activeSelf(), c.popup) << c.ganadas;
    if (c.popup) {
      EXPECT_EQ(w.SpriteAt("Canvas/Logro"), c.picture) << c.ganadas;
    }
  }
}

TEST(RaceEnd, TheAchievementPopUpStaysWhileTheResultIsOpenAndOtherwiseGoesAfterFiveSeconds) {
  RaceWorld w;
  w.ToTheStart();
  w.ui().mostrarLogro(5);
  EXPECT_EQ(w.SpriteAt("Canvas/Logro"), "achievements/achievement_5.png");
  w.Seconds(4.9);
  EXPECT_TRUE(w.Object("Canvas/Logro").activeSelf());
  w.Seconds(0.2);
  EXPECT_FALSE(w.Object("Canvas/Logro").activeSelf());
  w.PlayerFinishes();
  ASSERT_TRUE(w.Object("Canvas/Logro").activeSelf());
  w.Seconds(10);  // the result panel holds the time scale at 0, so the wait never elapses
  EXPECT_TRUE(w.Object("Canvas/Logro").activeSelf());
}

TEST(RaceEnd, TimeTrialKeepsTheBestTimeAndScoresNothingElse) {
  struct Case {
    const char* stored;
    const char* want;
    const char* bestText;
  } cases[] = {
      {nullptr, "83.5", "BEST TIME: 01:23"},  {"600", "83.5", "BEST TIME: 01:23"},
      {"70.25", "70.25", "BEST TIME: 01:10"}, {"83.5", "83.5", "BEST TIME: 01:23"},
      {"90", "83.5", "BEST TIME: 01:23"},     {"not a time", "83.5", "BEST TIME: 01:23"},
  };
  for (const auto& c : cases) {
    RaceWorld w("");
    w.prefs().SetInt("modo", 1);
    if (c.stored) w.prefs().SetString("circuitoTime0", c.stored);
    ASSERT_EQ(w.Load("scenes/race.json"), "");
    w.ToTheStart();
    w.ClockAt(83.5f);
    w.PlayerFinishes();
    const char* label = c.stored ? c.stored : "(none)";
    EXPECT_EQ(w.prefs().GetString("circuitoTime0", ""), c.want) << label;
    EXPECT_EQ(w.TextAt("Canvas/SuccessMenu/FinalTime"), c.bestText) << label;
    EXPECT_EQ(w.TextAt("Canvas/SuccessMenu/Position"), "TIME: 01:23") << label;
    EXPECT_TRUE(w.Object("Canvas/SuccessMenu/TimeTrial").activeSelf());
    EXPECT_FALSE(w.Object("Canvas/SuccessMenu/Tournament").activeSelf());
    EXPECT_EQ(GlobalVars::position, 0);
    EXPECT_FALSE(w.prefs().HasKey("puntuacioncoche0"));
    EXPECT_FALSE(w.prefs().HasKey("moneyActual"));
    EXPECT_FALSE(w.prefs().HasKey("logro0"));
    EXPECT_FALSE(w.prefs().HasKey("circuitoPosition0"));
    EXPECT_FALSE(w.prefs().HasPendingWrites());
    EXPECT_EQ(w.rt().time.timeScale, 0.f);
  }
}

TEST(RaceEnd, AnOverturnIsGameOverWritingNothingAndShowingZeroTime) {
  RaceWorld w;
  w.ToTheStart();
  w.Seconds(5);
  auto& device = dynamic_cast<cr::RecordingDevice&>(w.rt().device());
  auto& sensor = *w.Object("Player/Volcado").GetComponent<CarVolcado>();
  ASSERT_EQ(sensor.uiController.Get(), &w.ui());
  const auto before = w.prefs().All();
  w.Object("Player").transform().Rotate(cr::Vec3::forward, 180, cr::Space::World);  // on its roof
  sensor.OnTriggerEnter(*w.Object("Circuit0/Checkpoints/Primero").GetComponent<cr::Collider>());  // not the road
  EXPECT_FALSE(w.Object("Canvas/GameOverMenu").activeSelf());
  sensor.OnTriggerEnter(*w.Object("road").GetComponent<cr::Collider>());
  w.Steps(1);
  EXPECT_TRUE(w.Object("Canvas/GameOverMenu").activeSelf());
  EXPECT_TRUE(w.Object("Canvas/Backdrop").activeSelf());
  EXPECT_EQ(w.TextAt("Canvas/Clock"), "00:00");
  EXPECT_EQ(w.rt().time.timeScale, 0.f);
  EXPECT_FALSE(UIController::terminado);
  sensor.OnTriggerEnter(*w.Object("road").GetComponent<cr::Collider>());
  EXPECT_EQ(device.vibrations, (std::vector<int>{250, 300, 250}));
  EXPECT_EQ(w.prefs().All(), before);
  EXPECT_FALSE(w.prefs().HasPendingWrites());
}

// The roof sensor on the road means an overturn only with the car upside down: a container pressing an upright
// car's roof into the road ends nothing, while a car that rolls from its side onto its roof is over.
TEST(RaceEnd, OnlyAnUpsideDownCarIsOverturned) {
  RaceWorld w;
  w.ToTheStart();
  cr::Transform& car = w.Object("Player").transform();
  auto& sensor = *w.Object("Player/Volcado").GetComponent<CarVolcado>();
  cr::Collider& road = *w.Object("road").GetComponent<cr::Collider>();
  sensor.OnTriggerEnter(road);  // upright, pressed down
  w.Seconds(1);
  EXPECT_FALSE(w.Object("Canvas/GameOverMenu").activeSelf());
  EXPECT_EQ(w.rt().time.timeScale, 1.f);

  car.Rotate(cr::Vec3::forward, 80, cr::Space::World);  // on its side, roof on the road
  sensor.OnTriggerEnter(road);
  w.Seconds(1);
  EXPECT_FALSE(w.Object("Canvas/GameOverMenu").activeSelf());
  car.Rotate(cr::Vec3::forward, 30, cr::Space::World);  // rolls on over, the contact never broken
  w.Steps(2);
  EXPECT_TRUE(w.Object("Canvas/GameOverMenu").activeSelf());
  EXPECT_EQ(w.rt().time.timeScale, 0.f);
}

TEST(RaceEnd, WithVibrationOffNothingShakes) {
  RaceWorld w;
  GlobalVars::vib = false;
  w.ToTheStart();
  w.Object("Player").transform().Rotate(cr::Vec3::forward, 180, cr::Space::World);
  w.Object("Player/Volcado").GetComponent<CarVolcado>()->OnTriggerEnter(*w.Object("road").GetComponent<cr::Collider>());
  w.PlayerFinishes();
  EXPECT_TRUE(dynamic_cast<cr::RecordingDevice&>(w.rt().device()).vibrations.empty());
}

}  // namespace
}  // namespace crtest
