#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Animator;
template <typename T>
struct Fields;
} // namespace Engine

class Staircase;

// A racing character walking up its staircase. Only z counts: every frame, with
// zDiff = top z - own z, the climber stands when zDiff - adjustement < 0 and climbs otherwise
// (zDiff == adjustement still climbs). Climbing moves it along _movementDirection (normalised, in
// its own axes) at CurrentSpeed():
//   - StairsCompletedMaxSpeed once its staircase completed, if _maxSpeedOnStaircaseCompleted;
//   - else _speed * clamp(2 * _speed * zDiff, _speed, _maxSpeed), lower bound tested first.
// Starting to climb fires the animator trigger "climb" (played at min(speed, 2)); stopping fires
// "idle" and plays at 1.
//
// The finish is reported once, the first frame the climber stands at the top of a completed
// staircase: on stopping there, or at once when the completing award left it standing (the new
// top less than `adjustement` ahead), so a climber already at the line is never left unfinished.
class Climber : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Climber>& fields);

    Engine::Vector3 StartingPosition() const { return _startingPosition; }
    bool FinishLineReached() const { return _finishLineReached; }
    // The speed of the latest climbing frame; kept while standing.
    float CurrentSpeed() const { return _currentSpeed; }

    bool Climbing() const { return _climbing; }
    // Fires "climb" or "idle" (then playback speed 1) when the value changes, nothing otherwise.
    void SetClimbing(bool climbing);

    Engine::Event<> OnFinishLineReached;

    // Tuning
    float adjustement = 0.5f;
    float StairsCompletedMaxSpeed = 5.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    float UpdateSpeed(float zDiff) const;
    void OnStaircaseCompleted();
    void OnStaircaseCleared();

    // Settings
    Engine::Ref<Staircase> _staircase;
    Engine::Vector3 _movementDirection = Engine::Vector3::zero();
    float _speed = 0.0f;
    float _maxSpeed = 0.0f;
    bool _maxSpeedOnStaircaseCompleted = false;

    // State
    Engine::Vector3 _startingPosition = Engine::Vector3::zero();
    bool _finishLineReached = false;
    float _currentSpeed = 0.0f;
    bool _climbing = false;
    bool _useMaxSpeed = false;
    Engine::Ref<Engine::Animator> _animator;
};
