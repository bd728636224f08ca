#pragma once
// Every sound the game uses, by file name (without ".wav"), with the function that makes it.
#include <string_view>
#include <vector>

#include "tools/sound/dsp.h"

namespace snd {

struct SoundRecipe {
  std::string_view name;
  std::string_view description;
  Buffer (*make)();
};

const std::vector<SoundRecipe>& AllSounds();

// The makers, grouped by file.
Buffer MakeCountdownBeep();
Buffer MakeStartSignal();
Buffer MakeUiClick();
Buffer MakeEngineLoop();
Buffer MakeEngineStart();
Buffer MakeGearUp();
Buffer MakeGearDown();
Buffer MakeSkidLoop();
Buffer MakeCrash1();
Buffer MakeCrash2();
Buffer MakeCrash3();
Buffer MakeRaceMusic();

}  // namespace snd
