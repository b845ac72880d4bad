/*
 * Plays clips on a fixed pool of sources, each in a slot. Play takes the first idle slot, uploads
 * the clip's samples unless a buffer for its serial exists, and returns a number naming both the
 * slot and its current use. The other voice calls resolve that number through Find, so one left
 * from an earlier use of the slot does nothing. ForgetClip and the destructor detach buffers from
 * the sources before deleting them.
 */
#include "engine/audio/openal/OpenALAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace Engine {

namespace {
// A voice holds the slot index plus 1 in its low 8 bits and the slot's generation in the upper 24.
// Slot 2 at generation 5 gives 5 * 256 + 3 = 1283. The plus 1 keeps every voice different from 0.
constexpr std::uint32_t SLOT_BITS = 8;
constexpr std::uint32_t SLOT_MASK = (1u << SLOT_BITS) - 1;
} // namespace

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Debug::LogWarning("audio: no sound device could be opened; the game plays silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // A context may exist even though it could not be made current, so it is destroyed before
        // its device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Debug::LogWarning("audio: the sound device gave no context; the game plays silently");
        return nullptr;
    }
    return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context));
}

OpenALAudioDevice::OpenALAudioDevice(void* device, void* context) : _device(device), _context(context) {
    _slots.resize(VOICES);
    for (Slot& slot : _slots) {
        alGenSources(1, &slot.source);
        // Relative to the listener, with the position left at its default origin, so distance does
        // not change the loudness.
        alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
}

// The order matters: sources let go of their buffers, then the buffers are deleted, all while the
// context is still current; the context goes before its device.
OpenALAudioDevice::~OpenALAudioDevice() {
    for (Slot& slot : _slots) {
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        alDeleteSources(1, &slot.source);
    }
    for (auto& [clip, buffer] : _buffers)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

bool OpenALAudioDevice::SlotBusy(const Slot& slot) const {
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    // A paused source counts as busy, so a held sound keeps its slot and still reports as playing.
    return state == AL_PLAYING || state == AL_PAUSED;
}

const OpenALAudioDevice::Slot* OpenALAudioDevice::Find(Voice voice) const {
    // Low bits of 0 wrap to a huge index here, which the bounds check rejects. For 1283 the index
    // is 2, and the slot's generation must be 5.
    const std::uint32_t index = (voice & SLOT_MASK) - 1;
    if (voice == 0 || index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[index];
    return slot.generation == (voice >> SLOT_BITS) ? &slot : nullptr;
}

AudioDevice::Voice OpenALAudioDevice::Play(const AudioClip& clip, float gain, float pitch, bool loop) {
    if (!clip.IsValid()) return 0;
    std::uint32_t index = 0;
    while (index < _slots.size() && SlotBusy(_slots[index]))
        ++index;
    // With every slot busy the new sound is refused; no running sound is cut off for it.
    if (index == _slots.size()) return 0;
    auto found = _buffers.find(clip.serial());
    if (found == _buffers.end()) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip.samples().data(),
                     static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            // A refused buffer is not kept in the map, so the next play of this clip tries the
            // upload again.
            alDeleteBuffers(1, &buffer);
            Debug::LogError("audio: the device refused the samples of " + clip.name());
            return 0;
        }
        found = _buffers.emplace(clip.serial(), buffer).first;
    }
    Slot& slot = _slots[index];
    // A new generation makes the slot's earlier voice numbers stale, so a late Stop cannot silence
    // this sound. The mask keeps it within the 24 bits a voice has for it, wrapping to 0.
    slot.generation = (slot.generation + 1) & ((1u << (32 - SLOT_BITS)) - 1);
    slot.clip = clip.serial();
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(found->second));
    alSourcef(slot.source, AL_GAIN, gain);
    alSourcef(slot.source, AL_PITCH, pitch);
    alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(slot.source);
    // A pause in force holds new sounds too, until it ends.
    if (_paused) alSourcePause(slot.source);
    return (slot.generation << SLOT_BITS) | (index + 1);
}

void OpenALAudioDevice::Stop(Voice voice) {
    if (const Slot* slot = Find(voice)) alSourceStop(slot->source);
}

bool OpenALAudioDevice::IsPlaying(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot && SlotBusy(*slot);
}

void OpenALAudioDevice::SetVoiceGain(Voice voice, float gain) {
    if (const Slot* slot = Find(voice)) alSourcef(slot->source, AL_GAIN, gain);
}

void OpenALAudioDevice::SetVoicePitch(Voice voice, float pitch) {
    if (const Slot* slot = Find(voice)) alSourcef(slot->source, AL_PITCH, pitch);
}

void OpenALAudioDevice::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

void OpenALAudioDevice::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    // Sources are switched by their actual state: stopped ones are left alone, so ending a pause
    // continues held sounds without restarting finished ones.
    for (const Slot& slot : _slots) {
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(slot.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(slot.source);
    }
}

void OpenALAudioDevice::ForgetClip(const AudioClip& clip) {
    auto found = _buffers.find(clip.serial());
    if (found == _buffers.end()) return;
    // A buffer still attached to a source cannot be deleted.
    for (Slot& slot : _slots) {
        // A finished source keeps its buffer attached and its slot keeps the serial, so idle slots
        // are matched and detached too.
        if (slot.clip != clip.serial()) continue;
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        slot.clip = 0;
    }
    alDeleteBuffers(1, &found->second);
    _buffers.erase(found);
}

} // namespace Engine
