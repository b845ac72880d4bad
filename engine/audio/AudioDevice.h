#pragma once

#include <cstdint>

namespace Engine {

class AudioClip;

// Where sounds go: a sound card through a platform library, or nowhere (NullAudioDevice). Voices
// are numbered by the device; 0 is no voice. Gains multiply the listener's, which the device
// holds as the master gain.
class AudioDevice {
public:
    using Voice = std::uint32_t;

    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;

    // Starts the clip; 0 when it cannot (an empty clip, no free voice).
    virtual Voice Play(const AudioClip& clip, float gain, float pitch, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVoiceGain(Voice voice, float gain) = 0;
    virtual void SetVoicePitch(Voice voice, float pitch) = 0;

    virtual void SetMasterGain(float gain) = 0;
    // Holds every voice where it is; false lets them go on.
    virtual void SetPaused(bool paused) = 0;
    // The clip is going away: drop anything kept for it.
    virtual void ForgetClip(const AudioClip& clip) = 0;
};

} // namespace Engine
