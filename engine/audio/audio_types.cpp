/*
 * Registers AudioSource with the type registry, pairing each name string with a member pointer.
 * Renaming a member does not change its string, so the registered name stays the same until it is
 * edited here.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/reflect/type_registry.h"

namespace cr {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Handler("Play", &AudioSource::Play)
      .Handler("Stop", &AudioSource::Stop);
}

}  // namespace cr
