#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

class WordChecker;

namespace Engine {
class GameObject;
class RectTransform;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// Calls out a streak the moment it reaches one of `_callAt` (the multiplier after an accepted
// word, x3 and x5 in the race): `_callout` shows "Streak x3!" in `_text` for `_showSeconds`,
// swelling once to `_pulseScale` and back over `_pulseSeconds`; with reduced motion it only shows.
// A multiplier that stays (x5 after x5) is not called again; one reached anew after a refusal is.
class StreakCallout : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<StreakCallout>& fields);

    bool Showing() const { return _showing; }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnVerdict(bool accepted);
    void SetShown(bool shown);

    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Engine::RectTransform> _callout;
    Engine::Ref<Engine::Text> _text;
    std::vector<std::int32_t> _callAt = {3, 5};
    float _showSeconds = 1.2f;
    float _pulseSeconds = 0.35f;
    float _pulseScale = 1.3f;

    static constexpr std::size_t TEXT_RESERVED = 32;
    std::int32_t _lastMultiplier = 1;
    bool _showing = false;
    float _shownSeconds = 0.0f;
    Engine::Vector3 _restScale = Engine::Vector3::one();
};
