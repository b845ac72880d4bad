#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/EnumTable.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {

template <typename T>
struct Fields;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

inline const EnumTable<CameraClearFlags>& ReflectEnum(CameraClearFlags) {
    static const EnumTable<CameraClearFlags> table{{"Skybox", CameraClearFlags::Skybox},
                                                   {"SolidColor", CameraClearFlags::SolidColor},
                                                   {"Depth", CameraClearFlags::Depth},
                                                   {"Nothing", CameraClearFlags::Nothing}};
    return table;
}

// A perspective camera looking along its object's forward axis. Screen points are pixels with
// the origin at the bottom left; viewport points run 0..1 over the camera's `rect` of the screen;
// the z of a screen or viewport point is the distance in front of the camera, in world units.
// Cameras draw in order of `depth`. "Skybox" clears to a vertical gradient from
// `_backgroundColor` (bottom) to `_skyTopColor` (top).
class Camera : public Behaviour {
public:
    static void Reflect(Fields<Camera>& fields);

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras of active objects, sorted by depth (then by waking order).
    static const std::vector<Camera*>& allCameras();

    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    Rect rect() const { return _rect; }
    void SetRect(Rect rect) { _rect = rect; }
    float depth() const { return _depth; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    Color skyTopColor() const { return _skyTopColor; }

    // The part of the screen the camera draws to, in pixels.
    Rect pixelRect() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // The camera's matrices and pixel rectangle taken once, for projecting many points in one
    // frame: the same results as WorldToScreenPoint / WorldToViewportPoint, without making the
    // matrices again for each point. Valid until the camera moves or the screen changes.
    struct Projection {
        Matrix4x4 worldToCamera;
        Matrix4x4 projection;
        Rect pixels;
        Vector3 WorldToViewportPoint(Vector3 world) const;
        Vector3 WorldToScreenPoint(Vector3 world) const;
    };
    Projection CurrentProjection() const;

    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Rect _rect = Rect(0, 0, 1, 1);
    float _depth = 0.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);
    Color _skyTopColor = Color(0.55f, 0.75f, 0.95f, 1.0f);
};

} // namespace Engine
