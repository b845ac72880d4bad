/*
 * Finds the point a screen pixel covers on a plane by casting the camera's ray and walking along
 * it the distance that Plane::Raycast reports.
 */
#include "lib/extensions/CameraExtensions.h"

#include "engine/render/Camera.h"

namespace Brindle::Extensions {

bool CameraExtensions::ScreenToPlanePoint(const Engine::Camera& camera, Engine::Vector3 pixel,
                                          const Engine::Plane& plane, Engine::Vector3& point) {
    point = Engine::Vector3::zero();
    const Engine::Ray ray = camera.ScreenPointToRay(pixel);
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    point = ray.GetPoint(enter);
    return true;
}

} // namespace Brindle::Extensions
