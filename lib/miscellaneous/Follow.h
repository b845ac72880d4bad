#pragma once

#include "engine/core/Vector3.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/miscellaneous/FollowHelper.h"

#include <cstdint>

namespace Engine {
class Transform;
}

namespace Brindle::Miscellaneous {

/// Keeps its object at the offset from _target it had when it woke, on the chosen world axes,
/// each smoothed and filtered by its FollowHelper. The offset is taken once; later changes of
/// the relative placement are not picked up.
class Follow : public Engine::Behaviour {
public:
    enum class UpdateMode : std::int32_t { Update = 0, PhysicsStep = 1, AfterUpdates = 2 };

    /// The field table (type "Follow"): the settings `_updateMode`, `_target`, `_followX`, `_followY`,
    /// `_followZ`, `_xOptions`, `_yOptions`, `_zOptions`.
    static void Reflect(Engine::Fields<Follow>& fields);

    /// Puts the object back where it was when it woke.
    void ToInitialPos();

    ///@{
    /// The transform followed; null stops the following (the object stays where it is).
    Engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(Engine::Transform* target) { _target = target; }
    ///@}
    /// The object's offset from the target, taken when it woke, in world units.
    Engine::Vector3 Offset() const { return _offset; }
    ///@{
    /// Each axis's smoothing and filter, for changes at run time.
    FollowHelper& XOptions() { return _xOptions; }
    FollowHelper& YOptions() { return _yOptions; }
    FollowHelper& ZOptions() { return _zOptions; }
    ///@}

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Step();

    UpdateMode _updateMode = UpdateMode::AfterUpdates;
    Engine::Ref<Engine::Transform> _target;
    bool _followX = false, _followY = false, _followZ = false;
    FollowHelper _xOptions, _yOptions, _zOptions;
    Engine::Vector3 _initialPos;
    Engine::Vector3 _offset;
};

/// The names scene files give the values: "Update", "PhysicsStep", "AfterUpdates".
inline const Engine::EnumTable<Follow::UpdateMode>& ReflectEnum(Follow::UpdateMode) {
    using M = Follow::UpdateMode;
    static const Engine::EnumTable<M> table{
        {"Update", M::Update}, {"PhysicsStep", M::PhysicsStep}, {"AfterUpdates", M::AfterUpdates}};
    return table;
}

} // namespace Brindle::Miscellaneous
