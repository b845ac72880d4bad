/*
 * Converts points between world, viewport and screen space for a perspective camera, and keeps the
 * list of enabled cameras. World points go through the view and projection matrices to viewport
 * coordinates, then through the pixel rectangle to the screen. The way back rebuilds the point
 * from the field of view, the aspect and the distance in z, without inverting the projection.
 * OnEnable and OnDisable edit the list and mark it dirty; allCameras sorts a copy the next time it
 * is asked.
 */
#include "engine/render/Camera.h"

#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
// Kept apart from EnabledCameras so that main still walks the cameras in the order they were
// enabled.
std::vector<Camera*>& Sorted() {
    static std::vector<Camera*> cameras;
    return cameras;
}
bool g_camerasDirty = true;
} // namespace

void Camera::Reflect(Fields<Camera>& fields) {
    fields.Name("Camera");
    fields.Field("_fieldOfView", &Camera::_fieldOfView);
    fields.Field("_nearClipPlane", &Camera::_nearClipPlane);
    fields.Field("_farClipPlane", &Camera::_farClipPlane);
    fields.Field("_depth", &Camera::_depth);
    fields.Field("_clearFlags", &Camera::_clearFlags);
    fields.Field("_backgroundColor", &Camera::_backgroundColor);
    fields.Field("_skyTopColor", &Camera::_skyTopColor);
    fields.Field("_rect", &Camera::_rect);
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
    g_camerasDirty = true;
}

void Camera::OnDisable() {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    g_camerasDirty = true;
}

const std::vector<Camera*>& Camera::allCameras() {
    if (g_camerasDirty) {
        Sorted() = EnabledCameras();
        // An unstable sort could reorder cameras of equal depth from one rebuild to the next.
        std::stable_sort(Sorted().begin(), Sorted().end(),
                         [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
        g_camerasDirty = false;
    }
    return Sorted();
}

Camera* Camera::main() {
    for (Camera* c : EnabledCameras()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Rect r = rect();
    // The floor of one pixel keeps aspect and ScreenToViewportPoint from dividing by zero. On a
    // 1920 x 1080 screen a rect of (0.5, 0, 0.5, 1) gives (960, 0, 960, 1080).
    return Rect(r.x * w, r.y * h, std::max(1.0f, r.width * w), std::max(1.0f, r.height * h));
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.width / p.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Camera space looks down -z, as OpenGL expects; the object looks down +z.
    const Transform& t = transform();
    // The object's own scale is left out, so scaling it does not stretch the view.
    const Matrix4x4 world = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    // A point 5 units ahead has z = 5 relative to the object and z = -5 after the flip.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, aspect(), _nearClipPlane, _farClipPlane);
}

namespace {
Vector3 ViewportToScreen(const Rect& p, Vector3 v) {
    return Vector3(p.x + v.x * p.width, p.y + v.y * p.height, v.z);
}
} // namespace

Vector3 Camera::Projection::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCamera.MultiplyPoint3x4(world);
    const Vector4 clip = projection * Vector4(view.x, view.y, view.z, 1.0f);
    const float w = clip.w == 0.0f ? 1e-6f : clip.w;
    // x / w and y / w run -1..1 across the view, so 0 lands on 0.5, the middle. The negated z is
    // positive in front of the camera and negative behind it.
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::Projection::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreen(pixels, WorldToViewportPoint(world));
}

Camera::Projection Camera::CurrentProjection() const {
    return Projection{worldToCameraMatrix(), projectionMatrix(), pixelRect()};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    // The empty rectangle is enough here, since the viewport step never reads `pixels`.
    return Projection{worldToCameraMatrix(), projectionMatrix(), Rect()}.WorldToViewportPoint(world);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return ViewportToScreen(pixelRect(), v);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect p = pixelRect();
    return Vector3((s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float halfHeight = Mathf::Tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
    // With a field of view of 60, halfHeight is tan 30, about 0.577, so the viewport point (0.5,
    // 1, 10) becomes (0, 5.77, 10) before the camera's placement is applied.
    const Vector3 local((2.0f * v.x - 1.0f) * halfHeight * aspect() * v.z,
                        (2.0f * v.y - 1.0f) * halfHeight * v.z, v.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // The z passed in is ignored; the near distance takes its place and must not be 0, or the ray
    // would have no direction.
    const Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, _nearClipPlane));
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

} // namespace Engine
