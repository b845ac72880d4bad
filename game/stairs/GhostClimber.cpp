/*
 * Each frame this measures how far, along z, the climber is short of the top of its counted
 * stairs, then walks it on or lets it stand. SetStairs only stores the goal, and the next Update
 * acts on it. Both outcomes go through SetClimbing, which holds the walking state and passes only
 * changes of it to the animator.
 */
#include "game/stairs/GhostClimber.h"

#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Animator.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

void GhostClimber::Reflect(Engine::Fields<GhostClimber>& fields) {
    fields.Name("GhostClimber");
    fields.Field("_staircase", &GhostClimber::_staircase);
    fields.Field("_movementDirection", &GhostClimber::_movementDirection);
    fields.Field("_speed", &GhostClimber::_speed);
    fields.Field("_maxSpeed", &GhostClimber::_maxSpeed);
    fields.Field("_maxSpeedOnStaircaseCompleted", &GhostClimber::_maxSpeedOnStaircaseCompleted);
    fields.Field("adjustement", &GhostClimber::adjustement);
    fields.Field("StairsCompletedMaxSpeed", &GhostClimber::StairsCompletedMaxSpeed);
}

void GhostClimber::Awake() {
    _startingPosition = transform().position();
    _animator = GetComponent<Engine::Animator>();
    if (!_staircase) Engine::Debug::LogError("GhostClimber \"" + name() + "\" has no staircase to climb");
}

void GhostClimber::SetStairs(int stairs) {
    _stairs = std::clamp(stairs, 0, FinishLine::MaxStairsCount);
}

bool GhostClimber::Completed() const {
    // At least, not equal: the limit may be lowered after a count was stored.
    return _stairs >= FinishLine::MaxStairsCount;
}

void GhostClimber::Update() {
    const Staircase* staircase = _staircase.Get();
    if (!staircase) return;
    Engine::Transform& t = transform();
    const float top =
        staircase->transform().position().z + staircase->StairsOffset().z * static_cast<float>(_stairs);
    const float zDiff = top - t.position().z;
    if (zDiff - adjustement < 0.0f) {
        SetClimbing(false);
        if (Completed()) _finishLineReached = true;
        return;
    }
    SetClimbing(true);
    float speed = StairsCompletedMaxSpeed;
    // The distance left sets a factor on _speed: with _speed 1, _maxSpeed 3 and 1 to go, the clamp
    // gives 2, so the speed is 2. std::max keeps the upper bound from falling under the lower,
    // where std::clamp is undefined.
    if (!(_maxSpeedOnStaircaseCompleted && Completed()))
        speed = _speed * std::clamp(2.0f * _speed * zDiff, _speed, std::max(_speed, _maxSpeed));
    t.Translate(_movementDirection.normalized() * speed * Engine::Time::deltaTime(), Engine::Space::Self);
    if (Engine::Animator* animator = _animator.Get()) animator->SetSpeed(std::min(speed, 2.0f));
}

void GhostClimber::SetClimbing(bool climbing) {
    // Update calls this every frame; without the return a trigger would fire each time.
    if (climbing == _climbing) return;
    _climbing = climbing;
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // The triggers' names are built once: a frame that switches allocates nothing.
    static const std::string climb = "climb", idle = "idle";
    animator->SetTrigger(climbing ? climb : idle);
    // Walking sets the animator's speed from the pace, so standing must put it back.
    if (!climbing) animator->SetSpeed(1.0f);
}
