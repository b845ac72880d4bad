/*
 * Moves a character after the top of its staircase and keeps its animation in step. Each Update
 * measures the z gap to the top stair, chooses between standing and climbing, and moves only when
 * climbing. The staircase's events merely switch how UpdateSpeed picks the speed; the finish
 * itself is detected in Update, when the climber stands and the staircase is complete.
 */
#include "game/stairs/Climber.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Animator.h"
#include "engine/scene/Transform.h"
#include "game/stairs/Staircase.h"

#include <algorithm>
#include <string>

namespace {
const std::string CLIMB_TRIGGER = "climb";
const std::string IDLE_TRIGGER = "idle";
constexpr float MAX_ANIMATION_SPEED = 2.0f;
} // namespace

void Climber::Reflect(Engine::Fields<Climber>& fields) {
    fields.Name("Climber");
    fields.Field("_staircase", &Climber::_staircase);
    fields.Field("_movementDirection", &Climber::_movementDirection);
    fields.Field("_speed", &Climber::_speed);
    fields.Field("_maxSpeed", &Climber::_maxSpeed);
    fields.Field("_maxSpeedOnStaircaseCompleted", &Climber::_maxSpeedOnStaircaseCompleted);
    fields.Field("adjustement", &Climber::adjustement);
    fields.Field("StairsCompletedMaxSpeed", &Climber::StairsCompletedMaxSpeed);
}

void Climber::Awake() {
    _startingPosition = transform().position();
    _animator = GetComponent<Engine::Animator>();
    if (!_animator) Engine::Debug::LogWarning("Climber \"" + name() + "\" has no Animator on its object");
    if (Staircase* staircase = _staircase.Get()) {
        staircase->OnStaircaseCompleted.Subscribe(this, &Climber::OnStaircaseCompleted);
        staircase->OnStaircaseCleared.Subscribe(this, &Climber::OnStaircaseCleared);
    } else {
        Engine::Debug::LogError("Climber \"" + name() + "\" has no staircase to climb");
    }
}

void Climber::Update() {
    const Staircase* staircase = _staircase.Get();
    if (!staircase) return;
    Engine::Transform& t = transform();
    const float zDiff = staircase->TopStairPosition().z - t.position().z;
    if (zDiff - adjustement < 0.0f) {
        SetClimbing(false);
        if (staircase->Completed() && !_finishLineReached) {
            // Set before the event fires, so handlers that ask FinishLineReached() already get
            // true.
            _finishLineReached = true;
            OnFinishLineReached.Invoke();
        }
    } else {
        SetClimbing(true);
    }
    if (!_climbing) return;
    _currentSpeed = UpdateSpeed(zDiff);
    t.Translate(_movementDirection.normalized() * _currentSpeed * Engine::Time::deltaTime(),
                Engine::Space::Self);
    if (Engine::Animator* animator = _animator.Get())
        animator->SetSpeed(std::min(_currentSpeed, MAX_ANIMATION_SPEED));
}

// Update calls this every frame, and the early return keeps the triggers from firing again each
// time. Update also decides afresh each frame, so a value set from outside lasts only until the
// next one that has a staircase.
void Climber::SetClimbing(bool climbing) {
    if (climbing == _climbing) return;
    _climbing = climbing;
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    if (climbing) {
        animator->SetTrigger(CLIMB_TRIGGER);
    } else {
        animator->SetTrigger(IDLE_TRIGGER);
        // Update stops setting the playback speed once the climber stands, so the climbing speed
        // would otherwise stay on the idle animation.
        animator->SetSpeed(1.0f);
    }
}

// _maxSpeed limits the factor, not the result. With _speed 2 and _maxSpeed 6, a gap of 1 gives
// factor 4 and speed 8; a gap of 3 gives 12, cut to 6, and speed 12; a tiny gap still gives factor
// 2 and speed 4.
float Climber::UpdateSpeed(float zDiff) const {
    if (_useMaxSpeed) return StairsCompletedMaxSpeed;
    float factor = 2.0f * _speed * zDiff;
    if (factor < _speed) factor = _speed;
    if (factor > _maxSpeed) factor = _maxSpeed;
    return _speed * factor;
}

void Climber::OnStaircaseCompleted() {
    if (_maxSpeedOnStaircaseCompleted) _useMaxSpeed = true;
}

void Climber::OnStaircaseCleared() {
    _useMaxSpeed = false;
}
