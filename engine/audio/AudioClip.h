#pragma once

#include "engine/scene/NamedObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// Sound samples from a WAV file: 16-bit signed PCM, interleaved by channel. The asset database
// makes one for every ".wav" path. A clip that could not be read keeps no samples and plays as
// silence; the reason was logged once when it was loaded.
class AudioClip : public NamedObject {
public:
    static void Reflect(Fields<AudioClip>& fields);

    AudioClip();
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads PCM WAV bytes (8 or 16 bits, mono or stereo, 8 to 192 kHz) and returns true. On
    // anything else the clip is left empty, `error` says what was wrong and false is returned.
    bool LoadWav(std::string_view bytes, std::string& error);

    bool IsValid() const { return !_samples.empty(); }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Sample frames (one value per channel each).
    int samplesCount() const { return _channels > 0 ? static_cast<int>(_samples.size()) / _channels : 0; }
    float length() const { return _frequency > 0 ? static_cast<float>(samplesCount()) / _frequency : 0.0f; }
    const std::vector<std::int16_t>& samples() const { return _samples; }
    // Distinct for every clip ever made, so a device's cache never mistakes a new clip for a freed one.
    std::uint64_t serial() const { return _serial; }

private:
    std::vector<std::int16_t> _samples;
    int _channels = 0;
    int _frequency = 0;
    std::uint64_t _serial = 0;
};

} // namespace Engine
