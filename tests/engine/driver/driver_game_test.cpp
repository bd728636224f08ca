// The scripted driver clicking through a two-scene fixture, and how it reports failures.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_loop.h"
#include "cr_build_paths.h"
#include "engine/behaviour.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

// The behaviour behind the fixture's buttons. Each handler leaves a trace that a script can check:
// a scene change, a number in the prefs or the text of the counter.
class Flow : public cr::Behaviour {
 public:
  cr::Ref<cr::Text> counter;
  // The scene that Back leads to; when empty, Back does nothing.
  std::string backTo;
  void Go(std::string scene) { services().scenes.LoadAsync(scene); }
  // A missing count starts at 0, so two clicks that add 2 store 4. The label is filled from the
  // stored value and may be absent.
  void Add(int n) {
    auto& prefs = services().prefs();
    prefs.SetInt("count", prefs.GetInt("count", 0) + n);
    if (counter) counter->text = std::to_string(prefs.GetInt("count", 0));
  }
  // Hold and Let are the two halves of a button press, so "held" is 1 only between a script's
  // press and release.
  void Hold() { services().prefs().SetInt("held", 1); }
  void Let() { services().prefs().SetInt("held", 0); }
  void Update() override {
    // This is how "key Escape" in the first script gets from Next back to Menu.
    if (services().input.BackPressed() && !backTo.empty()) services().scenes.LoadAsync(backTo);
  }
};

// Switches `target` on once `at` seconds of game time have passed.
class ShowLater : public cr::Behaviour {
 public:
  // A Ref, tested on each frame, because the target can be destroyed before its time comes.
  cr::Ref<cr::GameObject> target;
  double at = 1;
  void Update() override {
    if (services().time.time >= at && target) target->SetActive(true);
  }
};

// Copied out of the loop result and the output stream, so it stays valid after the Runtime is
// destroyed.
struct ScriptRun {
  bool ok = false;
  std::string failure;
  std::string out;
};

// `seconds`: the run's time limit (--seconds); `prepare`: runs on the loaded scene before the script starts;
// `after`: once the loop has ended.
ScriptRun RunScript(const std::string& text, double seconds = 600.0,
                    const std::function<void(cr::Runtime&)>& prepare = nullptr,
                    const std::function<void(cr::Runtime&)>& after = nullptr) {
  cr::Runtime rt(
      cr::RuntimeConfig{.assetRoots = {std::string(CR_TEST_FIXTURES) + "/driver"}, .seed = 1, .echoLog = false});
  // Must come before LoadNow, because the scene file names this type, its fields and its handlers.
  // ShowLater is added from code instead and needs no registration.
  rt.types.Register<Flow>("Flow")
      .CR_FIELD(counter)
      .CR_FIELD(backTo)
      .CR_HANDLER(Go)
      .CR_HANDLER(Add)
      .CR_HANDLER(Hold)
      .CR_HANDLER(Let);
  std::string error;
  EXPECT_TRUE(rt.project.Load(*rt.assets.Resolve("project.json"), error)) << error;
  rt.scenes.SetSceneTable(rt.project.scenes);
  EXPECT_TRUE(rt.scenes.LoadNow("Menu", &error)) << error;
  cr::Script script;
  // Parsing is expected to succeed even for the bad scripts below, so a wrong command or number
  // must be reported by the run, with its line, and not by the parser.
  EXPECT_TRUE(cr::ParseScript("test.script", text, script, error)) << error;
  std::ostringstream out;
  if (prepare) prepare(rt);
  cr::ScriptRunner driver(rt, std::move(script), out);
  app::LoopResult r = app::RunHeadlessLoop(rt, &driver, seconds);
  // Runs while the Runtime is still alive but after the loop has let go of it, which lets a test
  // look at what the loop put back.
  if (after) after(rt);
  return {r.ok, r.failure, out.str()};
}

TEST(ScriptRunner, ClicksThroughTwoScenes) {
  // "Add 2" and "Flow.Add 2" reach the same button, with or without the type name, and the two
  // clicks make 4. The quoted text is stored without its quotes, and expect-string takes the rest
  // of its line as it stands, so both forms mean the same.
  ScriptRun r = RunScript(R"(
    # the menu
    expect-scene Menu
    expect-text Canvas/Title Menu
    click Add 2
    click Flow.Add 2
    expect-int count 4
    expect-text Canvas/Counter 4
    press Hold
    expect-int held 1
    release Let
    expect-int held 0
    set-string note "two words"
    expect-string note two words
    click Go Next
    until-scene Next 5
    expect-active Canvas/Panel false
    dump-object Canvas
    key Escape
    until-scene Menu 5
    dump
  )");
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_NE(r.out.find("\"name\":\"Canvas\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"scene\":\"Menu\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"count\":4"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"note\":\"two words\""), std::string::npos) << r.out;
}

