#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
template <typename T>
struct Fields;
}

// Hops its object forward from one landing point to the next (one `_landOffset` per jump), on a
// ballistic arc whose apex rises `_relativeLandJumpHeight` above the landing height after half of
// `_jumpSeconds`. Jumps come from Jump() (a UI control) or the space key; a jump while airborne
// starts a new one from where the object is. x is never changed.
class Jumpman : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Jumpman>& fields);

    void Jump();

    Engine::Vector3 currentTarget() const { return _currentTarget; }
    float gravity() const { return _gravity; }
    float jumpVelocity() const { return _jumpVelocity; }
    float timeToJumpApex() const { return _timeToJumpApex; }
    float verticalVelocity() const { return _verticalVelocity; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Settings.
    Engine::Vector3 _landOffset;
    float _relativeLandJumpHeight = 1.0f;
    float _jumpSeconds = 0.0f; // must be positive
    float _forwardSpeed = 1.1f;

    // Derived when waking.
    Engine::Vector3 _currentTarget;
    float _timeToJumpApex = 0.0f;
    float _gravity = 0.0f;
    float _jumpVelocity = 0.0f;
    float _verticalVelocity = 0.0f;
    bool _valid = true;
};
