/*
 * Records debug shapes into two shared lists, line segments and solid meshes, each entry carrying
 * the colour current at the time of the call. Wire shapes are broken down into segments and solid
 * ones become a mesh with a matrix. The lists grow until EndFrame empties them, and while the
 * switch is off the draw calls add nothing.
 */
#include "engine/render/Gizmos.h"

#include "engine/assets/Mesh.h"
#include "engine/core/Mathf.h"

#include <cmath>

namespace Engine {

namespace {
constexpr int kCircleSegments = 32;

struct GizmoState {
    bool enabled = false;
    Color color = Color(1, 1, 1, 1);
    std::vector<Gizmos::Line> lines;
    std::vector<Gizmos::Solid> solids;
};
GizmoState g_gizmos;

// Adds a circle in the plane of two axes (0 = x, 1 = y, 2 = z). It does not look at the switch, so
// the caller has to.
void Circle(Vector3 center, float radius, int axisA, int axisB) {
    Vector3 previous;
    // Running to kCircleSegments inclusive comes back to the starting angle and closes the ring:
    // 33 points, 32 segments.
    for (int i = 0; i <= kCircleSegments; ++i) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / kCircleSegments;
        float p[3] = {center.x, center.y, center.z};
        p[axisA] += radius * std::cos(angle);
        p[axisB] += radius * std::sin(angle);
        const Vector3 point(p[0], p[1], p[2]);
        if (i > 0) g_gizmos.lines.push_back({previous, point, g_gizmos.color});
        previous = point;
    }
}
} // namespace

bool Gizmos::enabled() {
    return g_gizmos.enabled;
}
void Gizmos::SetEnabled(bool on) {
    g_gizmos.enabled = on;
    // Shapes already recorded this frame go too, so nothing lingers after switching off.
    if (!on) EndFrame();
}
Color Gizmos::color() {
    return g_gizmos.color;
}
void Gizmos::SetColor(Color color) {
    g_gizmos.color = color;
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    if (g_gizmos.enabled) g_gizmos.lines.push_back({from, to, g_gizmos.color});
}

void Gizmos::DrawSphere(Vector3 center, float radius) {
    // The sphere mesh has radius 0.5, so a radius of 3 needs a scale of 6.
    DrawMesh(PrimitiveType::Sphere,
             Matrix4x4::TRS(center, Quaternion::identity(), Vector3::one() * (2.0f * radius)));
}

void Gizmos::DrawWireSphere(Vector3 center, float radius) {
    if (!g_gizmos.enabled) return;
    Circle(center, radius, 0, 1);
    Circle(center, radius, 1, 2);
    Circle(center, radius, 0, 2);
}

void Gizmos::DrawCube(Vector3 center, Vector3 size) {
    DrawMesh(PrimitiveType::Cube, Matrix4x4::TRS(center, Quaternion::identity(), size));
}

void Gizmos::DrawWireCube(Vector3 center, Vector3 size) {
    if (!g_gizmos.enabled) return;
    const Vector3 h = size * 0.5f;
    auto corner = [&](int i) {
        // The bits of i pick the side on x, y and z: corner 5 (binary 101) is +x, -y, +z.
        return center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    };
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Drawing only from the end whose bit is clear gives each edge once: 8 corners x 3
            // axes / 2 = 12 lines.
            if (!(i & bit)) g_gizmos.lines.push_back({corner(i), corner(i | bit), g_gizmos.color});
        }
    }
}

void Gizmos::DrawMesh(PrimitiveType mesh, const Matrix4x4& matrix) {
    if (g_gizmos.enabled) g_gizmos.solids.push_back({matrix, mesh, g_gizmos.color});
}

void Gizmos::DrawWireMesh(PrimitiveType mesh, const Matrix4x4& matrix) {
    if (!g_gizmos.enabled) return;
    const Mesh& m = Mesh::Get(mesh);
    const auto& v = m.vertices();
    const auto& index = m.indices();
    // The bound leaves out an incomplete triangle at the end of the indices. An edge shared by two
    // triangles is recorded twice.
    for (std::size_t t = 0; t + 2 < index.size(); t += 3) {
        const Vector3 a = matrix.MultiplyPoint3x4(v[index[t]].position);
        const Vector3 b = matrix.MultiplyPoint3x4(v[index[t + 1]].position);
        const Vector3 c = matrix.MultiplyPoint3x4(v[index[t + 2]].position);
        g_gizmos.lines.push_back({a, b, g_gizmos.color});
        g_gizmos.lines.push_back({b, c, g_gizmos.color});
        g_gizmos.lines.push_back({c, a, g_gizmos.color});
    }
}

const std::vector<Gizmos::Line>& Gizmos::lines() {
    return g_gizmos.lines;
}
const std::vector<Gizmos::Solid>& Gizmos::solids() {
    return g_gizmos.solids;
}

void Gizmos::EndFrame() {
    // clear keeps the vector's capacity, so later frames can record without allocating again.
    g_gizmos.lines.clear();
    g_gizmos.solids.clear();
}

void Gizmos::Reset() {
    g_gizmos.enabled = false;
    g_gizmos.color = Color(1, 1, 1, 1);
    EndFrame();
}

} // namespace Engine
