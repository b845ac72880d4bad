#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

// A race camera raised from the keyboard and turned towards a target. After every frame's
// updates: each press of H raises the aimed height by 2.5, up to _maxHeight; the height moves
// towards it by at most _maxDeltaHeight per second; the local position is the start local
// position (taken at wake) plus world up times the height; and the rotation turns towards
// looking at _lookAtTarget by the fraction _lookAtSpeed x the frame's seconds (a fraction of 1 or
// more looks straight at it).
class ZoomerV2 : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<ZoomerV2>& fields);

    static constexpr float HEIGHT_STEP = 2.5f;

    // The height aimed at; H presses add to it.
    float target = 0.0f;

    float CurrentHeight() const { return _currentHeight; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Settings
    Engine::Ref<Engine::Transform> _lookAtTarget;
    float _maxDeltaHeight = 0.2f;
    float _maxHeight = 15.0f;
    float _lookAtSpeed = 5.0f;

    // State
    Engine::Vector3 _startLocalPos = Engine::Vector3::zero();
    float _currentHeight = 0.0f;
};
