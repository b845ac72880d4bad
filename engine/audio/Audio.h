#pragma once

#include <memory>

namespace Engine {

class AudioClip;
class AudioDevice;
class NullAudioDevice;

// The process's one audio device. Until a platform installs one it is a NullAudioDevice, so
// headless programs and tests hear nothing and can read what was played.
class Audio {
public:
    static AudioDevice& Device();
    // Installs a device (the listener's volume and pause carry over); null puts a fresh
    // NullAudioDevice back.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // The installed device when it is the null one, else null.
    static NullAudioDevice* Null();
    static void ForgetClip(const AudioClip& clip);
    // A fresh null device and the listener at full volume, not paused (the test harness).
    static void Reset();
};

} // namespace Engine
