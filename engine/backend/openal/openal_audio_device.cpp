/*
 * Plays the engine's audio sources through OpenAL. Each AudioSource that has played gets one
 * OpenAL source, kept until Release, and each clip is uploaded once into a buffer that sources
 * share. Play joins the two and pushes the current settings, and UpdateSource pushes them again
 * for sources that already have a voice. EndFrame now and then frees buffers that nothing uses any
 * more. The factory at the end prepares OpenAL's environment variables, opens the device and makes
 * the context current, which the device class needs from its constructor on.
 */
#include "engine/backend/openal/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"

namespace eng {

namespace {

// The game's world is left-handed (z forward), OpenAL's right-handed (-z forward).
void ToAl(const Vec3& v, ALfloat out[3]) {
  // Mirroring z serves positions and directions alike: the forward vector (0, 0, 1) becomes (0, 0,
  // -1), OpenAL's default facing.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

class OpenAlAudioDevice final : public AudioDevice {
 public:
  OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    // In this model a sound keeps full gain up to its reference distance and then falls off. With
    // the default rolloff, a reference distance of 2 heard from 8 away gives 2 / 8 = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }

  // Order matters: OpenAL will not delete a buffer that is still attached to a source, so the
  // sources go first. The context must stay current for these calls, then be released before it is
  // destroyed, and the device closes last.
  ~OpenAlAudioDevice() override {
    for (auto& [s, v] : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    for (auto& [c, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }

  void Play(AudioSource& s) override {
    const std::shared_ptr<const AudioClip>& clip = s.playingClip();
    if (!clip) return;
    Voice* v = VoiceFor(s);
    const ALuint buffer = v ? BufferFor(clip) : 0;
    if (!v || !buffer) return;
    // OpenAL rejects a buffer change on a playing source, so it is stopped first. This also makes
    // a repeated Play start the sound from the beginning.
    alSourceStop(v->source);
    if (v->clip != clip.get()) {
      alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
      v->clip = clip.get();
    }
    Apply(s, *v);
    alSourcePlay(v->source);
    Check("playing a sound");
  }

  void Stop(AudioSource& s) override {
    if (auto it = voices_.find(&s); it != voices_.end()) alSourceStop(it->second.source);
  }

  // A source that has never played has no voice and is skipped; Play applies its settings when it
  // starts.
  void UpdateSource(AudioSource& s) override {
    if (auto it = voices_.find(&s); it != voices_.end()) Apply(s, it->second);
  }

  void Release(AudioSource& s) override {
    auto it = voices_.find(&s);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
  }

  void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void SetListenerPose(const Vec3& position, const Quat& rotation) override {
    // OpenAL takes the orientation as six floats, forward first and then up.
    ALfloat p[3], orient[6];
    ToAl(position, p);
    ToAl(rotation * Vec3(0, 0, 1), orient);
    ToAl(rotation * Vec3(0, 1, 0), orient + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orient);
  }

  void EndFrame() override {
    // Buffers of clips nobody else holds any more (assets cleared) and no source uses.
    if (++frames_ % 300 != 0) return;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      // A stopped voice still counts as a user, since its buffer stays attached until the voice is
      // released or plays another clip.
      const bool used = std::any_of(voices_.begin(), voices_.end(),
                                    [&](const auto& kv) { return kv.second.clip == it->first; });
      // A use count of 1 means that only this cache still holds the clip. Dropping the entry then
      // frees the clip too.
      if (!used && it->second.clip.use_count() == 1) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Voice {
    ALuint source = 0;
    const AudioClip* clip = nullptr;  // attached buffer's clip
  };
  struct Buffer {
    ALuint buffer = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
  };

  Voice* VoiceFor(AudioSource& s) {
    if (auto it = voices_.find(&s); it != voices_.end()) return &it->second;
    // Clears any older error, so the check below speaks only for alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      // OpenAL Soft allows 256 by default; the game uses a few dozen.
      WarnOnce("out of OpenAL sources; a sound stays silent");
      return nullptr;
    }
    // The returned pointer stays valid while other voices are added, because unordered_map does
    // not move its elements; only erasing this entry in Release ends it.
    return &voices_.emplace(&s, Voice{source, nullptr}).first->second;
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->samples();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      // Deleting buffer 0 is a legal no-op, so this also covers a failed alGenBuffers. The refused
      // clip is not cached, so the next Play tries the upload again.
      alDeleteBuffers(1, &buffer);
      WarnOnce("OpenAL refused the sound clip \"" + clip->name() + "\"");
      return 0;
    }
    buffers_.emplace(clip.get(), Buffer{buffer, clip});
    return buffer;
  }

  void Apply(const AudioSource& s, const Voice& v) {
    alSourcef(v.source, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
    alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALfloat p[3] = {0, 0, 0};
    if (s.spatial) ToAl(s.worldPosition(), p);
    // A flat sound sits on the listener.
    alSourcei(v.source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(v.source, AL_POSITION, p);
    // The floor keeps the reference distance above zero even when minDistance is 0 or negative.
    alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(s.minDistance, 0.01f));
  }

  void Check(const char* what) {
    if (ALenum e = alGetError(); e != AL_NO_ERROR)
      WarnOnce(std::string("OpenAL error while ") + what + ": " + alGetString(e));
  }

  // One flag covers every kind of warning, so after the first one later problems of any sort stay
  // out of the log.
  void WarnOnce(const std::string& line) {
    if (warned_) return;
    warned_ = true;
    Log::Warning("audio: " + line + " (further OpenAL warnings are not shown)");
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<const AudioSource*, Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  long frames_ = 0;
  bool warned_ = false;
};

}  // namespace

// Card entries begin with their index after optional spaces, whereas the "no soundcards" line
// begins with dashes. If the list is missing or has no such entry, a device node whose name starts
// with "pcm" also counts. The error_code overloads make a missing directory end the loop instead
// of throwing.
bool HasAlsaCard() {
  std::ifstream cards("/proc/asound/cards");
  for (std::string line; std::getline(cards, line);) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) return true;
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

// Returns only settings the given lookup does not find, so the user's own values win; a variable
// set to an empty string counts as found. Without a card, the driver list limits OpenAL Soft to
// sound servers, which keeps it from trying ALSA.
std::vector<std::pair<std::string, std::string>> QuietOpenAlSettings(
    bool hasSoundCard, const std::function<const char*(const char*)>& getenv) {
  std::vector<std::pair<std::string, std::string>> set;
  if (!getenv("ALSOFT_LOGLEVEL")) set.emplace_back("ALSOFT_LOGLEVEL", "0");
  if (!hasSoundCard && !getenv("ALSOFT_DRIVERS")) set.emplace_back("ALSOFT_DRIVERS", "pulse,jack");
  return set;
}

std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice(std::string* error) {
  // OpenAL Soft reads these on its first call, so they must be in place before the device opens.
  const bool hasCard = HasAlsaCard();
  for (const auto& [name, value] : QuietOpenAlSettings(hasCard, [](const char* n) { return std::getenv(n); }))
    setenv(name.c_str(), value.c_str(), 0);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error)
      *error = std::string("no sound output: OpenAL could not open a device") +
               (hasCard ? "" : " (no sound card found)");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The error is read while the device is still open, since it is stored there and the cleanup
    // below closes it.
    const ALCenum e = alcGetError(device);
    if (error)
      *error = std::string("no sound output: OpenAL could not start (") + alcGetString(device, e) + ")";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlAudioDevice>(device, context);
}

}  // namespace eng
