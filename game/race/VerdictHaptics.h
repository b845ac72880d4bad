#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class WordChecker;

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// A verdict felt in the hand: an accepted word plays the haptic success (one short pulse), a
// refused one the failure (two). The vibration setting switches both off (Engine::Haptics).
class VerdictHaptics : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<VerdictHaptics>& fields);

protected:
    void Awake() override;

private:
    Engine::Ref<WordChecker> _checker;
};
