#pragma once

#include "engine/core/Vector2.h"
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
// While it shows it keeps `_clearance` (canvas units) clear of every shown one of `_keepClearOf`
// (the rivals' chips, which stand where they must), at its full swell: it rises above those it
// would cover, from its own place, which is whatever the layout last gave it. It stands after the
// chips in the scene, so that it sees them where they were placed this frame.
class StreakCallout : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<StreakCallout>& fields);

    bool Showing() const { return _showing; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnVerdict(bool accepted);
    void SetShown(bool shown);
    void KeepClear();

    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Engine::RectTransform> _callout;
    Engine::Ref<Engine::Text> _text;
    std::vector<std::int32_t> _callAt = {3, 5};
    float _showSeconds = 1.2f;
    float _pulseSeconds = 0.35f;
    float _pulseScale = 1.3f;
    std::vector<Engine::Ref<Engine::RectTransform>> _keepClearOf;
    float _clearance = 16.0f;

    static constexpr std::size_t TEXT_RESERVED = 32;
    std::int32_t _lastMultiplier = 1;
    bool _showing = false;
    float _shownSeconds = 0.0f;
    Engine::Vector3 _restScale = Engine::Vector3::one();
    Engine::Vector2 _home, _placed;
};
