#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

namespace Engine {

AudioDevice::Voice NullAudioDevice::Play(const AudioClip& clip, float gain, float pitch, bool loop) {
    if (!clip.IsValid()) return 0;
    _plays.push_back({clip.name(), gain, pitch, loop});
    const Voice voice = _next++;
    if (_next == 0) _next = 1;
    return voice;
}

} // namespace Engine
