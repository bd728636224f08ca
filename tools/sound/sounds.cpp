/*
 * Pairs each sound's file name and description with the function that renders it, in one fixed
 * table. Reading the table renders nothing: a sound is made when a caller invokes its entry's make
 * pointer.
 */
#include "tools/sound/sounds.h"

namespace snd {

const std::vector<SoundRecipe>& AllSounds() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // between calls.
  static const std::vector<SoundRecipe> kSounds = {
      {"countdown_beep", "short mid beep for each countdown step", MakeCountdownBeep},
      {"start_signal", "longer, higher tone when the lights go green", MakeStartSignal},
      {"race_music", "43.5 s stereo loop at 132 BPM: beat, bass, pads, arpeggio and a lead over Am-F-C-G",
       MakeRaceMusic},
      {"engine_loop", "2 s seamless engine hum at idle (55 Hz firing); pitched 0.5-3x for engine speed",
       MakeEngineLoop},
      {"engine_start", "starter cranking, the engine catching, a rev flare and settling to idle", MakeEngineStart},
      {"skid_loop", "2 s seamless tyre squeal", MakeSkidLoop},
      {"crash1", "heavy metal impact with a bounce and rattling debris", MakeCrash1},
      {"crash2", "crunch with breaking glass", MakeCrash2},
      {"crash3", "lighter bang followed by a scrape", MakeCrash3},
      {"gear_up", "gearbox clack and a blow-off hiss", MakeGearUp},
      {"gear_down", "gearbox clunk and a throttle blip", MakeGearDown},
      {"ui_click", "soft tick for buttons", MakeUiClick},
  };
  return kSounds;
}

}  // namespace snd
