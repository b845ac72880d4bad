/*
 * Filters the goal of one coordinate through Mode, then returns it directly or damped. The
 * accepted goal and the velocity persist between calls, so each followed axis needs its own
 * instance.
 */
#include "lib/miscellaneous/FollowHelper.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"

namespace Brindle::Miscellaneous {

void FollowHelper::Reflect(Engine::Fields<FollowHelper>& fields) {
    fields.Name("FollowHelper");
    fields.Field("FollowMode", &FollowHelper::Mode);
    fields.Field("SmoothTime", &FollowHelper::SmoothTime);
    fields.Field("MaxSpeed", &FollowHelper::MaxSpeed);
}

float FollowHelper::SmoothDamp(float current, float target) {
    switch (Mode) {
    case FollowMode::Always:
        _target = target;
        break;
    // Goals of 3, 5, 4 leave 3, 5, 5 stored: a falling goal is ignored, not followed back.
    case FollowMode::GreaterThan:
        if (_target < target) _target = target;
        break;
    case FollowMode::LessThan:
        if (_target > target) _target = target;
        break;
    }
    // This branch also keeps zero out of the damping's time argument.
    if (SmoothTime > 0.0f)
        return Engine::Mathf::SmoothDamp(current, _target, _currentVelocity, SmoothTime, MaxSpeed,
                                         Engine::Time::deltaTime());
    return _target;
}

} // namespace Brindle::Miscellaneous
