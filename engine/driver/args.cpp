/*
 * Turns a script line's arguments into checked values and words the failure when they don't fit.
 * Each check hands its fault back as a CommandOutcome, so a handler can return it unchanged and
 * stop before it acts.
 */
#include "engine/driver/args.h"

#include <cstdio>

#include "engine/core/clip.h"
#include "engine/core/number_text.h"

namespace cr {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 86400 prints as "86400" and 1e9 as
// "1e+09".
std::string Bound(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

std::optional<CommandOutcome> CheckArgCount(const ScriptRunner& runner, const ScriptLine& line, size_t min,
                                            size_t max) {
  if (line.args.size() < min || line.args.size() > max) return runner.UsageFailure(line);
  return std::nullopt;
}

bool NumberArg(const ScriptLine& line, size_t index, const char* name, double lo, double hi, double& out,
               CommandOutcome& error) {
  // The index is tested before the argument is read, so a missing argument fails with the same
  // message, only without the "not 'TEXT'" part.
  if (index < line.args.size() && ParseNumber(line.args[index], lo, hi, out)) return true;
  const std::string got = index < line.args.size() ? ", not " + Quote(line.args[index]) : "";
  error = CommandOutcome::Fail(std::string(name) + " must be a number from " + Bound(lo) + " to " + Bound(hi) + got);
  return false;
}

bool IntArg(const ScriptLine& line, size_t index, const char* name, int64_t lo, int64_t hi, int64_t& out,
            CommandOutcome& error) {
  if (index < line.args.size() && ParseWhole(line.args[index], lo, hi, out)) return true;
  const std::string got = index < line.args.size() ? ", not " + Quote(line.args[index]) : "";
  // Whole bounds go through to_string because Bound would round them: 2147483647 would print as
  // "2.14748e+09".
  error = CommandOutcome::Fail(std::string(name) + " must be a whole number from " + std::to_string(lo) + " to " +
                               std::to_string(hi) + got);
  return false;
}

bool TimeoutArg(const ScriptLine& line, size_t index, double& out, CommandOutcome& error) {
  out = kDefaultTimeout;
  if (line.args.size() <= index) return true;
  return NumberArg(line, index, "TIMEOUT (seconds)", 0, kMaxScriptSeconds, out, error);
}

std::string TextAfter(const ScriptLine& line, size_t skip) {
  if (line.args.size() == skip + 1) return line.args[skip];
  std::string out;
  // Words are joined by one space however far apart they stood, and nothing after `skip` gives an
  // empty text.
  for (size_t i = skip; i < line.args.size(); ++i) out += (i > skip ? " " : "") + line.args[i];
  return out;
}

std::string Quote(const std::string& text) { return "'" + Clip(text) + "'"; }

}  // namespace cr
