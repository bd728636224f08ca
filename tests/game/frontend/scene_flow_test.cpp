// The title screen and its exit dialog, the menu, the game-mode choice and the loading screen, on the game's
// own scenes.
#include <gtest/gtest.h>

#include <set>

#include "engine/reflect/type_registry.h"
#include "engine/ui/slider.h"
#include "game/state/save_keys.h"
#include "tests/game/frontend/frontend_world.h"

namespace crtest {
namespace {

// Walks the title, menu, mode choice and loading scenes by taps and the back key, and checks what
// they leave behind: the scene that follows, the globals, the preferences and the adverts recorded
// by the simulated SDK. State is set up before a scene opens, often to values the screen must
// replace. Scene changes take time, so the tests wait with UntilScene before they look at the next
// screen. Preferences are read back with a default of -1, which tells a missing key from a stored
// 0.
constexpr char kYes[] = "Canvas/ExitDialog/Panel/YesLabel";
constexpr char kHueco[] = "Canvas/ExitDialog/Panel/HuecoYes";
constexpr char kDialog[] = "Canvas/ExitDialog";

TEST(Inicio, CopiesTheSavedSwitchesIntoTheGlobals) {
  struct Case {
    bool stored;
    int32_t value;
    bool on;
  };
  // A missing key means on. A stored number means on when it is 1, so 2 counts as off just as 0
  // does.
  for (const Case c : {Case{false, 0, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false}}) {
    FrontendWorld world;
    if (c.stored) {
      world.prefs().SetInt(keys::kSound, c.value);
      world.prefs().SetInt(keys::kVib, c.value);
    }
    GlobalVars::sound = !c.on;
    GlobalVars::vib = !c.on;
    world.rt().time.timeScale = 0;
    ASSERT_EQ(world.Open("Inicio"), "");
    EXPECT_EQ(GlobalVars::sound, c.on) << "stored " << c.stored << " value " << c.value;
    EXPECT_EQ(GlobalVars::vib, c.on);
    EXPECT_EQ(world.rt().time.timeScale, 1.f);
    EXPECT_EQ(world.sdk->banners.size(), 1u);
  }
}

TEST(Inicio, TheExitDialogCountsDownToYes) {
  FrontendWorld world;
  ASSERT_EQ(world.Open("Inicio"), "");
  EXPECT_FALSE(world.Active(kDialog));

  world.Back();
  world.Back();  // ignored while the dialog is open
  EXPECT_TRUE(world.Active(kDialog));
  EXPECT_EQ(world.sdk->interstitials.size(), 1u) << "one interstitial for one opening";
  EXPECT_EQ(world.TextAt(kYes), "3...");
  EXPECT_TRUE(world.Active(kHueco));

  world.Tap("Canvas/ExitDialog/Panel/Yes");  // covered while it counts
  EXPECT_FALSE(world.rt().quitRequested());

  world.Seconds(1);  // 1.05 s after opening
  EXPECT_EQ(world.TextAt(kYes), "2...");
  world.Tap("Canvas/ExitDialog/Panel/No");
  EXPECT_FALSE(world.Active(kDialog));
  // Three seconds would be enough for the count to finish, so an unchanged text shows that the
  // closed dialog no longer counts.
  world.Seconds(3);
  EXPECT_EQ(world.TextAt(kYes), "2...") << "cancelling stops the countdown";

  world.Back();  // reopens from the start
  EXPECT_EQ(world.TextAt(kYes), "3...");
  EXPECT_TRUE(world.Active(kHueco));
  EXPECT_EQ(world.sdk->interstitials.size(), 2u);
  // The two waits fall on either side of the three-second mark: after 2.9 s the last digit still
  // shows and the button is covered, and 0.15 s more turns the text to YES and uncovers it.
  world.Seconds(2.9);
  EXPECT_EQ(world.TextAt(kYes), "1...");
  EXPECT_TRUE(world.Active(kHueco));
  world.Seconds(0.15);
  EXPECT_EQ(world.TextAt(kYes), "YES");
  EXPECT_FALSE(world.Active(kHueco));

  world.Tap("Canvas/ExitDialog/Panel/Yes");
  EXPECT_TRUE(world.rt().quitRequested());
  EXPECT_FALSE(world.Active(kDialog));
}

TEST(Inicio, StartOpensTheMenuWhichShowsAnInterstitialAndGoesBack) {
  FrontendWorld world;
  ASSERT_EQ(world.Open("Inicio"), "");
  world.Tap("Canvas/Start");
  ASSERT_TRUE(world.UntilScene("Menu"));
  EXPECT_EQ(world.sdk->interstitials.size(), 1u) << "the first counted screen after the title";
  EXPECT_EQ(world.sdk->banners.size(), 2u);
  world.Tap("Canvas/NewGame");
  ASSERT_TRUE(world.UntilScene("SelectMode"));
  EXPECT_EQ(world.sdk->interstitials.size(), 1u) << "every second screen";
  world.Back();
  ASSERT_TRUE(world.UntilScene("Menu"));
  EXPECT_EQ(world.sdk->interstitials.size(), 1u) << "none after a back operation";
  world.Tap("Canvas/Settings");
  ASSERT_TRUE(world.UntilScene("Settings"));
  // Going back does not use up a turn: Menu showed an advert, SelectMode skipped one, the return
  // to Menu showed none, and Settings brings the total to 2.
  EXPECT_EQ(world.sdk->interstitials.size(), 2u);
  world.Back();
  ASSERT_TRUE(world.UntilScene("Menu"));
  world.Tap("Canvas/Achievements");
  ASSERT_TRUE(world.UntilScene("Achievements"));
  world.Back();
  ASSERT_TRUE(world.UntilScene("Menu"));
  world.Back();
  EXPECT_TRUE(world.UntilScene("Inicio"));
}

TEST(SelectMode, EveryChoiceStartsANewModeRunAndRoutes) {
  struct Case {
    int mode;
    const char* next;
  };
  // Mode 2 goes straight to the cars; 0, 1 and the unknown 7 go through the circuit choice.
  for (const Case c : {Case{0, "LevelSelect"}, Case{1, "LevelSelect"}, Case{2, "Cars"}, Case{7, "LevelSelect"}}) {
    FrontendWorld world;
    // Leftovers of an earlier run, 40 points and a count of 3 for each racer, which the mode
    // choice has to set to zero.
    for (int32_t r = 0; r < keys::kRacerCount; ++r) {
      world.prefs().SetInt(keys::RacerPointsKey(r), 40);
      world.prefs().SetInt(keys::RacerCountKey(r), 3);
    }
    GlobalVars::CircuitInTournament = 4;
    GlobalVars::circuito = 3;
    ASSERT_EQ(world.Open("SelectMode"), "");
    if (c.mode <= 2) {
      world.Tap(c.mode == 0 ? "Canvas/Single" : c.mode == 1 ? "Canvas/TimeTrial" : "Canvas/Tournament");
    } else {
      // No button stores another value; a damaged "modo" reaches avanzar as it stands.
      world.prefs().SetInt(keys::kModo, c.mode);
      // The handler is looked up by name through the component's type and called without
      // arguments, so it runs with the stored 7 and no button tap overwrites it first.
      cr::Component* screen = world.Object("Screen").GetComponent("SelectModeController");
      ASSERT_NE(screen, nullptr);
      screen->type()->FindHandler("avanzar")->call(*screen, {});
    }
    ASSERT_TRUE(world.UntilScene(c.next)) << "mode " << c.mode;
    EXPECT_EQ(world.prefs().GetInt(keys::kModo, -1), c.mode);
    for (int32_t r = 0; r < keys::kRacerCount; ++r) {
      EXPECT_EQ(world.prefs().GetInt(keys::RacerPointsKey(r), -1), 0);
      EXPECT_EQ(world.prefs().GetInt(keys::RacerCountKey(r), -1), 0);
    }
    EXPECT_EQ(GlobalVars::CircuitInTournament, 0);
    // The carousel shows its own circuit; the tournament races on from the last choice.
    if (c.mode == 2) {
      EXPECT_EQ(GlobalVars::circuito, 3) << "the mode choice leaves the circuit alone";
    }
  }
}

TEST(SelectMode, BackingOutLeavesTheModeAlone) {
  FrontendWorld world;
  world.prefs().SetInt(keys::kModo, 2);
  ASSERT_EQ(world.Open("SelectMode"), "");
  world.Tap("Canvas/Back");
  ASSERT_TRUE(world.UntilScene("Menu"));
  EXPECT_EQ(world.prefs().GetInt(keys::kModo, -1), 2);
}

TEST(Loading, ShowsWholePercentagesNeverNinetyToNinetyNineThenLetsTheRaceIn) {
  FrontendWorld world;
  world.rt().time.timeScale = 0;  // a retry from a paused race
  ASSERT_EQ(world.Open("Loading"), "");
  std::vector<std::string> shown;
  // The limit of 120 rounds ends the loop if loading gets stuck, and the scene check stops it
  // before the label of a scene that has gone is read.
  for (int i = 0; i < 120 && world.sceneName() == "Loading"; ++i) {
    const std::string text = world.TextAt("Canvas/Percent");
    // Repeats in a row are dropped, so the list holds the changes in order and its ends are the
    // first and last text seen.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    const float bar = world.Get<cr::Slider>("Canvas/Bar").value;
    EXPECT_EQ(std::to_string(static_cast<int>(bar)) + "%", text);
    // The back key is ignored while loading; not pressed once the race may come in, where it pauses.
    if (text == "100%")
      world.Frames(1);
    else
      world.Back();
  }
  EXPECT_EQ(world.sceneName(), "Level1");
  EXPECT_EQ(world.rt().time.timeScale, 1.f);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "0%");
  EXPECT_EQ(shown.back(), "100%");
  for (const std::string& s : shown) {
    // std::stoi stops at the percent sign, so "89%" reads as 89.
    const int p = std::stoi(s);
    EXPECT_TRUE(p == 100 || (p >= 0 && p <= 89)) << s;
  }
}

}  // namespace
}  // namespace crtest
