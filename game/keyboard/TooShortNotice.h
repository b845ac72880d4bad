#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class RadialKeyboard;

namespace Engine {
class GameObject;
template <typename T>
struct Fields;
} // namespace Engine

// "Too short" when the player ends a word of one or two letters (`_keyboard`'s OnWordTooShort):
// `_notice` (a text on its own backing, so it reads the same over any part of the race) is
// switched on for `_showSeconds` of scaled time, or until the next word's first letter.
class TooShortNotice : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<TooShortNotice>& fields);

    bool Showing() const { return _left > 0.0f; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool show);
    void OnTooShort();
    void OnWordUpdate();

    // Settings
    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<Engine::GameObject> _notice;
    float _showSeconds = 1.2f;

    // State
    float _left = 0.0f;
};
