#pragma once

#include "engine/assets/PrimitiveType.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <cstddef>
#include <vector>

namespace Engine {

// Debug shapes in world space, drawn by the renderer through the main camera while the debug
// switch is on (off by default; when off every call records nothing). Call them any time during
// a frame (Update, LateUpdate, OnGUI); the shapes show in that frame and are forgotten at its
// end. Lines and wire shapes are drawn over the scene, solid shapes lit like meshes, all in the
// current `color`.
class Gizmos {
public:
    struct Line {
        Vector3 from, to;
        Color color;
    };
    struct Solid {
        Matrix4x4 matrix;
        PrimitiveType mesh;
        Color color;
    };

    static bool enabled();
    static void SetEnabled(bool on);

    static Color color();
    static void SetColor(Color color);

    static void DrawLine(Vector3 from, Vector3 to);
    // Spheres of the given radius (the sphere mesh has diameter 1).
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawWireCube(Vector3 center, Vector3 size);
    // A built-in mesh placed by `matrix`, solid or as its triangles' edges.
    static void DrawMesh(PrimitiveType mesh, const Matrix4x4& matrix);
    static void DrawWireMesh(PrimitiveType mesh, const Matrix4x4& matrix);
    static void DrawMesh(PrimitiveType mesh, Vector3 position, Quaternion rotation, Vector3 scale) {
        DrawMesh(mesh, Matrix4x4::TRS(position, rotation, scale));
    }
    static void DrawWireMesh(PrimitiveType mesh, Vector3 position, Quaternion rotation, Vector3 scale) {
        DrawWireMesh(mesh, Matrix4x4::TRS(position, rotation, scale));
    }

    // What the renderer draws this frame.
    static const std::vector<Line>& lines();
    static const std::vector<Solid>& solids();
    // Forgets the frame's shapes (the application loop, at the end of each frame).
    static void EndFrame();
    // Switch off, colour white, nothing recorded.
    static void Reset();
};

} // namespace Engine
