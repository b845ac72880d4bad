/*
 * Records each start of a valid clip in a list and hands out a fresh voice number, with clip names
 * interned so that a record holds a view instead of its own string.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace Engine {

NullAudioDevice::NullAudioDevice() : _nameBytes(std::make_unique<char[]>(NAME_BYTES)) {
    _plays.reserve(MAX_PLAYS);
    _names.reserve(MAX_NAMES);
}

std::string_view NullAudioDevice::InternName(const std::string& name) {
    for (std::string_view known : _names)
        if (known == name) return known;
    std::string_view kept;
    // The used count never passes NAME_BYTES, so the subtraction cannot wrap. After a long name
    // has overflowed, a shorter one may still fit here.
    if (name.size() <= NAME_BYTES - _nameBytesUsed) {
        char* at = _nameBytes.get() + _nameBytesUsed;
        std::copy(name.begin(), name.end(), at);
        _nameBytesUsed += name.size();
        kept = std::string_view(at, name.size());
    } else {
        _overflowNames.push_back(std::make_unique<const std::string>(name));
        kept = *_overflowNames.back();
    }
    _names.push_back(kept);
    return kept;
}

AudioDevice::Voice NullAudioDevice::Play(const AudioClip& clip, float gain, float pitch, bool loop) {
    if (!clip.IsValid()) return 0;
    // A full list sheds its oldest half in one go: 4096 records become 2048, then this play makes
    // 2049.
    if (_plays.size() == MAX_PLAYS)
        _plays.erase(_plays.begin(), _plays.begin() + static_cast<std::ptrdiff_t>(MAX_PLAYS / 2));
    _plays.push_back({InternName(clip.name()), gain, pitch, loop});
    const Voice voice = _next++;
    // Skips 0 when the counter wraps, since 0 means no voice.
    if (_next == 0) _next = 1;
    return voice;
}

} // namespace Engine
