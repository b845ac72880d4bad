#pragma once

namespace Engine {
class Transform;
}

namespace Brindle::Extensions {

///@{
/// Replace one component of a transform's position or scale and keep the other two. `local` picks
/// the local values (relative to the parent) or the world ones. Each returns the transform, so
/// calls chain: SetScaleX(SetPositionY(t, 2, true), 0.5f, true).
///
/// The transform is taken by reference: there is no "missing transform" case to report.
Engine::Transform& SetPositionX(Engine::Transform& transform, float value, bool local);
Engine::Transform& SetPositionY(Engine::Transform& transform, float value, bool local);
Engine::Transform& SetPositionZ(Engine::Transform& transform, float value, bool local);
///@}

///@{
/// With `local` false the component is set on the scale as seen in the world (lossyScale), by
/// dividing by the parent's world scale the way re-parenting with worldPositionStays does, but
/// without re-parenting: the transform keeps its place among its siblings and receives no
/// OnEnable/OnDisable (which a detach from an inactive parent would cause). A parent scale of 0
/// on that axis leaves the local component equal to `value`.
Engine::Transform& SetScaleX(Engine::Transform& transform, float value, bool local);
Engine::Transform& SetScaleY(Engine::Transform& transform, float value, bool local);
Engine::Transform& SetScaleZ(Engine::Transform& transform, float value, bool local);
///@}

} // namespace Brindle::Extensions
