#pragma once

#include "engine/audio/AudioDevice.h"

#include <string>
#include <vector>

namespace Engine {

// The device of headless runs, tests and machines with no sound card: nothing is heard, every
// start is recorded so tests can say which sounds an event played. Voices end at once.
class NullAudioDevice : public AudioDevice {
public:
    struct PlayRecord {
        std::string clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    const char* name() const override { return "null"; }
    Voice Play(const AudioClip& clip, float gain, float pitch, bool loop) override;
    void Stop(Voice) override {}
    bool IsPlaying(Voice) const override { return false; }
    void SetVoiceGain(Voice, float) override {}
    void SetVoicePitch(Voice, float) override {}
    void SetMasterGain(float gain) override { _masterGain = gain; }
    void SetPaused(bool paused) override { _paused = paused; }
    void ForgetClip(const AudioClip&) override {}

    const std::vector<PlayRecord>& plays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }
    float masterGain() const { return _masterGain; }
    bool paused() const { return _paused; }

private:
    std::vector<PlayRecord> _plays;
    Voice _next = 1;
    float _masterGain = 1.0f;
    bool _paused = false;
};

} // namespace Engine
