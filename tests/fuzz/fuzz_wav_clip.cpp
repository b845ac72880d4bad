// Any bytes as a sound file. The clip either takes them, with one to two channels, a playable
// rate and whole sample frames no more than the bytes could hold, or refuses them with a reason
// and keeps nothing from them, even after a good clip was loaded into it first.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_wav_clip: %s\n", what);
    std::abort();
}

// A tiny valid clip: mono, 8 kHz, 16 bits, two samples.
std::string GoodWav() {
    std::string w = "RIFF";
    w += std::string("\x28\0\0\0", 4) + "WAVEfmt " +
         std::string("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 20);
    w += "data" + std::string("\x04\0\0\0\x01\x02\x03\x04", 8);
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Engine::AudioClip clip;
    std::string error;
    if (!clip.LoadWav(GoodWav(), error) || !clip.IsValid()) Fail("the reference clip does not load");
    const bool ok = clip.LoadWav(bytes, error);
    if (ok) {
        if (!error.empty()) Fail("a clip taken with an error");
        if (clip.channels() != 1 && clip.channels() != 2) Fail("a clip of neither one nor two channels");
        if (clip.frequency() < 8000 || clip.frequency() > 192000) Fail("a clip of an unplayable rate");
        if (clip.samples().empty() || clip.samples().size() % static_cast<std::size_t>(clip.channels()) != 0)
            Fail("a clip of no or partial sample frames");
        if (clip.samples().size() > size) Fail("more samples than the bytes could hold");
        if (!(clip.length() > 0)) Fail("a taken clip of no length");
    } else {
        if (error.empty()) Fail("a refusal without a reason");
        if (clip.IsValid() || clip.channels() != 0 || clip.frequency() != 0 || clip.samplesCount() != 0)
            Fail("a refused file left samples in the clip");
    }
    return 0;
}
