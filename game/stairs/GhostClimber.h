#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Animator;
template <typename T>
struct Fields;
} // namespace Engine

class Staircase;

// A stand-in climber that replays a count of stairs instead of following a staircase of its own:
// it walks up `_staircase`'s slope as if that staircase held Stairs() stairs, by the climber's own
// rules (Climber: stand within `adjustement` of the top, else walk at
// _speed * clamp(2 * _speed * zDiff, _speed, _maxSpeed); StairsCompletedMaxSpeed once the count
// reaches the finish line when _maxSpeedOnStaircaseCompleted), and fires the same "climb" and
// "idle" triggers. It never changes the staircase. The ghost of the player's best run is one.
class GhostClimber : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<GhostClimber>& fields);

    // The count the ghost climbs to; cut to 0..FinishLine::MaxStairsCount.
    void SetStairs(int stairs);
    int Stairs() const { return _stairs; }
    bool Completed() const;
    // Set once, the first frame it stands at the top of a completed count.
    bool FinishLineReached() const { return _finishLineReached; }
    Engine::Vector3 StartingPosition() const { return _startingPosition; }

    float adjustement = 0.5f;
    float StairsCompletedMaxSpeed = 5.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetClimbing(bool climbing);

    Engine::Ref<Staircase> _staircase;
    Engine::Vector3 _movementDirection = Engine::Vector3::zero();
    float _speed = 0.0f;
    float _maxSpeed = 0.0f;
    bool _maxSpeedOnStaircaseCompleted = false;

    int _stairs = 0;
    bool _climbing = false;
    bool _finishLineReached = false;
    Engine::Vector3 _startingPosition = Engine::Vector3::zero();
    Engine::Ref<Engine::Animator> _animator;
};
