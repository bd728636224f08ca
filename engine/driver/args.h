#pragma once
// Reading a script line's arguments, the same way for every command: counts give a usage line, numbers go
// through the one number parser (whole text, finite, in range), and the failure names the argument.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/driver/script.h"
#include "engine/driver/script_runner.h"

namespace cr {

// The longest wait or timeout a script may ask for, in virtual seconds (a day).
constexpr double kMaxScriptSeconds = 86400;
constexpr double kDefaultTimeout = 30;

// The command's "usage: ..." (from the runner's table) unless the line has min..max arguments.
std::optional<CommandOutcome> CheckArgCount(const ScriptRunner& runner, const ScriptLine& line, size_t min,
                                            size_t max);

// args[index] as a number in [lo, hi]; on failure `error` says "NAME must be ..., not 'TEXT'".
bool NumberArg(const ScriptLine& line, size_t index, const char* name, double lo, double hi, double& out,
               CommandOutcome& error);
bool IntArg(const ScriptLine& line, size_t index, const char* name, int64_t lo, int64_t hi, int64_t& out,
            CommandOutcome& error);
// An optional TIMEOUT at args[index] (kDefaultTimeout when absent).
bool TimeoutArg(const ScriptLine& line, size_t index, double& out, CommandOutcome& error);

// Everything after the first `skip` arguments, as one text; a single quoted argument stands for itself.
std::string TextAfter(const ScriptLine& line, size_t skip);

// An argument quoted in a message, cut to a readable length.
std::string Quote(const std::string& text);

}  // namespace cr
