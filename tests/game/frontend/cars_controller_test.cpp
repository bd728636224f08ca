// The garage: browsing, the lock display, buying, upgrades, the rewarded video and its late callbacks, and the
// achievements it awards.
#include "game/frontend/cars_controller.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "game/state/save_keys.h"
#include "tests/game/frontend/frontend_world.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

// The index is the vehicle number used in the save keys: 0 is the hover car, 1 to 4 are the bikes.
const char* const kModels[] = {"Garage/Turntable/HoverCar", "Garage/Turntable/Bike1", "Garage/Turntable/Bike2",
                               "Garage/Turntable/Bike3", "Garage/Turntable/Bike4"};
constexpr char kPopups[] = "Canvas/Popups";
constexpr char kUnlock[] = "Canvas/Popups/Unlock";
constexpr char kNoMoney[] = "Canvas/Popups/NoMoney";
constexpr char kVideo[] = "Canvas/Popups/Video";
constexpr char kUpgrade[] = "Canvas/Popups/Upgrade";
// Sits outside the pop-ups' parent, so an award can show while the pop-ups are closed.
constexpr char kAchievement[] = "Canvas/Achievement";

// Drives the garage screen through taps and reads the result from the save, the scene and the
// recorded ads. Tests write the starting save before Open(), so that the screen comes up with
// those values. Each test gets a new world.
class Garage : public ::testing::Test {
 protected:
  // An empty string means the scene opened. A failed ASSERT in a helper leaves only the helper, so
  // the calling test still runs on.
  void Open() { ASSERT_EQ(world.Open("Cars"), ""); }
  CarsController& cars() { return world.Get<CarsController>("Screen"); }
  // The default of -99 is a value no check expects, so a missing key fails instead of passing as
  // 0. Checks that accept a missing key pass their own default.
  int32_t Int(const std::string& key, int32_t def = -99) { return world.prefs().GetInt(key, def); }
  // Browses with the arrows until `vehicle` is shown.
  void Browse(int32_t vehicle) {
    // Next wraps round five vehicles, so at most four taps reach any of them; the bound stops the
    // loop if the arrow does nothing.
    for (int i = 0; i < 5 && cars().shownVehicle() != vehicle; ++i) world.Tap("Canvas/Next");
    ASSERT_EQ(cars().shownVehicle(), vehicle);
  }
  // Taps through the whole purchase without checking that it went through, so it also serves the
  // test where the save fails. The caller sets the coins beforehand.
  void Buy(int32_t vehicle) {
    Browse(vehicle);
    world.Tap("Canvas/Buy");
    world.Tap("Canvas/Popups/Unlock/Yes");
  }
  // Raises levels only, not ownership. It overwrites both levels of every vehicle, so a test that
  // needs a lower one must set it afterwards.
  void MaxEverything() {
    for (int32_t v = 0; v < Facts().vehicleCount(); ++v) {
      world.prefs().SetInt(keys::VehicleAccelKey(v), 5);
      world.prefs().SetInt(keys::VehicleSpeedKey(v), 5);
    }
  }
  // Needs at least one rewarded request, since back() on an empty list is undefined. The reference
  // stays good when the list grows, because the list holds pointers.
  FakeRewarded& LastVideo() { return *world.sdk->rewarded.back(); }
  // The order is that of a video watched to its end: the ad manager passes the reward on only
  // after the closing event. The 3 coins reported differ from the garage's own grant of 100, so
  // the two cannot be confused.
  void Watch(FakeRewarded& ad) {
    ad.OnAdLoaded.Raise();
    ad.OnAdOpening.Raise();
    ad.OnUserEarnedReward.Raise(cr::Reward{"coins", 3});
    ad.OnAdClosed.Raise();
  }

  FrontendWorld world;
};

