// The driver's own commands: time, input, the save store and the scene.
#include <algorithm>
#include <limits>
#include <ostream>

#include "engine/core/clip.h"
#include "engine/core/number_text.h"
#include "engine/driver/args.h"
#include "engine/driver/commands.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"

namespace cr {

// "dump" looks up its sections when it runs, so the ads section may be registered after the
// command that prints it.
void RegisterEngineCommands(ScriptRunner& runner) {
  RegisterTimeCommands(runner);
  RegisterInputCommands(runner);
  RegisterSaveCommands(runner);
  RegisterSceneCommands(runner);
  RegisterUiCommands(runner);
  RegisterPhysicsCommands(runner);
  RegisterRenderCommands(runner);
  RegisterAdsCommands(runner);
}

// The waiting handlers only set up a wait on the runner and return Ok. Their conditions are tested
// after the handler has returned, so they capture its locals by value; only the runtime is held by
// reference.
void RegisterTimeCommands(ScriptRunner& runner) {
  runner.AddCommand("wait", "SECONDS", "let virtual (unscaled) time pass", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 1)) return *usage;
    double s = 0;
    CommandOutcome bad;
    if (!NumberArg(l, 0, "SECONDS", 0, kMaxScriptSeconds, s, bad)) return bad;
    Runtime& rt = d.runtime();
    // The target is a fixed point in time, so frames of uneven length don't add up to a drift. At
    // 10.5, "wait 2" aims for 12.5 with a timeout of 3 s; the extra second keeps the timeout from
    // coming before the target. The 1e-9 forgives rounding in the summed frame times, which could
    // otherwise cost one more frame.
    const double target = rt.time.unscaledTime + s;
    d.WaitUntil([&rt, target] { return rt.time.unscaledTime + 1e-9 >= target; }, s + 1.0, "time to pass");
    return CommandOutcome::Ok();
  });
  runner.AddCommand("frames", "N", "let N frames pass", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 1)) return *usage;
    int64_t n = 0;
    CommandOutcome bad;
    if (!IntArg(l, 0, "N (frames)", 0, 100000000, n, bad)) return bad;
    // The upper limit of 100000000 fits in an int, so the cast loses nothing.
    d.WaitFrames(static_cast<int>(n));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("until-scene", "NAME [TIMEOUT]", "wait until that scene is active (timeout 30 s)", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 2)) return *usage;
    double timeout = 0;
    CommandOutcome bad;
    if (!TimeoutArg(l, 1, timeout, bad)) return bad;
    Runtime& rt = d.runtime();
    std::string name = l.args[0];
    // While no scene is active the condition is just false and the wait goes on.
    d.WaitUntil([&rt, name] { return rt.activeScene() && rt.activeScene()->name() == name; }, timeout,
                "scene " + Quote(name));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("quit", "", "the normal end of the program", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 0, 0)) return *usage;
    d.runtime().Quit();
    return CommandOutcome::Ok();
  });
}

void RegisterInputCommands(ScriptRunner& runner) {
  runner.AddCommand("axis", "NAME VALUE|off", "hold a virtual axis at VALUE (held to -1..1), or give it back", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 2, 2)) return *usage;
    // "off" is tested first, since the number parser below would refuse it.
    if (l.args[1] == "off") {
      d.runtime().input.ClearAxisOverride(l.args[0]);
      return CommandOutcome::Ok();
    }
    // Any finite number; the axis itself holds it to -1..1.
    double v = 0;
    if (!ParseNumber(l.args[1], -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), v))
      return CommandOutcome::Fail("VALUE must be a finite number or 'off', not " + Quote(l.args[1]));
    // Clamped while still a double, so a value such as 1e300, which a float can't hold, is already
    // 1 when it is narrowed.
    d.runtime().input.SetAxisOverride(l.args[0], static_cast<float>(std::clamp(v, -1.0, 1.0)));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("key", "NAME", "press a key for one frame and release it the next (Escape is the back key)", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 1)) return *usage;
    Key key = KeyFromName(l.args[0]);
    if (key == Key::Unknown) return CommandOutcome::Fail("unknown key " + Quote(l.args[0]));
    // Down for one frame, released on the next.
    Runtime& rt = d.runtime();
    rt.input.KeyEvent(key, true);
    d.WaitFrames(1);
    // Runs once the one-frame wait above is over. The second wait lets a frame see the key
    // released before the next script line runs, so two "key" lines in a row make two separate
    // presses.
    d.Then([&d, &rt, key] {
      rt.input.KeyEvent(key, false);
      d.WaitFrames(1);
    });
    return CommandOutcome::Ok();
  });
}

