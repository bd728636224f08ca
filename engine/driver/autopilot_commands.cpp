// The driver's hold on the autopilot: switch it, wait for its laps, and say in every dump whether it drives.
#include "engine/driver/autopilot_commands.h"

#include <cstdio>

#include "engine/ai/autopilot.h"
#include "engine/driver/args.h"
#include "engine/driver/script_runner.h"

namespace cr {

// Each handler holds its own copy of the shared pointer, so the autopilot lives at least as long
// as the runner keeps these commands.
void RegisterAutopilotCommands(ScriptRunner& driver, std::shared_ptr<Autopilot> autopilot) {
  driver.AddCommand("autopilot", "on|off", "switch the car AI that drives the player's vehicle on or off",
                    [autopilot](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.size() != 1 || (l.args[0] != "on" && l.args[0] != "off")) return d.UsageFailure(l);
    autopilot->SetOn(l.args[0] == "on");
    return CommandOutcome::Ok();
  });

  driver.AddCommand("until-autopilot-laps", "N [TIMEOUT]", "wait until the autopilot has driven N laps (timeout 300 s)",
                    [autopilot](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 2)) return *usage;
    int64_t laps = 0;
    CommandOutcome bad;
    if (!IntArg(l, 0, "N (laps)", 0, 1000000, laps, bad)) return bad;
    double timeout = 300;
    // TimeoutArg isn't used here because its default is 30 s, and this command's is 300.
    if (l.args.size() == 2 && !NumberArg(l, 1, "TIMEOUT (seconds)", 0, kMaxScriptSeconds, timeout, bad)) return bad;
    // Fails at once instead of sitting out the timeout, even for N = 0.
    if (!autopilot->on()) return CommandOutcome::Fail("the autopilot is off (autopilot on)");
    // N is compared with the autopilot's own lap count, not with laps since this command: if the
    // status already says 2, waiting for 2 is met without another lap.
    d.WaitUntil([autopilot, laps] { return autopilot->status().laps >= laps; }, timeout,
                std::to_string(laps) + " autopilot lap(s)");
    // The status is read when the explanation is asked for, so it tells how things stood then. The
    // vehicle is tested before the line because the line's message names the vehicle.
    d.OnTimeoutExplain([autopilot] {
      const Autopilot::Status s = autopilot->status();
      if (s.vehicle.empty()) return std::string("; it has no vehicle (no active object tagged \"Player\")");
      if (s.line.empty()) return "; '" + s.vehicle + "' has no racing line (no active \"Waypoints\")";
      char text[160];
      // snprintf cuts the text at 159 characters, so a very long vehicle name costs the figures at
      // the end.
      std::snprintf(text, sizeof text, "; '%s' covered %.0f of %.0f m, %.1f m from the line", s.vehicle.c_str(),
                    s.travelled, s.lineLength, s.gap);
      return std::string(text);
    });
    return CommandOutcome::Ok();
  });

  driver.AddDumpSection("autopilot", [autopilot] {
    // One status copy fills every field, so the values in a dump belong together.
    const Autopilot::Status s = autopilot->status();
    ScriptRunner::Json j;
    j["on"] = s.on;
    j["vehicle"] = s.vehicle;
    j["line"] = s.line;
    j["laps"] = s.laps;
    j["travelled"] = s.travelled;
    return j;
  });
}

}  // namespace cr