TEST_F(Garage, FirstRunShowsTheFreeVehicleReadyToGo) {
  Open();
  EXPECT_EQ(world.TextAt("Canvas/Coins/Money"), "0");
  // Exactly one model may be visible, the one at index 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(world.Active(kModels[i]), i == 0) << i;
  EXPECT_TRUE(world.Active("Canvas/GO"));
  EXPECT_TRUE(world.Get<cr::Button>("Canvas/GO").interactable);
  EXPECT_FALSE(world.Active("Canvas/Buy"));
  EXPECT_FALSE(world.Get<cr::Image>("Canvas/Padlock").enabled());
  EXPECT_EQ(world.Picture("Canvas/Price"), "ui/price_owned.png");
  EXPECT_EQ(world.TextAt("Canvas/VehicleName"), "SKIMMER");
  EXPECT_EQ(world.Picture("Canvas/Stats/Accel/Stars"), "stars/accel_0.png");
  EXPECT_EQ(world.Picture("Canvas/Stats/Speed/Stars"), "stars/speed_0.png");
  EXPECT_FALSE(world.Active(kPopups));
  EXPECT_EQ(world.sdk->banners.size(), 1u);
  EXPECT_EQ(world.rt().time.timeScale, 1.f);
}

TEST_F(Garage, BrowsingWrapsAndShowsTheLock) {
  world.prefs().SetInt(keys::VehicleBlockKey(2), 2);  // any value but 1 is unlocked
  Open();
  // One step back from vehicle 0 wraps to 4; the Next below wraps from 4 to 0.
  world.Tap("Canvas/Prev");
  EXPECT_EQ(cars().shownVehicle(), 4);
  EXPECT_TRUE(world.Active(kModels[4]));
  EXPECT_FALSE(world.Active(kModels[0]));
  EXPECT_TRUE(world.Get<cr::Image>("Canvas/Padlock").enabled());
  EXPECT_FALSE(world.Active("Canvas/GO"));
  EXPECT_FALSE(world.Get<cr::Button>("Canvas/GO").interactable);
  EXPECT_TRUE(world.Active("Canvas/Buy"));
  EXPECT_EQ(world.Picture("Canvas/Price"), "ui/price_4.png");
  EXPECT_EQ(world.TextAt("Canvas/VehicleName"), "PHANTOM");

  world.Tap("Canvas/Next");
  EXPECT_EQ(cars().shownVehicle(), 0);
  world.Tap("Canvas/Next");
  EXPECT_EQ(world.TextAt("Canvas/VehicleName"), "SPARROW");
  EXPECT_EQ(world.Picture("Canvas/Price"), "ui/price_1.png");
  world.Tap("Canvas/Next");
  EXPECT_EQ(cars().shownVehicle(), 2);
  EXPECT_TRUE(world.Active("Canvas/GO")) << "stored 2 counts as unlocked";
  EXPECT_FALSE(world.Get<cr::Image>("Canvas/Padlock").enabled());
  EXPECT_EQ(world.Picture("Canvas/Price"), "ui/price_owned.png");
  EXPECT_EQ(world.TextAt("Canvas/VehicleName"), "COMET");

  // GO on a locked vehicle cannot be tapped; called anyway it keeps the choice and stays.
  world.Tap("Canvas/Next");
  cars().onGoNext();
  // Leaves a few frames for a scene change to show itself, had the call started one.
  world.Frames(5);
  EXPECT_EQ(GlobalVars::buggyElegido, 3);
  EXPECT_EQ(world.sceneName(), "Cars");
}

TEST_F(Garage, BuyingAtExactlyThePriceAwardsTheFirstPurchase) {
  // The price of vehicle 1 to the coin: 1500 - 1500 leaves 0, so the purchase must accept a
  // balance equal to the price.
  world.prefs().SetInt(keys::kMoneyActual, 1500);
  Open();
  cars().doDesbloquear();  // vehicle 0 has nothing to buy (its buy control is hidden)
  EXPECT_FALSE(world.Active(kPopups));

  Browse(1);
  world.Tap("Canvas/Buy");
  EXPECT_TRUE(world.Active(kUnlock));
  EXPECT_EQ(world.TextAt("Canvas/Popups/Unlock/Body"), "Buy SPARROW for 1500 coins?\nYou have 1500.");
  world.Tap("Canvas/Popups/Unlock/Yes");
  EXPECT_FALSE(world.Active(kPopups));
  EXPECT_EQ(Int(keys::kMoneyActual), 0);
  EXPECT_EQ(Int(keys::VehicleBlockKey(1)), 0);
  EXPECT_EQ(world.TextAt("Canvas/Coins/Money"), "0");
  EXPECT_TRUE(world.Active("Canvas/GO"));
  EXPECT_EQ(world.Picture("Canvas/Price"), "ui/price_owned.png") << "bought: its tag says so";
  EXPECT_EQ(Int(keys::AchievementKey(1)), 1);
  // Award 6 needs the whole collection, and vehicles 2 to 4 are still locked.
  EXPECT_EQ(Int(keys::AchievementKey(6), 0), 0);
  EXPECT_TRUE(world.Active(kAchievement));
  EXPECT_EQ(world.Picture(kAchievement), "achievements/achievement_1.png");
  // Just past five seconds, by which time the award panel must have closed itself.
  world.Seconds(5.1);
  EXPECT_FALSE(world.Active(kAchievement));

  cars().doDesbloquear();
  EXPECT_FALSE(world.Active(kPopups)) << "an unlocked vehicle opens nothing";
}

