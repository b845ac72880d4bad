#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {

class AudioClip;
template <typename T>
struct Fields;

// Plays clips on the audio device. Play starts `_clip` (restarting it when it already plays);
// PlayOneShot layers another clip over whatever plays, at the source's volume times the scale and
// at its pitch. Disabling or destroying the source stops all of it. Nothing plays while no
// enabled AudioListener exists, or for an empty clip.
class AudioSource : public Behaviour {
public:
    static void Reflect(Fields<AudioSource>& fields);

    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 4.0f;

    void Play();
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;

    AudioClip* clip() const;
    void SetClip(AudioClip* clip);
    float volume() const { return _volume; }
    // Clamped to 0..1; the clip playing follows.
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    // Clamped to MIN_PITCH..MAX_PITCH; the clip playing follows (one-shots keep theirs).
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const AudioClip* clip) const;

    // Settings
    Ref<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;

    // State
    AudioDevice::Voice _voice = 0;
    // Room for this many one-shots sounding at once before the list grows in a frame.
    static constexpr std::size_t ONE_SHOTS_RESERVED = 16;
    std::vector<AudioDevice::Voice> _oneShots;
};

} // namespace Engine
