/*
 * Eases a height towards a capped goal, writes it as an offset from the local position saved in
 * Awake, then turns to face a target from the place just reached.
 */
#include "game/stairs/ZoomerV2.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <algorithm>

void ZoomerV2::Reflect(Engine::Fields<ZoomerV2>& fields) {
    fields.Name("ZoomerV2");
    fields.Field("_lookAtTarget", &ZoomerV2::_lookAtTarget);
    fields.Field("_maxDeltaHeight", &ZoomerV2::_maxDeltaHeight);
    fields.Field("_maxHeight", &ZoomerV2::_maxHeight);
    fields.Field("_lookAtSpeed", &ZoomerV2::_lookAtSpeed);
    fields.Field("target", &ZoomerV2::target);
}

void ZoomerV2::Awake() {
    _startLocalPos = transform().localPosition();
}

void ZoomerV2::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::H)) target += HEIGHT_STEP;
    // The cap is written back to target, so presses at the limit are not stored up: with a cap of
    // 15, a press at 14 gives 16.5, which becomes 15.
    target = std::min(target, _maxHeight);
    _currentHeight = Engine::Mathf::MoveTowards(_currentHeight, target, _maxDeltaHeight * dt);
    Engine::Transform& t = transform();
    t.SetLocalPosition(_startLocalPos + Engine::Vector3::up() * _currentHeight);
    const Engine::Transform* lookAt = _lookAtTarget.Get();
    if (!lookAt) return;
    // Measured after the move above, so the direction fits this frame's height.
    const Engine::Vector3 towards = lookAt->position() - t.position();
    // Standing on the target leaves no direction to look in.
    if (towards.sqrMagnitude() < 1e-12f) return;
    t.SetRotation(Engine::Quaternion::Slerp(t.rotation(), Engine::Quaternion::LookRotation(towards),
                                            _lookAtSpeed * dt));
}