struct FailureCase {
  const char* script;
  // Texts that must all appear in the failure; unused places are null and are skipped.
  const char* mentions[3];
};

TEST(ScriptRunner, FailuresNameTheLineAndWhy) {
  // The scripts cover failed expectations, buttons that are missing or covered, timeouts and bad
  // arguments. A missing button must be answered with the calls that do exist, such as
  // Flow.Add(2). 2147483648 is one more than the largest 32-bit int, so set-int has to refuse it
  // and not wrap around.
  const FailureCase cases[] = {
      {"frames 1\nexpect-int count 3", {"test.script:2:", "count", "not set"}},
      {"click Add 2\nexpect-int count 3", {"test.script:2:", "is 2", nullptr}},
      {"click Nope", {"test.script:1:", "no clickable button calls Nope", "Flow.Add(2)"}},
      {"click Add 7", {"no clickable button calls Add(7)", "Flow.Go(Next)", nullptr}},
      {"until-scene Next 0.5", {"test.script:1:", "timed out after 0.5 s", "scene 'Next'"}},
      {"click Go Next\nuntil-scene Next\nclick Go Menu", {"test.script:3:", "covered by 'Cover'", nullptr}},
      {"release Let", {"not pressed", nullptr, nullptr}},
      {"expect-text Canvas/Title Other", {"the text is \"Menu\"", nullptr, nullptr}},
      {"expect-active Canvas/Nowhere true", {"no object at 'Canvas/Nowhere'", nullptr, nullptr}},
      {"jump 3", {"unknown command 'jump'", nullptr, nullptr}},
      {"key Hyper", {"unknown key 'Hyper'", nullptr, nullptr}},
      // Every number goes through one parser: whole text, finite, in range.
      {"until-clickable Add inf", {"test.script:1:", "TIMEOUT", "not 'inf'"}},
      {"until-scene Next nan", {"TIMEOUT", "not 'nan'", nullptr}},
      {"wait 1e999", {"SECONDS", "not '1e999'", nullptr}},
      {"wait -1", {"SECONDS", "from 0", nullptr}},
      {"frames 2.5", {"N (frames)", "whole number", nullptr}},
      {"set-int count 2147483648", {"VALUE", "2147483647", nullptr}},
      {"expect-height Canvas 0 inf", {"MAX", "not 'inf'", nullptr}},
      {"axis Horizontal nan", {"VALUE must be a finite number", nullptr, nullptr}},
  };
  for (const auto& c : cases) {
    ScriptRun r = RunScript(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    for (const char* m : c.mentions)
      if (m) {
        EXPECT_NE(r.failure.find(m), std::string::npos) << c.script << " -> " << r.failure;
      }
  }
}

TEST(ScriptRunner, LongInputIsCutInTheMessage) {
  const std::string huge(1 << 20, 'x');
  ScriptRun r = RunScript("expect-scene " + huge);
  ASSERT_FALSE(r.ok);
  EXPECT_LT(r.failure.size(), 1000u);
  // The message gives the full length of the line: 13 bytes for "expect-scene " and 1048576 for
  // the x's make 1048589. The text itself must be cut, and this check also prints no more than 300
  // characters if it fails.
  EXPECT_NE(r.failure.find("(1048589 bytes)"), std::string::npos) << r.failure.substr(0, 300);
}

TEST(ScriptRunner, ARunThatEndsBeforeTheScriptFailsAtItsLine) {
  // --seconds 1 stops the loop inside the wait on line 2; the expectation on line 3 never ran, so no pass.
  ScriptRun r = RunScript("frames 1\nwait 5\nexpect-scene Nowhere", 1.0);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.failure.find("test.script:2: wait 5:"), std::string::npos) << r.failure;
  EXPECT_NE(r.failure.find("ran out before the script ended"), std::string::npos) << r.failure;
  // A script that ends in time is still a pass.
  EXPECT_TRUE(RunScript("wait 0.5", 1.0).ok);
}

