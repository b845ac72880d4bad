/*
 * Moves physics bodies by hand: one function swings a body round a pivot at once, the other gives
 * it the velocity to arrive after one frame.
 */
#include "lib/extensions/physics/RigidbodyExtensions.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Brindle::Extensions {

namespace {
bool g_warnedZeroFrameTime = false;
void ResetWarning() {
    g_warnedZeroFrameTime = false;
}
} // namespace

void RotateAround(Engine::Rigidbody& body, Engine::Vector3 pivot, Engine::Quaternion rotation) {
    // Works on the offset from the pivot: a half turn about y takes a body at x = 3 round a pivot
    // at x = 1 to x = -1.
    body.SetPosition(rotation * (body.position() - pivot) + pivot);
    Engine::Transform& t = body.transform();
    t.SetRotation(body.rotation() * rotation);
    const Engine::Vector3 euler = body.rotation().eulerAngles();
    body.SetRotation(Engine::Quaternion::Euler(euler.x, 0.0f, euler.z));
}

void MoveVelocity(Engine::Rigidbody& body, Engine::Vector3 position) {
    const float dt = Engine::Time::deltaTime();
    // Written as !(dt > 0) so that NaN is refused too; isfinite refuses infinity.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Engine::ClassState::RegisterReset(&ResetWarning);
        if (!g_warnedZeroFrameTime) {
            g_warnedZeroFrameTime = true;
            Engine::Debug::LogWarning("MoveVelocity needs a frame time above zero (it was " +
                                      std::to_string(dt) + " s); the velocity is left as it was");
        }
        return;
    }
    // A gap of 0.5 units with a frame of 0.02 s gives 25 units per second.
    body.SetVelocity((position - body.position()) / dt);
}

} // namespace Brindle::Extensions
