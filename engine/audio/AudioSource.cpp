/*
 * Turns a source's settings into device voices: one main voice that Play restarts, and a list of
 * one-shot voices that PlayOneShot adds to. Both go through CanPlay before anything starts, and
 * Stop, which disabling also runs, ends both kinds. A kept voice number can outlive its sound, so
 * whether it still plays is asked of the device.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>

namespace Engine {

namespace {
// Shared by all sources, so the warning is logged once, by whichever source meets the case first.
bool g_warnedNoListener = false;
} // namespace

void AudioSource::Reflect(Fields<AudioSource>& fields) {
    fields.Name("AudioSource");
    fields.Field("_clip", &AudioSource::_clip);
    fields.Field("_volume", &AudioSource::_volume);
    fields.Field("_pitch", &AudioSource::_pitch);
    fields.Field("_loop", &AudioSource::_loop);
    fields.Field("_playOnAwake", &AudioSource::_playOnAwake);
}

void AudioSource::Awake() {
    // Reflect exposes the fields themselves rather than the setters, so the ranges are enforced
    // here as well.
    _volume = Mathf::Clamp01(_volume);
    _pitch = Mathf::Clamp(_pitch, MIN_PITCH, MAX_PITCH);
    _oneShots.reserve(ONE_SHOTS_RESERVED);
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay(const AudioClip* clip) const {
    if (!clip || !clip->IsValid() || !isActiveAndEnabled()) return false;
    if (AudioListener::ActiveCount() > 0) return true;
    if (!g_warnedNoListener) {
        g_warnedNoListener = true;
        Debug::LogWarning("AudioSource on '" + gameObject().name() +
                          "': no AudioListener is enabled, so nothing is heard");
    }
    return false;
}

void AudioSource::Play() {
    AudioDevice& device = Audio::Device();
    if (_voice) device.Stop(_voice);
    // Cleared before the check, so that a refused start leaves no old number behind; the earlier
    // sound has been stopped by then.
    _voice = 0;
    AudioClip* clip = _clip.Get();
    if (!CanPlay(clip)) return;
    _voice = device.Play(*clip, _volume, _pitch, _loop);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!CanPlay(clip)) return;
    AudioDevice& device = Audio::Device();
    // Finished voices are dropped before each addition, so the list does not grow with every
    // one-shot played.
    std::erase_if(_oneShots, [&](AudioDevice::Voice v) { return !device.IsPlaying(v); });
    // A negative scale counts as 0 and the product is capped: volume 0.5 at scale 3 gives 1.5,
    // played at 1.
    const float gain = Mathf::Clamp01(_volume * std::max(0.0f, volumeScale));
    if (AudioDevice::Voice voice = device.Play(*clip, gain, _pitch, false)) _oneShots.push_back(voice);
}

void AudioSource::Stop() {
    AudioDevice& device = Audio::Device();
    if (_voice) device.Stop(_voice);
    _voice = 0;
    for (AudioDevice::Voice v : _oneShots)
        device.Stop(v);
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    return _voice && Audio::Device().IsPlaying(_voice);
}

AudioClip* AudioSource::clip() const {
    return _clip.Get();
}

void AudioSource::SetClip(AudioClip* clip) {
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    _volume = Mathf::Clamp01(volume);
    // One-shots already sounding keep the gain they started with.
    if (_voice) Audio::Device().SetVoiceGain(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = Mathf::Clamp(pitch, MIN_PITCH, MAX_PITCH);
    if (_voice) Audio::Device().SetVoicePitch(_voice, _pitch);
}

} // namespace Engine
