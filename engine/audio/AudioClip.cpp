/*
 * Turns WAV bytes into 16-bit samples and makes a clip for each ".wav" path the asset database is
 * asked for. The loader registered at the bottom reads the file and hands its bytes to LoadWav,
 * which walks the chunks, checks the format and only then fills the clip. A failed read or parse
 * leaves the clip empty but still returned. Reloading or destroying a clip first tells the audio
 * device to forget it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"

#include <cstring>

namespace Engine {

namespace {

std::uint64_t g_nextSerial = 1;

// Little-endian; the caller must have checked that four bytes exist at `at`. The top byte is
// widened before its shift because 128 << 24 does not fit a signed int.
std::uint32_t U32(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

void AudioClip::Reflect(Fields<AudioClip>& fields) {
    fields.Name("AudioClip");
}

AudioClip::AudioClip() : _serial(g_nextSerial++) {}

AudioClip::~AudioClip() {
    Audio::ForgetClip(*this);
}

bool AudioClip::LoadWav(std::string_view bytes, std::string& error) {
    // The serial survives a reload, so anything the device keeps for the old samples has to go
    // first.
    Audio::ForgetClip(*this);
    _samples.clear();
    _channels = 0;
    _frequency = 0;
    error.clear();
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        at += 8;
        // Subtracting from the size, which `at` cannot exceed here, avoids the overflow that at +
        // size could have.
        if (size > bytes.size() - at) {
            error = "chunk '" + std::string(id) + "' runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "format chunk too short";
                return false;
            }
            const int format = U16(bytes, at);
            if (format != 1) {
                error = "format " + std::to_string(format) + " is not PCM";
                return false;
            }
            channels = U16(bytes, at + 2);
            // A rate too large for int turns negative and fails the range check below.
            rate = static_cast<int>(U32(bytes, at + 4));
            bits = U16(bytes, at + 14);
            haveFormat = true;
        } else if (id == "data") {
            data = bytes.substr(at, size);
            haveData = true;
        }
        // Chunks are padded to even length: a size of 5 advances 6 bytes. A missing final pad byte
        // merely ends the loop.
        at += size + (size & 1u);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels (only mono and stereo play)";
        return false;
    }
    if (rate < 8000 || rate > 192000) {
        error = "sample rate " + std::to_string(rate) + " Hz outside 8000..192000";
        return false;
    }
    if (bits != 8 && bits != 16) {
        error = std::to_string(bits) + "-bit samples (only 8 and 16 bits play)";
        return false;
    }
    if (!haveData || data.empty()) {
        error = "no samples";
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo, at 4 per frame, give 2
    // frames.
    const std::size_t frames = data.size() / frameBytes;
    if (frames == 0) {
        error = "no samples";
        return false;
    }
    _samples.resize(frames * channels);
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        if (bits == 16) {
            _samples[i] = static_cast<std::int16_t>(U16(data, i * 2));
        } else {
            // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            const int u = static_cast<unsigned char>(data[i]);
            _samples[i] = static_cast<std::int16_t>((u - 128) * 256);
        }
    }
    _channels = channels;
    _frequency = rate;
    return true;
}

namespace {

// A sound that cannot be read is not worth refusing a scene for: it is named once in the log and
// plays as silence. A path that leaves the folder is still refused like any other.
std::unique_ptr<Object> LoadClip(std::string_view path) {
    // Outside the try, so an exception from here reaches the caller.
    AssetDatabase::CheckPath(path);
    const std::string p(path);
    auto clip = std::make_unique<AudioClip>();
    // Without a slash, rfind gives npos, which wraps to 0 and keeps the whole path.
    clip->SetName(p.substr(p.rfind('/') + 1));
    std::string error;
    try {
        clip->LoadWav(AssetDatabase::ReadFile(path), error);
    } catch (const AssetError& e) {
        error = e.what();
    }
    if (!error.empty()) Debug::LogError("sound " + p + ": " + error + "; it plays as silence");
    return clip;
}

const bool g_clipKindRegistered = (AssetDatabase::RegisterKind(".wav", &LoadClip), true);

} // namespace

} // namespace Engine