namespace {

// The save store holds 32-bit integers while IntArg works in 64 bits; these limits make the later
// cast to int32_t exact.
constexpr int64_t kIntMin = INT32_MIN, kIntMax = INT32_MAX;

// The stored value of `key`, or why there is none of the wanted kind.
template <class T>
const T* StoredValue(const std::map<std::string, SaveStore::Value>& all, const std::string& key, CommandOutcome& why) {
  // The pointer returned points into `all`, so a caller must keep its map alive while it uses the
  // value; both callers hold a local copy for that. `why` is written only when the result is null.
  auto it = all.find(key);
  if (it == all.end()) {
    why = CommandOutcome::Fail("key " + Quote(key) + " is not set");
    return nullptr;
  }
  if (const T* v = std::get_if<T>(&it->second)) return v;
  // A value of the other kind is a failure and is never converted: expect-int on a key holding the
  // string "5" reports that string. The message shows what is stored, so the script's author can
  // see which kind the key has.
  if (const auto* s = std::get_if<std::string>(&it->second))
    why = CommandOutcome::Fail("key " + Quote(key) + " holds the string \"" + Clip(*s) + "\"");
  else
    why = CommandOutcome::Fail("key " + Quote(key) + " holds the integer " +
                               std::to_string(std::get<int32_t>(it->second)));
  return nullptr;
}

}  // namespace

// The two set commands change the store without calling Save; a script that needs the store saved
// runs "save" after them.
void RegisterSaveCommands(ScriptRunner& runner) {
  runner.AddCommand("set-int", "KEY VALUE", "write an integer to the save store as the game does", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 2, 2)) return *usage;
    int64_t v = 0;
    CommandOutcome bad;
    if (!IntArg(l, 1, "VALUE", kIntMin, kIntMax, v, bad)) return bad;
    d.runtime().prefs().SetInt(l.args[0], static_cast<int32_t>(v));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("set-string", "KEY VALUE", "write a string to the save store as the game does", [](ScriptRunner& d, const ScriptLine& l) {
    // Only the key is required and there is no upper count, because all the words after the key
    // form the value. "set-string title Big Red" stores "Big Red", and "set-string title" alone
    // stores an empty string.
    if (l.args.empty()) return d.UsageFailure(l);
    d.runtime().prefs().SetString(l.args[0], TextAfter(l, 1));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("save", "", "save the store as the game does (a failure when it cannot be written)", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 0, 0)) return *usage;
    if (!d.runtime().prefs().Save()) return CommandOutcome::Fail("the save store could not be written");
    return CommandOutcome::Ok();
  });
  runner.AddCommand("expect-int", "KEY VALUE", "check a saved integer", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 2, 2)) return *usage;
    int64_t want = 0;
    CommandOutcome why;
    // `why` serves both steps: first for a VALUE that isn't a 32-bit integer, then for a key that
    // is unset or holds a string.
    if (!IntArg(l, 1, "VALUE", kIntMin, kIntMax, want, why)) return why;
    const auto all = d.runtime().prefs().All();
    const int32_t* got = StoredValue<int32_t>(all, l.args[0], why);
    if (!got) return why;
    // The stored 32-bit value is widened for the comparison, so nothing is cut off.
    if (*got != want) return CommandOutcome::Fail("key " + Quote(l.args[0]) + " is " + std::to_string(*got));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("expect-string", "KEY VALUE", "check a saved string", [](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.empty()) return d.UsageFailure(l);
    // Built exactly as set-string builds its value, so the same words match what was written. With
    // no value given, the key must still be set, and hold an empty string.
    const std::string want = TextAfter(l, 1);
    const auto all = d.runtime().prefs().All();
    CommandOutcome why;
    const std::string* got = StoredValue<std::string>(all, l.args[0], why);
    if (!got) return why;
    if (*got != want) return CommandOutcome::Fail("key " + Quote(l.args[0]) + " is \"" + Clip(*got) + "\"");
    return CommandOutcome::Ok();
  });
}

