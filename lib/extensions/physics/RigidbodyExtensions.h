#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Rigidbody;
}

namespace Brindle::Extensions {

/// Turns the body about `pivot` by `rotation`: its position swings round the pivot, its
/// transform turns by `rotation`, then the body keeps only the pitch and roll of its rotation.
void RotateAround(Engine::Rigidbody& body, Engine::Vector3 pivot, Engine::Quaternion rotation);

/// Sets the velocity that carries the body to `position` in one frame of Time::deltaTime().
/// With a frame time of zero (or not a number) there is no such velocity: the velocity is left
/// as it was and one warning is logged, the first time only.
void MoveVelocity(Engine::Rigidbody& body, Engine::Vector3 position);

} // namespace Brindle::Extensions
