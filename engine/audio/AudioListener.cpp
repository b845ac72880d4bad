/*
 * Keeps the volume, the pause flag and the count of enabled listeners in file statics, so no
 * single listener owns them. The two setters also pass their value to the current device; enabling
 * and disabling only move the count that AudioSource checks before it plays.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Mathf.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

namespace {
float g_volume = 1.0f;
bool g_pause = false;
int g_active = 0;
} // namespace

void AudioListener::Reflect(Fields<AudioListener>& fields) {
    fields.Name("AudioListener");
}

float AudioListener::volume() {
    return g_volume;
}
void AudioListener::SetVolume(float volume) {
    g_volume = Mathf::Clamp01(volume);
    Audio::Device().SetMasterGain(g_volume);
}
bool AudioListener::pause() {
    return g_pause;
}
void AudioListener::SetPause(bool pause) {
    g_pause = pause;
    Audio::Device().SetPaused(pause);
}
int AudioListener::ActiveCount() {
    return g_active;
}

void AudioListener::OnEnable() {
    ++g_active;
}
void AudioListener::OnDisable() {
    --g_active;
}

} // namespace Engine
