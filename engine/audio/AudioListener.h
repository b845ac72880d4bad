#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

template <typename T>
struct Fields;

// The ears of the scene. Sources play only while an enabled listener is in a loaded scene (one
// warning says so otherwise). The volume and the pause are the whole game's: the settings' sound
// switch sets the volume, the pause panel the pause.
class AudioListener : public Behaviour {
public:
    static void Reflect(Fields<AudioListener>& fields);

    // 0..1, multiplying every source.
    static float volume();
    static void SetVolume(float volume);
    // Holds every playing sound where it is.
    static bool pause();
    static void SetPause(bool pause);
    static int ActiveCount();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