TEST_F(Garage, NothingIsSpentWhenTheSaveFails) {
  TempDir dir;
  const std::string file = (dir / "save.db").string();
  // The store is replaced before any value is written, so the coins below go to a real file that a
  // second connection can lock.
  world.rt().SetSaveStore(std::make_unique<cr::SaveStore>(file, world.rt().log));
  world.prefs().SetInt(keys::kMoneyActual, 2000);
  // This save has to succeed while the file is still free; it puts the starting 2000 coins on disk
  // before the lock is taken.
  ASSERT_TRUE(world.prefs().Save());
  Open();
  // Another writer holds the file: the garage's saves time out.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, not at the first write. Other connections
  // can then no longer write until the rollback below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Buy(1);
  // The values in memory must be back at their old state too: neither the price taken nor the
  // vehicle unlocked.
  EXPECT_EQ(Int(keys::kMoneyActual), 2000);
  EXPECT_EQ(Int(keys::VehicleBlockKey(1), 1), 1);
  EXPECT_EQ(world.TextAt("Canvas/Coins/Money"), "2000");
  EXPECT_TRUE(world.Active("Canvas/Buy"));
  EXPECT_EQ(Int(keys::AchievementKey(1), 0), 0);
  // Vehicle 1 is still shown, so this tries the other way of spending coins under the same lock.
  world.Tap("Canvas/Stats/Accel/Upgrade");
  world.Tap("Canvas/Popups/Upgrade/Yes");
  EXPECT_EQ(Int(keys::VehicleAccelKey(1), 0), 0);
  EXPECT_EQ(Int(keys::kMoneyActual), 2000);
  // One message for each failed attempt, the purchase and then the upgrade.
  EXPECT_EQ(world.device().toasts,
            (std::vector<std::string>{"Could not save your progress", "Could not save your progress"}));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(Garage, ShortOfCoinsOffersTheVideoOnlyWithAConnection) {
  for (bool online : {true, false}) {
    // A world of its own for each round, so the second one starts without the first one's pop-ups
    // or save.
    FrontendWorld w;
    w.device().online = online;
    // One coin short of the 1500 for vehicle 1, the closest balance that must be refused.
    w.prefs().SetInt(keys::kMoneyActual, 1499);
    ASSERT_EQ(w.Open("Cars"), "");
    w.Tap("Canvas/Next");
    w.Tap("Canvas/Buy");
    w.Tap("Canvas/Popups/Unlock/Yes");
    EXPECT_TRUE(w.Active(kPopups));
    EXPECT_FALSE(w.Active(kUnlock));
    EXPECT_EQ(w.Active(kVideo), online);
    EXPECT_EQ(w.Active(kNoMoney), !online);
    EXPECT_EQ(w.prefs().GetInt(keys::VehicleBlockKey(1), 1), 1);
    EXPECT_EQ(w.prefs().GetInt(keys::kMoneyActual, 0), 1499);
    // The pop-up says what it costs and what is missing.
    const std::string body = w.TextAt(online ? "Canvas/Popups/Video/Body" : "Canvas/Popups/NoMoney/Body");
    // rfind with position 0 tests only the start of the text, so what follows may differ between
    // the two pop-ups. The missing amount is 1500 - 1499 = 1.
    EXPECT_EQ(body.rfind("SPARROW costs 1500 coins. You have 1499: 1 more to go.", 0), 0u) << body;
  }
}

TEST_F(Garage, TheLastPurchaseAwardsCollectorAndLegend) {
  // Vehicle 0 is free and these three are unlocked straight in the save, so vehicle 4 is the only
  // one left to buy.
  for (int32_t v = 1; v <= 3; ++v) world.prefs().SetInt(keys::VehicleBlockKey(v), 0);
  MaxEverything();
  world.prefs().SetInt(keys::kMoneyActual, 4500);
  Open();
  Buy(4);
  // Unlocking through the save awarded nothing, so this is also the first purchase: one tap brings
  // awards 1, 6 and 7 together.
  EXPECT_EQ(Int(keys::AchievementKey(1)), 1);
  EXPECT_EQ(Int(keys::AchievementKey(6)), 1);
  EXPECT_EQ(Int(keys::AchievementKey(7)), 1);
  EXPECT_EQ(world.Picture(kAchievement), "achievements/achievement_7.png") << "the last award shows";
}

TEST_F(Garage, LegendNeedsEveryVehicleAtTheTop) {
  for (int32_t v = 1; v <= 3; ++v) world.prefs().SetInt(keys::VehicleBlockKey(v), 0);
  MaxEverything();
  // Must follow MaxEverything(), which would set this level back to 5.
  world.prefs().SetInt(keys::VehicleSpeedKey(4), 4);  // the vehicle being bought is not at the top
  world.prefs().SetInt(keys::kMoneyActual, 4500);
  Open();
  Buy(4);
  // Owning every vehicle is enough for award 6, while award 7 also wants all levels at 5.
  EXPECT_EQ(Int(keys::AchievementKey(6)), 1);
  EXPECT_EQ(Int(keys::AchievementKey(7), 0), 0);
}

TEST_F(Garage, LegendComesWithTheUpgradeThatCompletesTheCollection) {
  // Everything bought first, then maxed: the last upgrade is what makes it true.
  for (int32_t v = 1; v <= 4; ++v) world.prefs().SetInt(keys::VehicleBlockKey(v), 0);
  MaxEverything();
  // One level short in one stat of one vehicle, so a single upgrade from 4 to 5 completes the set.
  world.prefs().SetInt(keys::VehicleSpeedKey(3), 4);
  world.prefs().SetInt(keys::kMoneyActual, 1000);
  Open();
  EXPECT_EQ(Int(keys::AchievementKey(7), 0), 0) << "not yet: vehicle 3's speed is at 4";
  Browse(3);
  world.Tap("Canvas/Stats/Speed/Upgrade");
  world.Tap("Canvas/Popups/Upgrade/Yes");
  EXPECT_EQ(Int(keys::AchievementKey(7), 0), 1);
  EXPECT_EQ(world.Picture(kAchievement), "achievements/achievement_7.png");
}

TEST_F(Garage, ASaveThatAlreadyHoldsTheWholeCollectionGetsLegendOnceOnOpening) {
  for (int32_t v = 1; v <= 4; ++v) world.prefs().SetInt(keys::VehicleBlockKey(v), 0);
  MaxEverything();
  Open();
  // No purchase or upgrade happens here: opening the screen is what checks the collection.
  EXPECT_EQ(Int(keys::AchievementKey(7), 0), 1);
  EXPECT_TRUE(world.Active(kAchievement));
  world.Seconds(5.1);
  EXPECT_FALSE(world.Active(kAchievement));
  // Same world, same save: the stored award is what keeps the panel closed this time.
  ASSERT_EQ(world.Open("Cars"), "");
  EXPECT_FALSE(world.Active(kAchievement)) << "awarded once";
}

TEST_F(Garage, AnUpgradeAtExactlyFiveHundred) {
  world.prefs().SetInt(keys::kMoneyActual, 500);
  Open();
  world.Tap("Canvas/Stats/Accel/Upgrade");
  EXPECT_TRUE(world.Active(kUpgrade));
  // Both stats share one upgrade pop-up, and this flag tells which of them its Yes button will
  // raise.
  EXPECT_TRUE(cars().forAcceleration());
  world.Tap("Canvas/Popups/Upgrade/Yes");
  EXPECT_FALSE(world.Active(kPopups));
  EXPECT_EQ(Int(keys::VehicleAccelKey(0)), 1);
  EXPECT_EQ(Int(keys::kMoneyActual), 0);
  // The upgrade is already saved, not left waiting for a later save.
  EXPECT_FALSE(world.prefs().HasPendingWrites());
  EXPECT_EQ(world.Picture("Canvas/Stats/Accel/Stars"), "stars/accel_1.png");

  // 0 coins now: the video offer, and no level changes.
  world.Tap("Canvas/Stats/Speed/Upgrade");
  // The flag has to change with the second button, or Yes would raise acceleration again.
  EXPECT_FALSE(cars().forAcceleration());
  world.Tap("Canvas/Popups/Upgrade/Yes");
  EXPECT_TRUE(world.Active(kVideo));
  EXPECT_EQ(Int(keys::VehicleSpeedKey(0), 0), 0);
  EXPECT_EQ(world.TextAt("Canvas/Popups/Video/Body"),
            "This upgrade costs 500 coins. You have 0: 500 more to go. Watch a short video to earn 100 coins.");
}

// The stats panel shows what the shown vehicle does at its levels, and the upgrade's question says what the
// next level changes and what it leaves alone: the free hover car's thrust raises its top speed too, a bike's
// acceleration buys only its launch, a bike's speed only its top speed.
TEST_F(Garage, TheStatsAndTheUpgradeSayWhatALevelBuys) {
  // One upgrade to try: the vehicle, the stat to raise and the levels it starts from. The last two
  // flags say which of the two figures, launch time and top speed, should change.
  struct Case {
    int32_t vehicle;
    bool acceleration;
    int32_t accelLevel, speedLevel;
    bool launchMoves, topMoves;
  };
  // The second row, for example, is bike 1 at acceleration 2 and speed 3 going to acceleration 3:
  // its launch time changes and its top speed stays.
  const Case cases[] = {{0, true, 0, 0, true, true}, {1, true, 2, 3, true, false}, {1, false, 0, 4, false, true}};
  // Two decimals, as the panel prints them, so the expected texts can be compared whole.
  auto seconds = [](float v) {
    char t[16];
    std::snprintf(t, sizeof t, "%.2f s", static_cast<double>(v));
    return std::string(t);
  };
  // Rounds to the nearest whole number instead of cutting off the fraction.
  auto kmh = [](float v) { return std::to_string(static_cast<int>(std::lround(v))) + " km/h"; };
  for (const Case& c : cases) {
    SCOPED_TRACE("vehicle " + std::to_string(c.vehicle) + (c.acceleration ? " acceleration" : " speed"));
    FrontendWorld w;
    // Exactly the price of one upgrade, so the purchase at the end of the round goes through.
    w.prefs().SetInt(keys::kMoneyActual, 500);
    w.prefs().SetInt(keys::VehicleBlockKey(1), 0);
    w.prefs().SetInt(keys::VehicleAccelKey(c.vehicle), c.accelLevel);
    w.prefs().SetInt(keys::VehicleSpeedKey(c.vehicle), c.speedLevel);
    ASSERT_EQ(w.Open("Cars"), "");
    CarsController& garage = w.Get<CarsController>("Screen");
    for (int i = 0; i < 5 && garage.shownVehicle() != c.vehicle; ++i) w.Tap("Canvas/Next");
    float launch = 0, top = 0, launchNext = 0, topNext = 0;
    // The expected numbers come from the controller itself. The test therefore checks the wording
    // and which figure moves, not the driving figures as such.
    ASSERT_TRUE(garage.Figures(c.vehicle, c.accelLevel, c.speedLevel, launch, top));
    // The flag adds 1 to one level and 0 to the other: row two goes from 2 and 3 to 3 and 3, row
    // three from 0 and 4 to 0 and 5.
    ASSERT_TRUE(garage.Figures(c.vehicle, c.accelLevel + c.acceleration, c.speedLevel + !c.acceleration,
                               launchNext, topNext));
    EXPECT_EQ(w.TextAt("Canvas/Stats/Accel/Figure"), "0-40 km/h in " + seconds(launch));
    EXPECT_EQ(w.TextAt("Canvas/Stats/Speed/Figure"), "Top speed " + kmh(top));

    w.Tap(c.acceleration ? "Canvas/Stats/Accel/Upgrade" : "Canvas/Stats/Speed/Upgrade");
    const std::string launchLine = c.launchMoves
                                       ? "0-40 km/h in " + seconds(launchNext) + " (now " + seconds(launch) + ")"
                                       : "0-40 km/h stays " + seconds(launch);
    const std::string topLine =
        c.topMoves ? "Top speed " + kmh(topNext) + " (now " + kmh(top) + ")" : "Top speed stays " + kmh(top);
    // Compares the printed texts, so a change too small to survive rounding counts as no change,
    // just as the player would see it.
    EXPECT_EQ(c.launchMoves, seconds(launchNext) != seconds(launch));
    EXPECT_EQ(c.topMoves, kmh(topNext) != kmh(top));
    const int32_t next = (c.acceleration ? c.accelLevel : c.speedLevel) + 1;
    // The line for the stat being bought comes first, and the other figure follows.
    EXPECT_EQ(w.TextAt("Canvas/Popups/Upgrade/Body"),
              std::string("Raise ") + (c.acceleration ? "ACCELERATION" : "SPEED") + " to level " +
                  std::to_string(next) + " for 500 coins?\n" +
                  (c.acceleration ? launchLine + "\n" + topLine : topLine + "\n" + launchLine));

    // Bought: the panel shows the new level's figures.
    w.Tap("Canvas/Popups/Upgrade/Yes");
    // Both figures are read again, so the one that should stay is checked as well.
    EXPECT_EQ(w.TextAt("Canvas/Stats/Accel/Figure"), "0-40 km/h in " + seconds(launchNext));
    EXPECT_EQ(w.TextAt("Canvas/Stats/Speed/Figure"), "Top speed " + kmh(topNext));
  }
}

TEST_F(Garage, UpgradingALockedVehicleKeepsTheLevelAndTheTopLevelLooksInactive) {
  // Enough for two upgrades at 500, one for vehicle 2 here and one for vehicle 3 further down.
  world.prefs().SetInt(keys::kMoneyActual, 1000);
  world.prefs().SetInt(keys::VehicleAccelKey(2), 5);
  world.prefs().SetInt(keys::VehicleSpeedKey(2), 4);
  Open();
  Browse(2);
  // At level 5 the button gives way to a separate object, so exactly one of the two is visible.
  EXPECT_FALSE(world.Active("Canvas/Stats/Accel/Upgrade"));
  EXPECT_TRUE(world.Active("Canvas/Stats/Accel/UpgradeMax"));
  EXPECT_TRUE(world.Active("Canvas/Stats/Speed/Upgrade"));
  world.Tap("Canvas/Stats/Speed/Upgrade");
  world.Tap("Canvas/Popups/Upgrade/Yes");
  EXPECT_EQ(Int(keys::VehicleSpeedKey(2)), 5);
  EXPECT_EQ(Int(keys::VehicleBlockKey(2), 1), 1) << "still locked";
  EXPECT_FALSE(world.Active("Canvas/Stats/Speed/Upgrade"));
  EXPECT_TRUE(world.Active("Canvas/Stats/Speed/UpgradeMax"));
  // Awarded for acceleration and speed both at 5, even though the vehicle is not owned.
  EXPECT_EQ(Int(keys::AchievementKey(4)), 1);
  EXPECT_EQ(world.Picture(kAchievement), "achievements/achievement_4.png");

  // A second vehicle reaching the top awards nothing new.
  world.prefs().SetInt(keys::AchievementKey(4), 1);
  world.prefs().SetInt(keys::VehicleAccelKey(3), 5);
  world.prefs().SetInt(keys::VehicleSpeedKey(3), 4);
  // Waits until the first award's panel has closed; otherwise the last check would find that one
  // still showing.
  world.Seconds(5.1);
  Browse(3);
  world.Tap("Canvas/Stats/Speed/Upgrade");
  world.Tap("Canvas/Popups/Upgrade/Yes");
  EXPECT_EQ(Int(keys::VehicleSpeedKey(3)), 5);
  EXPECT_FALSE(world.Active(kAchievement));
}

TEST_F(Garage, DamagedLevelsShowAsTheNearestEnd) {
  // Levels run from 0 to 5: 9 shows as 5, with the top-level button, and -3 shows as 0.
  world.prefs().SetInt(keys::VehicleAccelKey(0), 9);
  world.prefs().SetInt(keys::VehicleSpeedKey(0), -3);
  Open();
  EXPECT_EQ(world.Picture("Canvas/Stats/Accel/Stars"), "stars/accel_5.png");
  EXPECT_TRUE(world.Active("Canvas/Stats/Accel/UpgradeMax"));
  EXPECT_EQ(world.Picture("Canvas/Stats/Speed/Stars"), "stars/speed_0.png");
}

TEST_F(Garage, AWatchedVideoPaysAHundredAndRichRacerOnce) {
  // One video short of the award's mark: 49900 + 100 = 50000.
  world.prefs().SetInt(keys::kMoneyActual, 49900);
  Open();
  // The offer as a purchase short of coins opens it.
  world.Object(kPopups).SetActive(true);
  // A child shows only while its parent is active, so the pop-ups' parent and the offer are both
  // switched on by hand.
  world.Object(kVideo).SetActive(true);
  world.Object(kUpgrade).SetActive(false);
  world.Tap("Canvas/Popups/Video/Yes");
  ASSERT_EQ(world.sdk->rewarded.size(), 1u);
  world.Tap("Canvas/Popups/Video/Yes");  // pressed again while loading: dropped
  EXPECT_EQ(world.sdk->rewarded.size(), 1u);
  // A single payment of 100 also proves that the second press left nothing behind that would pay
  // again.
  Watch(LastVideo());
  EXPECT_FALSE(world.Active(kPopups));
  EXPECT_EQ(Int(keys::kMoneyActual), 50000) << "the grant is 100 whatever the ad reports";
  EXPECT_EQ(Int(keys::AchievementKey(5)), 1);
  EXPECT_TRUE(world.Active(kAchievement));
  EXPECT_EQ(world.TextAt("Canvas/Coins/Money"), "50000");

  world.Seconds(5.1);
  // The pop-ups have closed, so the handler is called directly. It makes a new request, and
  // LastVideo() then returns that second ad.
  cars().OnVerVideo();
  Watch(LastVideo());
  EXPECT_EQ(Int(keys::kMoneyActual), 50100);
  EXPECT_FALSE(world.Active(kAchievement)) << "awarded once";
}

TEST_F(Garage, AFailedVideoStillPaysAndAsksForAnInterstitialAClosedOneDoesNot) {
  Open();
  // Counted after opening, so that only requests made from here on matter.
  const size_t interstitials = world.sdk->interstitials.size();
  world.Object(kPopups).SetActive(true);
  world.Object(kVideo).SetActive(true);
  world.Tap("Canvas/Popups/Video/Yes");
  // A failure pays the same 100 coins as a watched video, closes the offer and asks for one
  // interstitial in its place.
  LastVideo().OnAdFailedToLoad.Raise(cr::AdError{"no fill"});
  EXPECT_EQ(Int(keys::kMoneyActual), 100);
  EXPECT_EQ(world.sdk->interstitials.size(), interstitials + 1);
  EXPECT_FALSE(world.Active(kPopups));

  world.Object(kPopups).SetActive(true);
  world.Object(kVideo).SetActive(true);
  world.Tap("Canvas/Popups/Video/Yes");
  // Fetched after the second press, so this is the new ad and not the one that failed.
  FakeRewarded& ad = LastVideo();
  ad.OnAdLoaded.Raise();
  ad.OnAdOpening.Raise();
  ad.OnAdClosed.Raise();  // closed before the reward
  // Still the 100 from the failed video: closing early adds nothing.
  EXPECT_EQ(Int(keys::kMoneyActual), 100);
  EXPECT_TRUE(world.Active(kVideo)) << "the offer stays open";
}

TEST_F(Garage, NoConnectionMeansAToastAndNoRequest) {
  // Set before any tap, since the connection decides whether a request is made at all.
  world.device().online = false;
  Open();
  world.Object(kPopups).SetActive(true);
  world.Object(kVideo).SetActive(true);
  world.Tap("Canvas/Popups/Video/Yes");
  EXPECT_TRUE(world.sdk->rewarded.empty());
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(world.device().toasts.size(), 1u);
  EXPECT_EQ(world.device().toasts[0], "You need internet connection");
  EXPECT_TRUE(world.Active(kVideo));
}

TEST_F(Garage, ACallbackAfterLeavingGrantsNothing) {
  for (bool fails : {false, true}) {
    FrontendWorld w;
    w.prefs().SetInt(keys::kMoneyActual, 300);
    ASSERT_EQ(w.Open("Cars"), "");
    w.Get<CarsController>("Screen").OnVerVideo();
    ASSERT_EQ(w.sdk->rewarded.size(), 1u);
    // The ad is owned by the SDK's list, so its events can still be raised once the garage is
    // gone.
    FakeRewarded& ad = *w.sdk->rewarded.back();
    w.Back();
    // The events must come only after the scene has really changed; raised earlier, they would
    // find the garage still there and pay.
    ASSERT_TRUE(w.UntilScene("LevelSelect"));
    const size_t interstitials = w.sdk->interstitials.size();
    if (fails) {
      ad.OnAdFailedToShow.Raise(cr::AdError{"gone"});
      EXPECT_EQ(w.sdk->interstitials.size(), interstitials + 1) << "the failure still asks for its interstitial";
    } else {
      Watch(ad);
    }
    w.Frames(2);
    // Unchanged in both rounds: a payment would have made it 400.
    EXPECT_EQ(w.prefs().GetInt(keys::kMoneyActual, 0), 300);
  }
}

TEST_F(Garage, TheBackKeyClosesPopUpsFirstAndGoOpensTheLoadingScreen) {
  world.prefs().SetInt(keys::kMoneyActual, 100);
  // The garage opens on the vehicle held in this global, so it is set by hand to start from
  // vehicle 0.
  GlobalVars::buggyElegido = 0;
  Open();
  world.Tap("Canvas/Stats/Accel/Upgrade");
  EXPECT_TRUE(world.Active(kPopups));
  // The first press only closes the pop-up; the second one below leaves the screen.
  world.Back();
  EXPECT_FALSE(world.Active(kPopups));
  EXPECT_EQ(world.sceneName(), "Cars");
  world.Back();
  ASSERT_TRUE(world.UntilScene("LevelSelect"));

  // Coming back shows the vehicle last confirmed with GO.
  world.prefs().SetInt(keys::VehicleBlockKey(3), 0);
  ASSERT_EQ(world.Open("Cars"), "");
  Browse(3);
  world.Tap("Canvas/GO");
  // Only GO stores the choice, so the check on buggyElegido follows it; browsing alone would not
  // change the vehicle shown next time.
  ASSERT_TRUE(world.UntilScene("Loading"));
  EXPECT_EQ(GlobalVars::buggyElegido, 3);
  ASSERT_EQ(world.Open("Cars"), "");
  EXPECT_EQ(cars().shownVehicle(), 3);
  EXPECT_TRUE(world.Active(kModels[3]));
}

// The garage is reached from the circuit choice in a single race and a time trial, and straight from the mode
// choice in a tournament: back (key or button) returns to that screen, with the ad manager told.
TEST(GarageBack, ReturnsToTheScreenThePlayerCameFrom) {
  // The last row uses a bare 7 and expects the circuit choice, as for a single race.
  const struct {
    int32_t modo;
    const char* to;
  } cases[] = {{keys::kModeSingleRace, "LevelSelect"}, {keys::kModeTimeTrial, "LevelSelect"},
               {keys::kModeTournament, "SelectMode"}, {7, "LevelSelect"}};
  // Four modes with two ways back give eight runs, each in a new world so that no mode or scene
  // carries over.
  for (const auto& c : cases)
    for (bool button : {false, true}) {
      SCOPED_TRACE("modo " + std::to_string(c.modo) + (button ? ", button" : ", back key"));
      FrontendWorld world;
      // The mode is read from the save, so it has to be there before the player goes back.
      world.prefs().SetInt(keys::kModo, c.modo);
      ASSERT_EQ(world.Open("Cars"), "");
      if (button)
        world.Tap("Canvas/Back");
      else
        world.Back();
      ASSERT_TRUE(world.UntilScene(c.to));
    }
}

}  // namespace
}  // namespace crtest
