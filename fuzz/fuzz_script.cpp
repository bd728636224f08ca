// A driver script: read, then run for a few virtual seconds against an empty runtime, so every command's
// argument reading sees the input.
#include <sstream>

#include "engine/driver/script.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cr::Script script;
  std::string error;
  if (!cr::ParseScript("fuzz.script", crfuzz::Text(data, size), script, error)) return 0;
  cr::RuntimeConfig config;
  config.echoLog = false;
  cr::Runtime rt(std::move(config));
  std::ostringstream out;
  cr::ScriptRunner runner(rt, std::move(script), out);
  for (int frame = 0; frame < 240; ++frame) {
    if (runner.BeforeFrame() != cr::ScriptRunner::Step::RunFrame || rt.quitRequested()) break;
    rt.Frame(1.0 / 60.0);
  }
  return 0;
}
