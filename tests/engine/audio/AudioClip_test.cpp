/*
 * Builds small WAV files in memory and feeds them to AudioClip, either directly through LoadWav or
 * by path through AssetDatabase. A WavShape holds the header fields and raw sample bytes, and Wav
 * turns it into a complete file, so a test changes one field and leaves the rest valid. The tests
 * cover conversion to sixteen-bit samples, refusals that leave the clip empty, and failed loads
 * that still give a clip object.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Engine;

namespace {

// Appends the low sixteen bits with the low byte first, the order WAV files use: 22050 (0x5622)
// becomes 0x22, 0x56.
void Put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<int>(v & 0xffff));
    Put16(s, static_cast<int>(v >> 16));
}

// The defaults make a valid mono file whose four data bytes are two little-endian samples, 0x8000
// and 0x7fff, the two ends of the sixteen-bit range.
struct WavShape {
    int format = 1;
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    std::string data = std::string("\x00\x80\xff\x7f", 4);
};

std::string Wav(const WavShape& w) {
    std::string fmt;
    Put16(fmt, w.format);
    Put16(fmt, w.channels);
    Put32(fmt, static_cast<std::uint32_t>(w.rate));
    Put32(fmt, static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8));
    Put16(fmt, w.channels * w.bits / 8);
    Put16(fmt, w.bits);
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    Put32(body, static_cast<std::uint32_t>(w.data.size()));
    body += w.data;
    std::string out = "RIFF";
    // The RIFF size leaves out the tag and the size field itself, so it is the length of the body
    // alone.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

TEST(AudioClipTest, ReadsPcmSamplesAsSixteenBit) {
    AudioClip mono;
    std::string error;
    ASSERT_TRUE(mono.LoadWav(Wav({}), error)) << error;
    EXPECT_EQ(mono.channels(), 1);
    EXPECT_EQ(mono.frequency(), 22050);
    ASSERT_EQ(mono.samplesCount(), 2);
    EXPECT_EQ(mono.samples()[0], -32768);
    EXPECT_EQ(mono.samples()[1], 32767);

    WavShape eightBitStereo;
    eightBitStereo.channels = 2;
    eightBitStereo.bits = 8;
    // Eight-bit WAV samples are unsigned with silence at 128, so each byte b is expected as (b -
    // 128) * 256: 0x00 gives -32768, 0x80 gives 0 and 0xff gives 32512.
    eightBitStereo.data = std::string("\x00\x80\xff\x80", 4);
    AudioClip stereo;
    ASSERT_TRUE(stereo.LoadWav(Wav(eightBitStereo), error)) << error;
    // The count is per channel: four one-byte samples over two channels make 2, although samples()
    // is indexed past that.
    EXPECT_EQ(stereo.samplesCount(), 2);
    EXPECT_EQ(stereo.samples()[0], -32768);
    EXPECT_EQ(stereo.samples()[1], 0);
    EXPECT_EQ(stereo.samples()[2], 127 * 256);
    EXPECT_FLOAT_EQ(stereo.length(), 2.0f / 22050.0f);
}

TEST(AudioClipTest, RefusesWhatIsNotPlayablePcmAndStaysEmpty) {
    auto shaped = [](auto change) {
        WavShape w;
        change(w);
        return Wav(w);
    };
    std::string truncated = Wav({});
    // The data header still promises four bytes but only one is left.
    truncated.resize(truncated.size() - 3);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "RIFF"},
        {"text", "hello, this is not a sound file", "RIFF"},
        {"truncated data", truncated, "past the end"},
        {"compressed", shaped([](WavShape& w) { w.format = 3; }), "not PCM"},
        {"six channels", shaped([](WavShape& w) { w.channels = 6; }), "channels"},
        {"24-bit", shaped([](WavShape& w) {
             w.bits = 24;
             // Six bytes are two whole 24-bit mono samples, so only the bit depth can be the
             // reason for refusal.
             w.data = std::string(6, '\1');
         }),
         "24-bit"},
        {"absurd rate", shaped([](WavShape& w) { w.rate = 5; }), "sample rate"},
        {"no samples", shaped([](WavShape& w) { w.data.clear(); }), "no samples"},
    };
    for (const auto& c : cases) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(clip.LoadWav(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(clip.IsValid()) << c.name;
        EXPECT_EQ(clip.samplesCount(), 0) << c.name;
    }
}

TEST(AudioClipTest, AMissingOrCorruptSoundFileIsOneErrorAndASilentClip) {
    Harness h;
    AssetDatabase::AddVirtualFile("sounds/broken.wav", "RIFF....WAVEjunk");
    int errors = 0;
    for (const char* path : {"sounds/broken.wav", "sounds/nowhere.wav"}) {
        auto* clip = AssetDatabase::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->IsValid());
        EXPECT_EQ(AssetDatabase::Load<AudioClip>(path), clip) << "loaded once";
        // The count is taken after both loads of the path, so the repeated load must return the
        // same clip without logging again.
        EXPECT_EQ(h.log().Count(LogLevel::Error), ++errors) << h.log().Dump();
        EXPECT_TRUE(h.log().Contains(path)) << h.log().Dump();
    }
    EXPECT_THROW(AssetDatabase::Load<AudioClip>("../outside.wav"), AssetError);
    AssetDatabase::ClearVirtualFiles();
}

} // namespace
