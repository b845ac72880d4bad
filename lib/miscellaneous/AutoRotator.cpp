/*
 * Turns its object a little each frame about the world's vertical axis.
 */
#include "lib/miscellaneous/AutoRotator.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

namespace Brindle::Miscellaneous {

void AutoRotator::Reflect(Engine::Fields<AutoRotator>& fields) {
    fields.Name("AutoRotator");
    fields.Field("_rotationSpeed", &AutoRotator::_rotationSpeed);
}

void AutoRotator::Update() {
    // Scaling by frame time keeps the speed independent of frame rate: 90 degrees per second over
    // 0.02 s gives 1.8 degrees.
    transform().Rotate(Engine::Vector3(0.0f, _rotationSpeed * Engine::Time::deltaTime(), 0.0f),
                       Engine::Space::World);
}

} // namespace Brindle::Miscellaneous
