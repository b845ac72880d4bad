/*
 * Plays clips through an AudioSource in a small scene and reads back what reached the
 * NullAudioDevice. The fixture registers two in-memory sounds, loads a scene with a listener and a
 * speaker, and keeps the speaker's source for the tests. They check gain and pitch, the bounded
 * record of plays, the cases where nothing is played, and the listener state given to a replaced
 * device.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A 8-bit mono WAV of four samples.
std::string TinyWav() {
    // The explicit length is needed because the header contains zero bytes, at the first of which
    // a plain C string would end: 44 bytes of header and 4 of samples.
    return std::string(
        "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x22\x56\0\0\x01\0\x08\0data\x04\0\0\0"
        "\x10\x80\xf0\x80",
        48);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sounds are registered before the scene loads, since its AudioSource refers to
        // tick.wav.
        AssetDatabase::AddVirtualFile("sounds/tick.wav", TinyWav());
        AssetDatabase::AddVirtualFile("sounds/pop.wav", TinyWav());
        h.LoadSceneText(R"({"objects": [
            {"id": "ears", "name": "Ears", "components": [{"type": "AudioListener"}]},
            {"id": "speaker", "name": "Speaker", "components": [
                {"type": "AudioSource", "_clip": {"asset": "sounds/tick.wav"}, "_volume": 0.5, "_pitch": 9}]}]})");
        source = GameObject::Find("Speaker")->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(Audio::Null(), nullptr);
    }
    void TearDown() override { AssetDatabase::ClearVirtualFiles(); }
    const std::vector<NullAudioDevice::PlayRecord>& plays() { return Audio::Null()->plays(); }

    Harness h;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayAndOneShotReachTheDeviceWithVolumeAndPitch) {
    EXPECT_FLOAT_EQ(source->pitch(), AudioSource::MAX_PITCH) << "pitch clamped";
    source->SetPitch(1.5f);
    source->Play();
    source->PlayOneShot(AssetDatabase::Load<AudioClip>("sounds/pop.wav"), 0.5f);
    // A null clip is accepted and leaves no record, hence the two plays expected below.
    source->PlayOneShot(nullptr);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[0].clip, "tick.wav");
    EXPECT_FLOAT_EQ(plays()[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(plays()[0].pitch, 1.5f);
    EXPECT_EQ(plays()[1].clip, "pop.wav");
    // The one-shot's scale multiplies the source volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(plays()[1].gain, 0.25f);
}

// Headless races play sounds every few frames: the record of them must neither allocate in a frame
// nor grow for ever. Past its room the oldest half goes, the latest play stays last.
TEST_F(AudioSourceTest, TheNullDeviceRecordsPlaysWithoutAllocatingAndKeepsTheLatest) {
    // Both clips are loaded before the counting scope opens, so that loading them is not counted
    // as an allocation of playing.
    const AudioClip* pop = AssetDatabase::Load<AudioClip>("sounds/pop.wav");
    const AudioClip* tick = AssetDatabase::Load<AudioClip>("sounds/tick.wav");
    const std::size_t total = NullAudioDevice::MAX_PLAYS + 7;
    AllocationCounter::Scope scope;
    for (std::size_t i = 0; i < total; ++i)
        source->PlayOneShot(i + 1 == total ? tick : pop);
    EXPECT_EQ(scope.Allocations(), 0u);
    // The first play past the limit drops the older half, and the seven extra plays follow what
    // was kept. With room for 100, 107 plays would leave 50 + 7 = 57.
    EXPECT_EQ(plays().size(), NullAudioDevice::MAX_PLAYS / 2 + 7);
    EXPECT_EQ(plays().back().clip, "tick.wav");
    EXPECT_EQ(plays().front().clip, "pop.wav");
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAListenerOrFromADisabledSource) {
    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(plays().empty());
    source->SetEnabled(true);
    GameObject::Find("Ears")->SetActive(false);
    source->Play();
    source->Play();
    EXPECT_TRUE(plays().empty());
    // Two plays without a listener give one warning between them, and the earlier play from the
    // disabled source gives none.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseCarryOverToANewDevice) {
    AudioListener::SetVolume(2.0f);
    // A volume above 1 is clamped before it becomes the device's master gain.
    EXPECT_FLOAT_EQ(Audio::Null()->masterGain(), 1.0f);
    AudioListener::SetVolume(0.0f);
    AudioListener::SetPause(true);
    // Volume and pause were set on the old device's watch, so the new one can only match if they
    // are applied to it on replacement. Null() is called again afterwards to reach the new device.
    Audio::SetDevice(std::make_unique<NullAudioDevice>());
    EXPECT_FLOAT_EQ(Audio::Null()->masterGain(), 0.0f);
    EXPECT_TRUE(Audio::Null()->paused());
}

} // namespace
