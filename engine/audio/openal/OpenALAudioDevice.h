#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

// The sound card through OpenAL (OpenAL Soft on the desktop, the browser's WebAudio under
// emscripten). A fixed set of sources serves as voices; a clip's samples are uploaded once, on
// its first play, and freed when the clip goes.
class OpenALAudioDevice : public AudioDevice {
public:
    static constexpr int VOICES = 16;

    // The system's default output; null (after one warning) when there is none.
    static std::unique_ptr<OpenALAudioDevice> Open();
    ~OpenALAudioDevice() override;

    const char* name() const override { return "openal"; }
    Voice Play(const AudioClip& clip, float gain, float pitch, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVoiceGain(Voice voice, float gain) override;
    void SetVoicePitch(Voice voice, float pitch) override;
    void SetMasterGain(float gain) override;
    void SetPaused(bool paused) override;
    void ForgetClip(const AudioClip& clip) override;

private:
    struct Slot {
        unsigned source = 0;
        std::uint32_t generation = 0;
        std::uint64_t clip = 0;
    };
    OpenALAudioDevice(void* device, void* context);
    // The slot a voice names while it is still that slot's current voice.
    const Slot* Find(Voice voice) const;
    bool SlotBusy(const Slot& slot) const;

    void* _device;
    void* _context;
    std::vector<Slot> _slots;
    std::unordered_map<std::uint64_t, unsigned> _buffers;
    bool _paused = false;
};

} // namespace Engine
