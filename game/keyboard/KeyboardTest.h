#pragma once

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {
template <typename T>
struct Fields;
}

// Watches the physical keyboard and announces every letter key that went down this frame, as
// its upper-case letter, through one class-wide event (several in one frame: one event each, in
// key-code order). Any number of LetterStairs listen to it.
class KeyboardTest : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<KeyboardTest>& fields);

    static inline Engine::Event<char> PressedLetter;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Engine::KeyCode> _allKeys;
};
