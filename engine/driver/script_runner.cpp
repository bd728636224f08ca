#include "engine/driver/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/ads/ads_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/runtime.h"

namespace cr {

namespace {

bool ParseInt(const std::string& s, int32_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseNumber(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

CommandOutcome NeedArgs(const ScriptLine& line, size_t min, size_t max, const char* usage) {
  if (line.args.size() < min || line.args.size() > max) return CommandOutcome::Fail(std::string("usage: ") + usage);
  return CommandOutcome::Ok();
}

double TimeoutArg(const ScriptLine& line, size_t index, bool& ok) {
  ok = true;
  if (line.args.size() <= index) return 30.0;
  double t = 0;
  ok = ParseNumber(line.args[index], t) && t >= 0;
  return t;
}

// Everything after the first `skip` arguments, as one text; a single quoted argument stands for itself.
std::string TextAfter(const ScriptLine& line, size_t skip) {
  if (line.args.size() == skip + 1) return line.args[skip];
  std::string out;
  for (size_t i = skip; i < line.args.size(); ++i) out += (i > skip ? " " : "") + line.args[i];
  return out;
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, Script script, std::ostream& out)
    : runtime_(runtime), script_(std::move(script)), out_(out) {
  RegisterBuiltins();
  RegisterUiCommands(*this);
  RegisterPhysicsDriverCommands(*this);
  RegisterRenderDriverCommands(*this);
  RegisterAdsDriverCommands(*this);
}

void ScriptRunner::AddCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

void ScriptRunner::AddDumpSection(std::string key, std::function<Json()> section) {
  dumpSections_.emplace_back(std::move(key), std::move(section));
}

void ScriptRunner::WaitFrames(int frames) { framesLeft_ = frames; }

void ScriptRunner::WaitUntil(std::function<bool()> ready, double timeoutSeconds, std::string what) {
  ready_ = std::move(ready);
  deadline_ = runtime_.time.unscaledTime + timeoutSeconds;
  timeout_ = timeoutSeconds;
  waitingFor_ = std::move(what);
  timeoutDetail_ = nullptr;
}

GameObject* ScriptRunner::FindObject(const std::string& path) const {
  Scene* scene = runtime_.activeScene();
  return scene ? scene->FindPath(path) : nullptr;
}

ScriptRunner::Step ScriptRunner::BeforeFrame() {
  for (;;) {
    if (framesLeft_ > 0) {
      --framesLeft_;
      return Step::RunFrame;
    }
    if (then_) {
      auto action = std::move(then_);
      then_ = nullptr;
      action();
      continue;
    }
    if (ready_) {
      if (ready_()) {
        ready_ = nullptr;
      } else if (runtime_.time.unscaledTime + 1e-9 >= deadline_) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", timeout_);
        ready_ = nullptr;
        failure_ = script_.file + ":" + std::to_string(waitingLine_ ? waitingLine_->number : 0) + ": " +
                   (waitingLine_ ? waitingLine_->text : "") + ": timed out after " + seconds + " s waiting for " +
                   waitingFor_ + (timeoutDetail_ ? timeoutDetail_() : std::string());
        return Step::Failed;
      } else {
        return Step::RunFrame;
      }
    }
    if (runtime_.quitRequested()) return Step::Finished;
    if (next_ >= script_.lines.size()) return Step::Finished;
    const ScriptLine& line = script_.lines[next_++];
    waitingLine_ = &line;
    CommandOutcome outcome = Run(line);
    if (!outcome.ok) {
      failure_ = script_.file + ":" + std::to_string(line.number) + ": " + line.text + ": " + outcome.error;
      return Step::Failed;
    }
  }
}

CommandOutcome ScriptRunner::Run(const ScriptLine& line) {
  auto it = commands_.find(line.command);
  if (it == commands_.end()) return CommandOutcome::Fail("unknown command '" + line.command + "'");
  return it->second(*this, line);
}

ScriptRunner::Json ScriptRunner::DumpObject(GameObject& obj) const {
  Json j;
  Transform& t = obj.transform();
  Vector3 p = t.position(), e = t.eulerAngles(), s = t.localScale;
  j["name"] = obj.name;
  j["activeSelf"] = obj.activeSelf();
  j["activeInHierarchy"] = obj.activeInHierarchy();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = {e.x, e.y, e.z};
  j["scale"] = {s.x, s.y, s.z};
  for (const auto& field : objectFields_) field(obj, j);
  return j;
}

void ScriptRunner::RegisterBuiltins() {
  AddCommand("wait", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 1, 1, "wait SECONDS"); !r.ok) return r;
    double s = 0;
    if (!ParseNumber(l.args[0], s) || s < 0) return CommandOutcome::Fail("SECONDS must be a number of seconds");
    double target = d.runtime().time.unscaledTime + s;
    Runtime& rt = d.runtime();
    d.WaitUntil([&rt, target] { return rt.time.unscaledTime + 1e-9 >= target; }, s + 1.0, "time to pass");
    return CommandOutcome::Ok();
  });
  AddCommand("frames", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 1, 1, "frames N"); !r.ok) return r;
    int32_t n = 0;
    if (!ParseInt(l.args[0], n) || n < 0) return CommandOutcome::Fail("N must be a whole number of frames");
    d.WaitFrames(n);
    return CommandOutcome::Ok();
  });
  AddCommand("until-scene", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 1, 2, "until-scene NAME [TIMEOUT]"); !r.ok) return r;
    bool ok = true;
    double timeout = TimeoutArg(l, 1, ok);
    if (!ok) return CommandOutcome::Fail("TIMEOUT must be a number of seconds");
    Runtime& rt = d.runtime();
    std::string name = l.args[0];
    d.WaitUntil([&rt, name] { return rt.activeScene() && rt.activeScene()->name() == name; }, timeout,
                "scene '" + name + "'");
    return CommandOutcome::Ok();
  });
  AddCommand("axis", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 2, 2, "axis NAME VALUE|off"); !r.ok) return r;
    if (l.args[1] == "off") {
      d.runtime().input.ClearAxisOverride(l.args[0]);
      return CommandOutcome::Ok();
    }
    double v = 0;
    if (!ParseNumber(l.args[1], v)) return CommandOutcome::Fail("VALUE must be a number or 'off'");
    d.runtime().input.SetAxisOverride(l.args[0], static_cast<float>(v));
    return CommandOutcome::Ok();
  });
  AddCommand("key", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 1, 1, "key NAME"); !r.ok) return r;
    Key key = KeyFromName(l.args[0]);
    if (key == Key::Unknown) return CommandOutcome::Fail("unknown key '" + l.args[0] + "'");
    // Down for one frame, released on the next.
    d.runtime().input.KeyEvent(key, true);
    d.WaitFrames(1);
    Runtime& rt = d.runtime();
    d.Then([&d, &rt, key] {
      rt.input.KeyEvent(key, false);
      d.WaitFrames(1);
    });
    return CommandOutcome::Ok();
  });
  AddCommand("set-int", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 2, 2, "set-int KEY VALUE"); !r.ok) return r;
    int32_t v = 0;
    if (!ParseInt(l.args[1], v)) return CommandOutcome::Fail("VALUE must be a 32-bit integer");
    d.runtime().prefs().SetInt(l.args[0], v);
    return CommandOutcome::Ok();
  });
  AddCommand("set-string", [](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.empty()) return CommandOutcome::Fail("usage: set-string KEY VALUE");
    d.runtime().prefs().SetString(l.args[0], TextAfter(l, 1));
    return CommandOutcome::Ok();
  });
  AddCommand("save", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 0, 0, "save"); !r.ok) return r;
    if (!d.runtime().prefs().Save()) return CommandOutcome::Fail("the save store could not be written");
    return CommandOutcome::Ok();
  });
  AddCommand("expect-scene", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 1, 1, "expect-scene NAME"); !r.ok) return r;
    Scene* s = d.runtime().activeScene();
    std::string actual = s ? s->name() : "(none)";
    if (actual != l.args[0]) return CommandOutcome::Fail("the scene is '" + actual + "'");
    return CommandOutcome::Ok();
  });
  AddCommand("expect-int", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 2, 2, "expect-int KEY VALUE"); !r.ok) return r;
    int32_t want = 0;
    if (!ParseInt(l.args[1], want)) return CommandOutcome::Fail("VALUE must be a 32-bit integer");
    auto all = d.runtime().prefs().All();
    auto it = all.find(l.args[0]);
    if (it == all.end()) return CommandOutcome::Fail("key '" + l.args[0] + "' is not set");
    if (!std::holds_alternative<int32_t>(it->second))
      return CommandOutcome::Fail("key '" + l.args[0] + "' holds the string \"" + std::get<std::string>(it->second) +
                                  "\"");
    int32_t got = std::get<int32_t>(it->second);
    if (got != want) return CommandOutcome::Fail("key '" + l.args[0] + "' is " + std::to_string(got));
    return CommandOutcome::Ok();
  });
  AddCommand("expect-string", [](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.empty()) return CommandOutcome::Fail("usage: expect-string KEY VALUE");
    std::string want = TextAfter(l, 1);
    auto all = d.runtime().prefs().All();
    auto it = all.find(l.args[0]);
    if (it == all.end()) return CommandOutcome::Fail("key '" + l.args[0] + "' is not set");
    if (!std::holds_alternative<std::string>(it->second))
      return CommandOutcome::Fail("key '" + l.args[0] + "' holds the integer " +
                                  std::to_string(std::get<int32_t>(it->second)));
    const std::string& got = std::get<std::string>(it->second);
    if (got != want) return CommandOutcome::Fail("key '" + l.args[0] + "' is \"" + got + "\"");
    return CommandOutcome::Ok();
  });
  AddCommand("expect-active", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 2, 2, "expect-active OBJECT-PATH true|false"); !r.ok) return r;
    if (l.args[1] != "true" && l.args[1] != "false") return CommandOutcome::Fail("expected true or false");
    GameObject* o = d.FindObject(l.args[0]);
    if (!o) return CommandOutcome::Fail("no object at '" + l.args[0] + "'");
    bool want = l.args[1] == "true";
    if (o->activeInHierarchy() != want)
      return CommandOutcome::Fail(std::string("'") + l.args[0] + "' is " +
                                  (o->activeInHierarchy() ? "active" : "inactive"));
    return CommandOutcome::Ok();
  });
  AddCommand("dump", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 0, 0, "dump"); !r.ok) return r;
    Runtime& rt = d.runtime();
    Json j;
    j["scene"] = rt.activeScene() ? rt.activeScene()->name() : "";
    j["time"] = rt.time.time;
    j["unscaledTime"] = rt.time.unscaledTime;
    j["timeScale"] = rt.time.timeScale;
    Json keys = Json::object();
    for (const auto& [key, value] : rt.prefs().All()) {
      if (std::holds_alternative<int32_t>(value))
        keys[key] = std::get<int32_t>(value);
      else
        keys[key] = std::get<std::string>(value);
    }
    j["keys"] = keys;
    for (const auto& [key, section] : d.dumpSections_) j[key] = section();
    d.out() << j.dump() << std::endl;
    return CommandOutcome::Ok();
  });
  AddCommand("dump-object", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 1, 1, "dump-object OBJECT-PATH"); !r.ok) return r;
    GameObject* o = d.FindObject(l.args[0]);
    if (!o) return CommandOutcome::Fail("no object at '" + l.args[0] + "'");
    d.out() << d.DumpObject(*o).dump() << std::endl;
    return CommandOutcome::Ok();
  });
  AddCommand("quit", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto r = NeedArgs(l, 0, 0, "quit"); !r.ok) return r;
    d.runtime().Quit();
    return CommandOutcome::Ok();
  });
}

}  // namespace cr
