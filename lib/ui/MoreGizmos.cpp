/*
 * Draws shapes by pairing a built-in primitive with a corrective turn and handing both to the
 * engine's gizmos. Static initialisation resolves one shared mesh pointer per shape through Load,
 * and DrawCircle, DrawCube and DrawSquare pass theirs to Draw, which builds the matrix and picks
 * solid or wire. DrawPolyline bypasses the meshes and uses engine spheres and lines directly.
 */
#include "lib/ui/MoreGizmos.h"

#include "engine/render/Gizmos.h"

#include <string>

namespace Brindle::DebugUtilities {

namespace {

std::string PathOf(std::string_view name) {
    std::string path(MoreGizmos::_resourcesPath);
    // "Circle" gives "Meshes/Primitives/Circle". The pattern must contain {0}: otherwise find
    // returns npos and replace throws std::out_of_range.
    return path.replace(path.find("{0}"), 3, name);
}

// The built-in circle and square lie in x-z facing +y; a quarter turn about x lays them in x-y.
const MoreGizmos::ResourceMesh kCircle{
    Engine::PrimitiveType::Circle,
    Engine::Matrix4x4::Rotate(Engine::Quaternion::AngleAxis(-90.0f, Engine::Vector3::right()))};
const MoreGizmos::ResourceMesh kSquare{
    Engine::PrimitiveType::Square,
    Engine::Matrix4x4::Rotate(Engine::Quaternion::AngleAxis(-90.0f, Engine::Vector3::right()))};
const MoreGizmos::ResourceMesh kCube{Engine::PrimitiveType::Cube, Engine::Matrix4x4::identity()};

// Loaded once, as the shapes are first drawn.
const MoreGizmos::ResourceMesh* g_circle = MoreGizmos::Load(PathOf("Circle"));
const MoreGizmos::ResourceMesh* g_cube = MoreGizmos::Load(PathOf("Cube"));
const MoreGizmos::ResourceMesh* g_square = MoreGizmos::Load(PathOf("Square"));

} // namespace

// Compares against paths built by the same PathOf that callers use, so a changed pattern keeps
// both sides in step. The result points at a constant of static lifetime, which the caller does
// not own.
const MoreGizmos::ResourceMesh* MoreGizmos::Load(std::string_view path) {
    if (path == PathOf("Circle")) return &kCircle;
    if (path == PathOf("Cube")) return &kCube;
    if (path == PathOf("Square")) return &kSquare;
    return nullptr;
}

void MoreGizmos::Draw(const ResourceMesh* mesh, Engine::Vector3 position, Engine::Quaternion rotation,
                      Engine::Vector3 scale, bool wire) {
    if (!mesh) return;
    // The orientation stands on the right so that it acts on the mesh first: the shape already
    // lies in x-y when scale, rotation and position apply. In the other order a circle's x and y
    // scale would miss its plane.
    const Engine::Matrix4x4 matrix = Engine::Matrix4x4::TRS(position, rotation, scale) * mesh->orientation;
    if (wire) {
        Engine::Gizmos::DrawWireMesh(mesh->primitive, matrix);
    } else {
        Engine::Gizmos::DrawMesh(mesh->primitive, matrix);
    }
}

void MoreGizmos::DrawCircle(Engine::Vector3 position, Engine::Quaternion rotation, float radius, bool wire) {
    // The mesh has diameter 1, so the scale is the diameter: radius 3 gives (6, 6, 1).
    Draw(g_circle, position, rotation, Engine::Vector3(2.0f * radius, 2.0f * radius, 1.0f), wire);
}

void MoreGizmos::DrawCube(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                          bool wire) {
    Draw(g_cube, position, rotation, scale, wire);
}

void MoreGizmos::DrawSquare(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                            bool wire) {
    Draw(g_square, position, rotation, scale, wire);
}

void MoreGizmos::DrawPolyline(const std::vector<Engine::Vector3>* points, float spheresRadius, bool wire,
                              bool) {
    if (!points) return;
    const Engine::Color color = Engine::Gizmos::color();
    for (std::size_t i = 0; i < points->size(); ++i) {
        const Engine::Vector3 point = (*points)[i];
        // A zero, negative or NaN radius fails this test and leaves just the lines.
        if (spheresRadius > 0.0f) {
            if (wire) {
                Engine::Gizmos::DrawWireSphere(point, spheresRadius);
            } else {
                Engine::Gizmos::DrawSphere(point, spheresRadius);
            }
        }
        // The first point has no predecessor, and the chain is not closed: 4 points give 3 lines,
        // a single point none.
        if (i > 0) Engine::Gizmos::DrawLine((*points)[i - 1], point);
        Engine::Gizmos::SetColor(color);
    }
}

void MoreGizmos::DrawText(const std::string&, Engine::Vector3, float) {}

void MoreGizmos::DrawDisc(Engine::Vector3, Engine::Vector3, float) {}

} // namespace Brindle::DebugUtilities
