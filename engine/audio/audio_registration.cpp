/*
 * Registers AudioSource with the type registry, using macros to add its eight public data fields
 * and the Play and Stop handlers to one chained call.
 */
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_source.h"
#include "engine/reflect/type_registry.h"

namespace cr {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Register<AudioSource>("AudioSource")
      .CR_FIELD(clip)
      .CR_FIELD(volume)
      .CR_FIELD(pitch)
      .CR_FIELD(loop)
      .CR_FIELD(mute)
      .CR_FIELD(minDistance)
      .CR_FIELD(spatialBlend)
      .CR_FIELD(playOnAwake)
      .CR_HANDLER(Play)
      .CR_HANDLER(Stop);
}

}  // namespace cr
