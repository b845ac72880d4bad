#pragma once

#include "engine/core/Plane.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Camera;
}

namespace Brindle::Extensions {

/// Conversions between a camera's screen and the world.
class CameraExtensions {
public:
    /// Where the camera's ray through the screen point `pixel` meets `plane`, in `point`. False,
    /// with `point` at the origin, when the ray runs parallel to the plane or the plane lies behind
    /// the camera.
    static bool ScreenToPlanePoint(const Engine::Camera& camera, Engine::Vector3 pixel,
                                   const Engine::Plane& plane, Engine::Vector3& point);

    CameraExtensions() = delete;
};

} // namespace Brindle::Extensions
