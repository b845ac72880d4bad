/*
 * Drives OpenALAudioDevice through OpenAL Soft's null output with a one-second clip built in
 * memory. Play hands out a voice id, which the tests then pass to IsPlaying and Stop; an id of 0
 * means that no voice was free.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/OpenALAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Engine;

namespace {

// OpenAL Soft's silent output: the real device path with no sound card.
class OpenALAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Open so that OpenAL Soft sees it when it picks its backend; the final 1
        // replaces any value already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        device = OpenALAudioDevice::Open();
        ASSERT_NE(device, nullptr);
        // The 40 bytes end right after the data tag; the loop below appends the chunk's size, low
        // byte first.
        std::string wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data",
                        40);
        const int frames = 22050;
        const std::uint32_t bytes = frames * 2;
        for (int i = 0; i < 4; ++i)
            wav += static_cast<char>((bytes >> (8 * i)) & 0xff);
        wav += std::string(bytes, '\x10');
        std::string error;
        ASSERT_TRUE(clip.LoadWav(wav, error)) << error;
    }
    // Members are destroyed in reverse order, clip before device, so the device is closed here
    // while the clip still exists.
    void TearDown() override { device.reset(); }

    std::unique_ptr<OpenALAudioDevice> device;
    AudioClip clip;
};

TEST_F(OpenALAudioDeviceTest, VoicesPlayStopAndRunOut) {
    const auto voice = device->Play(clip, 1.0f, 1.0f, false);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));

    std::vector<AudioDevice::Voice> voices;
    // Looping keeps these voices from running out, so the pool stays full for the extra Play
    // below.
    for (int i = 0; i < OpenALAudioDevice::VOICES; ++i)
        voices.push_back(device->Play(clip, 1.0f, 1.0f, true));
    for (auto v : voices)
        EXPECT_NE(v, 0u);
    EXPECT_EQ(device->Play(clip, 1.0f, 1.0f, false), 0u) << "every voice busy";
    EXPECT_FALSE(device->IsPlaying(voice)) << "an old voice id names no new sound";
    // Forgetting the clip stops every voice that plays it, looping ones included.
    device->ForgetClip(clip);
    for (auto v : voices)
        EXPECT_FALSE(device->IsPlaying(v));
}

TEST_F(OpenALAudioDeviceTest, PauseHoldsVoicesAndResumeLetsThemGo) {
    const auto voice = device->Play(clip, 1.0f, 1.0f, true);
    device->SetPaused(true);
    // A sound started during a pause still gets a voice and counts as playing while held.
    const auto held = device->Play(clip, 1.0f, 1.0f, true);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_TRUE(device->IsPlaying(held));
    device->SetPaused(false);
    EXPECT_TRUE(device->IsPlaying(held));
}

} // namespace
