/*
 * Each of the three frame callbacks calls Step only when _updateMode names it, so the follower
 * moves in one phase. Step adds the offset stored by Awake to the target's position and passes the
 * result through one FollowHelper per enabled axis. Awake has to run first, since it supplies that
 * offset.
 */
#include "lib/miscellaneous/Follow.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Brindle::Miscellaneous {

using Engine::Vector3;

void Follow::Reflect(Engine::Fields<Follow>& fields) {
    fields.Name("Follow");
    fields.Field("_updateMode", &Follow::_updateMode);
    fields.Field("_target", &Follow::_target);
    fields.Field("_followX", &Follow::_followX);
    fields.Field("_followY", &Follow::_followY);
    fields.Field("_followZ", &Follow::_followZ);
    fields.Field("_xOptions", &Follow::_xOptions);
    fields.Field("_yOptions", &Follow::_yOptions);
    fields.Field("_zOptions", &Follow::_zOptions);
}

void Follow::Awake() {
    _initialPos = transform().position();
    if (const Engine::Transform* target = _target.Get()) {
        // Object at x = 5 and target at x = 2 give an offset of 3; a target later at 4 makes the
        // goal 7.
        _offset = _initialPos - target->position();
    } else {
        Engine::Debug::LogWarning("Follow on \"" + gameObject().name() +
                                  "\" has no _target; it stays where it is");
    }
}

void Follow::ToInitialPos() {
    transform().SetPosition(_initialPos);
}

void Follow::Update() {
    if (_updateMode == UpdateMode::Update) Step();
}
void Follow::FixedUpdate() {
    if (_updateMode == UpdateMode::PhysicsStep) Step();
}
void Follow::LateUpdate() {
    if (_updateMode == UpdateMode::AfterUpdates) Step();
}

void Follow::Step() {
    if (!_followX && !_followY && !_followZ) return;
    const Engine::Transform* target = _target.Get();
    if (!target) return;
    const Vector3 goal = target->position() + _offset;
    // Axes that are switched off keep the coordinate read here.
    Vector3 p = transform().position();
    if (_followX) p.x = _xOptions.SmoothDamp(p.x, goal.x);
    if (_followY) p.y = _yOptions.SmoothDamp(p.y, goal.y);
    if (_followZ) p.z = _zOptions.SmoothDamp(p.z, goal.z);
    transform().SetPosition(p);
}

} // namespace Brindle::Miscellaneous
