/*
 * Sets one axis of a transform's position or scale. The public functions only choose the axis
 * index, 0 to 2 for X to Z, and two shared helpers read the whole vector, replace that component
 * and write the vector back.
 */
#include "lib/utilities/TransformExtensions.h"

#include "engine/scene/Transform.h"

namespace Brindle::Extensions {

namespace {

Engine::Transform& SetPosition(Engine::Transform& transform, int component, float value, bool local) {
    Engine::Vector3 position = local ? transform.localPosition() : transform.position();
    position[component] = value;
    if (local) {
        transform.SetLocalPosition(position);
    } else {
        transform.SetPosition(position);
    }
    return transform;
}

Engine::Transform& SetScale(Engine::Transform& transform, int component, float value, bool local) {
    // Only the local scale is written back, even for a world value, so the other two axes must
    // start from their local values to stay unchanged.
    Engine::Vector3 scale = transform.localScale();
    const Engine::Transform* parent = transform.parent();
    // Without a parent the local scale is already the world scale, so no conversion is needed.
    if (local || !parent) {
        scale[component] = value;
    } else {
        const float parentScale = parent->lossyScale()[component];
        // With a parent scale of 4 on this axis, a world value of 2 is stored as 0.5, since 4 *
        // 0.5 = 2.
        scale[component] = parentScale == 0.0f ? value : value / parentScale;
    }
    transform.SetLocalScale(scale);
    return transform;
}

} // namespace

Engine::Transform& SetPositionX(Engine::Transform& transform, float value, bool local) {
    return SetPosition(transform, 0, value, local);
}
Engine::Transform& SetPositionY(Engine::Transform& transform, float value, bool local) {
    return SetPosition(transform, 1, value, local);
}
Engine::Transform& SetPositionZ(Engine::Transform& transform, float value, bool local) {
    return SetPosition(transform, 2, value, local);
}

Engine::Transform& SetScaleX(Engine::Transform& transform, float value, bool local) {
    return SetScale(transform, 0, value, local);
}
Engine::Transform& SetScaleY(Engine::Transform& transform, float value, bool local) {
    return SetScale(transform, 1, value, local);
}
Engine::Transform& SetScaleZ(Engine::Transform& transform, float value, bool local) {
    return SetScale(transform, 2, value, local);
}

} // namespace Brindle::Extensions
