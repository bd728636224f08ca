/*
 * Makes the state of the AudioSources audible through OpenAL. Each Sync walks the sources and
 * starts, pauses, seeks or frees their voices to match, with the AudioSource's own clock as the
 * reference. Decoded files are shared through a cache keyed by file, while voices are keyed by the
 * AudioSource's address, so Forget must run before a source goes away. SetListener only stores the
 * pose, which the next Sync applies. Two factories build the backend, one on a sound device and
 * one on a loopback device that renders into memory.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_source.h"
#include "engine/audio/wav_decoder.h"
#include "engine/scene/transform.h"

namespace cr {

namespace {

// The device runs on its own clock; drift below this is jitter, above it the AudioSource moved (a seek, or
// a frame hitch) and the voice is put back where the source says.
constexpr float kDriftSeconds = 0.15f;

// Our world is left-handed (+z forward, +x right); OpenAL's is right-handed. Mirroring z keeps right on the
// right.
void ToAl(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Failed files keep their entry too, so a bad file is decoded and logged once instead of every
// frame.
struct Buffer {
  ALuint id = 0;  // 0: the file could not be played (already logged)
  float seconds = 0;
};

// One OpenAL source and what it was last given; a source of 0 means none is allocated. For the
// clip voice, playId and buffer are compared with the AudioSource to notice a new play or a
// swapped clip.
struct Voice {
  ALuint source = 0;
  uint64_t playId = 0;  // the AudioSource play this voice is sounding
  ALuint buffer = 0;
  float length = 0;  // of the buffer, seconds
  bool started = false;
  bool failed = false;  // a one-shot that could not get a voice; not retried
};

struct SourceVoices {
  Voice clip;
  std::map<uint64_t, Voice> oneShots;  // by one-shot id
};

}  // namespace

struct OpenAlBackend::Impl {
  Logger& log;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set on a loopback device
  std::vector<ALCint> attributes;                  // for the context; empty for the device's defaults
  std::string name;
  std::unordered_map<std::string, Buffer> buffers;  // by file
  std::unordered_map<const AudioSource*, SourceVoices> voices;
  AudioListenerPose listener;
  bool warnedOutOfVoices = false;

  explicit Impl(Logger& logger) : log(logger) {}

  // Frees from the inside out: sources before buffers, because OpenAL refuses to delete a buffer
  // that is still attached to a source, then the context, then its device. Without a context there
  // can only be a device to close.
  ~Impl() {
    if (!context) {
      if (device) alcCloseDevice(device);
      return;
    }
    MakeCurrent();
    for (auto& [source, set] : voices) {
      Delete(set.clip);
      for (auto& [id, shot] : set.oneShots) Delete(shot);
    }
    for (auto& [file, buffer] : buffers)
      if (buffer.id) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  // Several backends may be alive (tests); each call works on its own context.
  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // Expects an opened device. When it fails, the factory drops the Impl, and the destructor closes
  // whatever was opened.
  bool Start(const char* kind) {
    context = alcCreateContext(device, attributes.empty() ? nullptr : attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
      log.Warning(std::string("audio: OpenAL could not start on the ") + kind + "; sound stays off");
      return false;
    }
    // Full gain up to the reference distance, then reference / distance: with minDistance 2, a
    // sound 8 units away plays at 2/8 = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);  // sources carry no velocity; no pitch bends from movement
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    const std::string label = deviceName && *deviceName ? deviceName : kind;
    name = label == "OpenAL Soft" ? label : "OpenAL Soft on '" + label + "'";
    return true;
  }

  const Buffer& BufferFor(const AudioClip& clip) {
    auto it = buffers.find(clip.file);
    if (it != buffers.end()) return it->second;
    // The entry is made before decoding, so each failure below leaves id 0 behind and the file is
    // not tried again. The returned reference survives later insertions, as an unordered_map does
    // not move its elements.
    Buffer& buffer = buffers[clip.file];
    WavSamples wav;
    std::string error;
    if (clip.file.empty()) {
      log.Error("audio: cannot play '" + clip.path + "': the clip has no file");
    } else if (!DecodeWav(clip.file, wav, error)) {
      log.Error("audio: cannot play '" + clip.path + "': " + error);
    } else if (wav.frames() == 0) {
      log.Error("audio: cannot play '" + clip.path + "': it holds no samples");
    } else {
      // OpenAL keeps an error until it is read. Reading it here drops an older one, so the check
      // below sees only what these calls raised.
      alGetError();
      alGenBuffers(1, &buffer.id);
      alBufferData(buffer.id, wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wav.samples.data(),
                   static_cast<ALsizei>(wav.samples.size() * sizeof(int16_t)), wav.frequency);
      if (alGetError() != AL_NO_ERROR) {
        if (buffer.id) alDeleteBuffers(1, &buffer.id);
        buffer.id = 0;
        log.Error("audio: OpenAL refused the samples of '" + clip.path + "'");
      } else {
        buffer.seconds = static_cast<float>(wav.frames()) / static_cast<float>(wav.frequency);
      }
    }
    return buffer;
  }

  // Allocates on first need. After a failure a clip voice tries again at the next Sync, while a
  // one-shot gives up; the warning is logged only once per backend.
  bool EnsureSource(Voice& voice) {
    if (voice.source) return true;
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR || !voice.source) {
      voice.source = 0;
      if (!warnedOutOfVoices) log.Warning("audio: OpenAL has no voice left; some sounds stay silent");
      warnedOutOfVoices = true;
      return false;
    }
    return true;
  }

  void Delete(Voice& voice) {
    if (!voice.source) return;
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    voice = Voice{};
  }

  static ALint State(const Voice& voice) {
    ALint state = AL_INITIAL;
    if (voice.source) alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state;
  }

  // Gain, pitch, loop and where the sound comes from.
  void Place(ALuint source, const AudioSource& from, float gain, float pitch, bool loop) const {
    // Mute only zeroes the gain, so the voice keeps running and is still in step when unmuted.
    alSourcef(source, AL_GAIN, from.mute ? 0.f : std::max(0.f, gain));
    // OpenAL plays forward only; the AudioSource's clock handles the rest.
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.01f, 100.f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.f, from.minDistance));
    const float blend = std::clamp(from.spatialBlend, 0.f, 1.f);
    ALfloat at[3] = {0, 0, 0};
    if (blend <= 0) {
      // Plain stereo: on the listener, so neither panned nor attenuated.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    } else {
      // Part-way blends pull the sound toward the listener: less panning, less fall-off.
      const Vector3 world = from.transform().position();
      // With the listener at x = 0, the object at x = 10 and a blend of 0.3, the sound is placed
      // at x = 3.
      ToAl(listener.position + (world - listener.position) * blend, at);
      alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    }
    alSourcefv(source, AL_POSITION, at);
  }

  // In a 2 s buffer a request for 2.5 s lands at 1.999 s. The inner max keeps the upper bound from
  // going below 0 for buffers shorter than the margin.
  static void Seek(ALuint source, float seconds, float length) {
    // A 1 ms margin: an offset at or past the end is an error in OpenAL.
    alSourcef(source, AL_SEC_OFFSET, std::clamp(seconds, 0.f, std::max(0.f, length - 0.001f)));
  }

  // Place comes before the pause check, so volume and position changes reach a paused voice too. A
  // play begun during a pause stays unstarted here and starts at the first unpaused Sync.
  void SyncClipVoice(AudioSource& from, Voice& voice, bool paused) {
    if (!from.clipPlaying() || !from.clip) {
      if (voice.source && State(voice) != AL_STOPPED && State(voice) != AL_INITIAL) alSourceStop(voice.source);
      // The OpenAL source is kept for reuse; clearing this flag makes the next play attach its
      // buffer and seek afresh.
      voice.started = false;
      return;
    }
    const Buffer& buffer = BufferFor(*from.clip);
    if (!buffer.id || !EnsureSource(voice)) return;
    Place(voice.source, from, from.volume, from.pitch, from.loop);
    const ALint state = State(voice);
    if (paused) {
      if (state == AL_PLAYING) alSourcePause(voice.source);
      return;
    }
    if (!voice.started || voice.playId != from.playId() || voice.buffer != buffer.id) {
      // The stop has to come first: OpenAL rejects a new buffer on a source that is playing or
      // paused.
      alSourceStop(voice.source);
      alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer.id));
      Seek(voice.source, from.time(), buffer.seconds);
      alSourcePlay(voice.source);
      voice.playId = from.playId();
      voice.buffer = buffer.id;
      voice.length = buffer.seconds;
      voice.started = true;
      return;
    }
    if (state == AL_PAUSED) alSourcePlay(voice.source);
    FollowClock(from, voice, state, buffer.seconds);
  }

  // The AudioSource's time is the truth; put the voice back when the two have drifted apart.
  static void FollowClock(const AudioSource& from, const Voice& voice, ALint state, float length) {
    if (state == AL_STOPPED) {
      // The device finished first; only a source that still has a way to go (it was moved back) restarts.
      if (from.time() < length - kDriftSeconds) {
        Seek(voice.source, from.time(), length);
        alSourcePlay(voice.source);
      }
      return;
    }
    ALfloat heard = 0;
    alGetSourcef(voice.source, AL_SEC_OFFSET, &heard);
    float drift = from.time() - heard;
    // Near the loop point the two clocks can sit on opposite sides of the wrap, so the shorter way
    // round counts. In a 10 s loop, 0.1 against 9.98 gives -9.88, which becomes 0.12 and needs no
    // seek.
    if (from.loop && length > 0) {
      drift = std::fmod(drift, length);
      if (drift > length / 2) drift -= length;
      if (drift < -length / 2) drift += length;
    }
    if (std::fabs(drift) > kDriftSeconds) Seek(voice.source, from.time(), length);
  }

  // Matches voices to one-shots by id. A one-shot is positioned once, when it starts, and is not
  // corrected for drift afterwards; its voice is deleted as soon as the AudioSource no longer
  // lists it.
  void SyncOneShots(AudioSource& from, SourceVoices& set, bool paused) {
    std::unordered_set<uint64_t> live;
    for (const AudioSource::OneShot& shot : from.oneShots()) {
      // Recorded before the failed check, so that a failed entry lasts as long as its one-shot. If
      // it were erased below, the next frame would create it anew and retry.
      live.insert(shot.id);
      Voice& voice = set.oneShots[shot.id];
      if (voice.failed) continue;
      if (!voice.source) {
        const Buffer* buffer = shot.clip ? &BufferFor(*shot.clip) : nullptr;
        if (!buffer || !buffer->id || !EnsureSource(voice)) {
          voice.failed = true;
          continue;
        }
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer->id));
        voice.buffer = buffer->id;
        voice.length = buffer->seconds;
      }
      // The absolute pitch matches AudioSource::Advance, which also moves one-shots forward only.
      Place(voice.source, from, from.volume * shot.volumeScale, std::fabs(from.pitch), false);
      const ALint state = State(voice);
      if (paused) {
        if (state == AL_PLAYING) alSourcePause(voice.source);
      } else if (!voice.started) {
        Seek(voice.source, shot.position, voice.length);
        alSourcePlay(voice.source);
        voice.started = true;
      } else if (state == AL_PAUSED) {
        alSourcePlay(voice.source);
      }
    }
    for (auto it = set.oneShots.begin(); it != set.oneShots.end();) {
      if (live.count(it->first)) {
        ++it;
      } else {
        Delete(it->second);
        it = set.oneShots.erase(it);
      }
    }
  }

  void ApplyListener() const {
    ALfloat at[3];
    ToAl(listener.position, at);
    alListenerfv(AL_POSITION, at);
    // A degenerate pose (no direction, or up along forward) keeps the default orientation.
    Vector3 forward = listener.forward, up = listener.up;
    // The cross product shrinks to zero when up is parallel to forward, which leaves no sideways
    // direction to tell left from right.
    if (glm::length(forward) < 1e-6f || glm::length(glm::cross(forward, up)) < 1e-6f) {
      forward = Vec3::forward;
      up = Vec3::up;
    }
    // OpenAL takes both vectors in one array: forward in the first three floats, up in the last
    // three.
    ALfloat orientation[6];
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  // Null for a source that was not synced yet or whose clip never got an OpenAL source.
  const Voice* ClipVoice(const AudioSource& source) const {
    auto it = voices.find(&source);
    return it == voices.end() || !it->second.clip.source ? nullptr : &it->second.clip;
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
OpenAlBackend::~OpenAlBackend() = default;

const char* OpenAlBackend::Name() const { return impl_->name.c_str(); }

void OpenAlBackend::Sync(const std::vector<AudioSource*>& sources, bool paused) {
  impl_->MakeCurrent();
  impl_->ApplyListener();
  for (AudioSource* source : sources) {
    // Leaves the voices of a known source alone and adds an empty set for a new one. A source that
    // was forgotten counts as new again.
    auto [it, firstSight] = impl_->voices.try_emplace(source);
    // Decode a source's clip when it first appears (as its scene starts), not when it first plays: the
    // race music takes a frame or two to read.
    if (firstSight && source->clip) impl_->BufferFor(*source->clip);
    SourceVoices& set = it->second;
    impl_->SyncClipVoice(*source, set.clip, paused);
    impl_->SyncOneShots(*source, set, paused);
  }
}

// Cached buffers stay, so a source that comes back does not decode its file again. Unknown sources
// are ignored.
void OpenAlBackend::Forget(AudioSource& source) {
  auto it = impl_->voices.find(&source);
  if (it == impl_->voices.end()) return;
  impl_->MakeCurrent();
  impl_->Delete(it->second.clip);
  for (auto& [id, shot] : it->second.oneShots) impl_->Delete(shot);
  impl_->voices.erase(it);
}

void OpenAlBackend::SetListener(const AudioListenerPose& listener) { impl_->listener = listener; }

OpenAlBackend::VoiceState OpenAlBackend::ClipVoiceState(const AudioSource& source) const {
  const Voice* voice = impl_->ClipVoice(source);
  if (!voice) return VoiceState::None;
  impl_->MakeCurrent();
  switch (Impl::State(*voice)) {
    case AL_PLAYING:
      return VoiceState::Playing;
    case AL_PAUSED:
      return VoiceState::Paused;
    case AL_STOPPED:
      return VoiceState::Stopped;
    default:
      return VoiceState::Initial;
  }
}

// The device's position, which may differ from AudioSource::time() by the tolerated drift.
float OpenAlBackend::ClipVoiceSeconds(const AudioSource& source) const {
  const Voice* voice = impl_->ClipVoice(source);
  if (!voice) return 0;
  impl_->MakeCurrent();
  ALfloat seconds = 0;
  alGetSourcef(voice->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

// Counts allocated OpenAL sources, audible or not: a stopped clip voice keeps its source and still
// counts.
int OpenAlBackend::VoiceCount() const {
  int count = 0;
  for (const auto& [source, set] : impl_->voices) {
    count += set.clip.source ? 1 : 0;
    for (const auto& [id, shot] : set.oneShots) count += shot.source ? 1 : 0;
  }
  return count;
}

bool OpenAlBackend::isLoopback() const { return impl_->renderSamples != nullptr; }

// The loopback context is stereo, so the buffer needs two floats per frame: 512 frames fill 1024
// floats.
bool OpenAlBackend::Render(float* interleaved, int frames) {
  if (!impl_->renderSamples || frames < 0) return false;
  impl_->MakeCurrent();
  impl_->renderSamples(impl_->device, interleaved, frames);
  return true;
}

// Null, after a warning, when no device or context can be had; AudioSystem::SetBackend turns null
// into the silent backend.
std::unique_ptr<OpenAlBackend> TryCreateOpenAlBackend(Logger& log) {
  auto impl = std::make_unique<OpenAlBackend::Impl>(log);
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    log.Warning("audio: no sound device could be opened; playing silently");
    return nullptr;
  }
  if (!impl->Start("sound device")) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> TryCreateOpenAlLoopback(Logger& log, int frequency) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    log.Warning("audio: this OpenAL has no loopback device");
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  auto impl = std::make_unique<OpenAlBackend::Impl>(log);
  impl->device = open ? open(nullptr) : nullptr;
  // The pointers are tested before supported is called, since the lookups above can return null.
  if (!impl->device || !supported || !render || !supported(impl->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    log.Warning("audio: OpenAL cannot open a loopback device for stereo float at " + std::to_string(frequency) + " Hz");
    return nullptr;
  }
  // Key and value pairs, ended by a 0. Start passes them on, so they must be set before it runs.
  impl->attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      frequency,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      0};
  if (!impl->Start("loopback device")) return nullptr;
  impl->renderSamples = render;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

}  // namespace cr
