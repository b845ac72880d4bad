#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioDevice.h"

namespace Engine {

namespace {

// Never freed: clips held by other statics are destroyed at exit after this would be, and
// they still tell the device they are going.
std::unique_ptr<AudioDevice>& Installed() {
    static auto* device = new std::unique_ptr<AudioDevice>(std::make_unique<NullAudioDevice>());
    return *device;
}

} // namespace

AudioDevice& Audio::Device() {
    return *Installed();
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) device = std::make_unique<NullAudioDevice>();
    device->SetMasterGain(AudioListener::volume());
    device->SetPaused(AudioListener::pause());
    Installed() = std::move(device);
}

NullAudioDevice* Audio::Null() {
    return dynamic_cast<NullAudioDevice*>(Installed().get());
}

void Audio::ForgetClip(const AudioClip& clip) {
    Installed()->ForgetClip(clip);
}

void Audio::Reset() {
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(false);
    SetDevice(nullptr);
}

} // namespace Engine