void RegisterSceneCommands(ScriptRunner& runner) {
  runner.AddCommand("expect-scene", "NAME", "check the active scene", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 1)) return *usage;
    Scene* s = d.runtime().activeScene();
    // With no active scene the name compared is "(none)", which also makes the failure message
    // readable.
    std::string actual = s ? s->name() : "(none)";
    if (actual != l.args[0]) return CommandOutcome::Fail("the scene is " + Quote(actual));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("expect-active", "OBJECT-PATH true|false", "check whether an object is active (path from the scene root)", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 2, 2)) return *usage;
    // Other spellings such as "True" or "1" are refused; otherwise the comparison below would take
    // them for false.
    if (l.args[1] != "true" && l.args[1] != "false") return CommandOutcome::Fail("expected true or false");
    GameObject* o = d.FindObject(l.args[0]);
    // A missing object fails for "false" as well: absent is not the same as inactive.
    if (!o) return CommandOutcome::Fail("no object at " + Quote(l.args[0]));
    const bool want = l.args[1] == "true";
    if (o->activeInHierarchy() != want)
      return CommandOutcome::Fail(Quote(l.args[0]) + " is " + (o->activeInHierarchy() ? "active" : "inactive"));
    return CommandOutcome::Ok();
  });
  runner.AddCommand("dump", "", "one JSON line: scene, clocks, every saved key, every shared global, the ads on screen", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 0, 0)) return *usage;
    Runtime& rt = d.runtime();
    ScriptRunner::Json j;
    j["scene"] = rt.activeScene() ? rt.activeScene()->name() : "";
    j["time"] = rt.time.time;
    j["unscaledTime"] = rt.time.unscaledTime;
    j["timeScale"] = rt.time.timeScale;
    // Made an object from the start, so a store without keys dumps as {} and not as null.
    ScriptRunner::Json keys = ScriptRunner::Json::object();
    // Integers stay JSON numbers and strings stay JSON strings, so a reader can tell 5 from "5".
    for (const auto& [key, value] : rt.prefs().All()) {
      if (std::holds_alternative<int32_t>(value))
        keys[key] = std::get<int32_t>(value);
      else
        keys[key] = std::get<std::string>(value);
    }
    j["keys"] = keys;
    // Sections are computed now, at the moment of the dump. They are written after the fixed
    // fields, so a section named like one of those, "time" for instance, would replace it.
    for (const auto& [key, section] : d.dumpSections()) j[key] = section();
    // endl also flushes, so a program reading the output gets the line at once.
    d.out() << d.DumpText(j) << std::endl;
    return CommandOutcome::Ok();
  });
  runner.AddCommand("dump-object", "OBJECT-PATH", "one JSON line: the object's name, active flags and world pose, and a body's velocity, speed and angularVelocity", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 1)) return *usage;
    GameObject* o = d.FindObject(l.args[0]);
    if (!o) return CommandOutcome::Fail("no object at " + Quote(l.args[0]));
    // DumpObject's result can include fields that other areas add through AddObjectDumpField, as
    // the physics commands do for a body's velocity.
    d.out() << d.DumpText(d.DumpObject(*o)) << std::endl;
    return CommandOutcome::Ok();
  });
}

}  // namespace cr
