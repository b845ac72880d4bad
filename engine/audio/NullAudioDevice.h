#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The device of headless runs, tests and machines with no sound card: nothing is heard, every
// start is recorded so tests can say which sounds an event played. Voices end at once.
//
// Recording a play allocates nothing: each clip's name is copied once into a block of
// NAME_BYTES made with the device (names past it are kept in one string each), and the record
// list has room for MAX_PLAYS. A run that never clears it (a soak, a long autoplay) keeps the
// last MAX_PLAYS / 2 to MAX_PLAYS plays, so it neither grows without end nor allocates mid-frame.
class NullAudioDevice : public AudioDevice {
public:
    static constexpr std::size_t MAX_PLAYS = 4096;
    static constexpr std::size_t NAME_BYTES = 4096;
    static constexpr std::size_t MAX_NAMES = 128;

    struct PlayRecord {
        // Valid as long as the device.
        std::string_view clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    NullAudioDevice();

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
    std::string_view InternName(const std::string& name);

    std::vector<PlayRecord> _plays;
    // One copy of each name ever heard, which the records view: in _nameBytes while they last,
    // then in _overflowNames, whose strings are held by pointer so the views stay valid.
    std::vector<std::string_view> _names;
    std::unique_ptr<char[]> _nameBytes;
    std::size_t _nameBytesUsed = 0;
    std::vector<std::unique_ptr<const std::string>> _overflowNames;
    Voice _next = 1;
    float _masterGain = 1.0f;
    bool _paused = false;
};

} // namespace Engine