TEST(ScriptRunner, NonFiniteValuesFailEveryRangeCheck) {
  // Comparisons with NaN are false, so a check that only asks whether a value is below the minimum
  // or above the maximum would let it pass. Position and rotation are both spoiled, because height
  // reads one and heading and tilt read the other.
  auto nanPose = [](cr::Runtime& rt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rt.activeScene()->FindPath("Canvas")->transform().SetLocalPosition({nan, nan, nan});
    rt.activeScene()->FindPath("Canvas")->transform().SetLocalRotation({nan, nan, nan, nan});
  };
  // The ranges are as wide as they can sensibly be, so only the NaN itself can make these checks
  // fail.
  for (const char* check :
       {"expect-height Canvas -1e9 1e9", "expect-heading Canvas 0 360", "expect-tilt Canvas 0 180"}) {
    ScriptRun r = RunScript(check, 600.0, nanPose);
    EXPECT_FALSE(r.ok) << check;
    EXPECT_NE(r.failure.find("nan"), std::string::npos) << r.failure;
  }
}

TEST(ScriptRunner, UntilClickableWaitsForAButtonThatComesOn) {
  ScriptRun r = RunScript("until-clickable Add 5\nclick Add 2\nexpect-int count 2\n", 600.0, [](cr::Runtime& rt) {
    cr::GameObject* add = rt.activeScene()->FindPath("Canvas/Add");
    // ASSERT leaves only this lambda, not the test; the script would still run, but the failure is
    // recorded.
    ASSERT_NE(add, nullptr);
    add->SetActive(false);
    // The button is switched on by another object after 1 s of game time, well inside the 5 s the
    // script waits. The click that follows must then work and bring the count to 2.
    rt.activeScene()->CreateObject("Later").AddComponent<ShowLater>().target = add;
  });
  EXPECT_TRUE(r.ok) << r.failure;
}

TEST(ScriptRunner, UntilClickableNeverTakesAButtonThatIsOffOrNotInteractable) {
  // Off and not interactable are two separate reasons to refuse a button, so each is tried alone
  // and must run into the 1 s timeout.
  for (const bool off : {true, false}) {
    ScriptRun r = RunScript("until-clickable Add 1\n", 600.0, [off](cr::Runtime& rt) {
      cr::GameObject* add = rt.activeScene()->FindPath("Canvas/Add");
      ASSERT_NE(add, nullptr);
      if (off)
        add->SetActive(false);
      else
        add->GetComponent<cr::Button>()->interactable = false;
    });
    EXPECT_FALSE(r.ok) << (off ? "off" : "not interactable");
    EXPECT_NE(r.failure.find("timed out"), std::string::npos) << r.failure;
  }
}

// The loop hears a failed load itself, after whoever listened before, and gives the listener back at its end.
TEST(ScriptRunner, ASceneThatFailsToLoadEndsTheRunAndEarlierListenersStillHearIt) {
  std::vector<std::string> heard;
  bool listenerBack = false;
  ScriptRun r = RunScript(
      "click Flow.Go Next\nwait 5\n", 600.0,
      [&heard](cr::Runtime& rt) {
        // Replacing the table after Menu has loaded leaves the button in place, but the scene it
        // asks for is now unknown.
        rt.scenes.SetSceneTable({{"Menu", "scenes/menu.json"}});  // "Next" is gone
        // Set before the loop starts, so this is the earlier listener that must still be called
        // and later be put back.
        rt.scenes.onLoadError = [&heard](const std::string& m) { heard.push_back(m); };
      },
      [&](cr::Runtime& rt) {
        rt.scenes.LoadAsync("Elsewhere");
        // One message came from the run and one must come from this load. A count of exactly 2
        // shows that the listener is back in place, and that an unknown scene is reported within
        // the LoadAsync call.
        listenerBack = heard.size() == 2;
      });
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.failure.find("unknown scene 'Next'"), std::string::npos) << r.failure;
  ASSERT_GE(heard.size(), 1u);
  // The listener and the run's result must carry the same text.
  EXPECT_EQ(heard[0], r.failure);
  EXPECT_TRUE(listenerBack);
}

TEST(ScriptRunner, QuitEndsTheRunEarly) {
  // The second line would fail if it ran. After quit the lines left over do not count against the
  // run, unlike those left when the time runs out.
  ScriptRun r = RunScript("quit\nexpect-scene Nowhere");
  EXPECT_TRUE(r.ok) << r.failure;
}

}  // namespace
