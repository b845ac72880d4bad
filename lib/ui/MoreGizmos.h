#pragma once

#include "engine/assets/PrimitiveType.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brindle::DebugUtilities {

/// More debug shapes on top of Engine::Gizmos, in its current colour and under its debug switch:
/// circles, cubes and squares as meshes (solid or wire), and polylines with a sphere at each point.
class MoreGizmos {
public:
    /// Where the shapes' meshes are looked up; {0} is "Circle", "Cube" or "Square".
    static constexpr std::string_view _resourcesPath = "Meshes/Primitives/{0}";

    /// A mesh of the resources: a built-in primitive and the turn that brings it into the shape's
    /// own plane (the circle, diameter 1, and the unit square lie in their x-y plane).
    struct ResourceMesh {
        Engine::PrimitiveType primitive;
        Engine::Matrix4x4 orientation;
    };
    /// The mesh at a resources path, or null for a path that names none.
    static const ResourceMesh* Load(std::string_view path);

    /// A circle of `radius` (world units) in the plane that `rotation` turns the x-y plane into.
    static void DrawCircle(Engine::Vector3 position, Engine::Quaternion rotation, float radius, bool wire);
    /// A box of size `scale` centred on `position`, turned by `rotation`.
    static void DrawCube(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                         bool wire);
    /// A rectangle of size `scale` (x and y) in the plane that `rotation` turns the x-y plane into.
    static void DrawSquare(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                           bool wire);
    /// The points as a chain: a sphere of `spheresRadius` at each (when above 0, wire when `wire`)
    /// and a line from each point to the next. Null draws nothing; `numbered` changes nothing.
    static void DrawPolyline(const std::vector<Engine::Vector3>* points, float spheresRadius, bool wire,
                             bool numbered);
    ///@{
    /// Accepted; the engine has no debug text or disc to draw them with.
    static void DrawText(const std::string& text, Engine::Vector3 position, float textSize);
    static void DrawDisc(Engine::Vector3 position, Engine::Vector3 normal, float radius);
    ///@}

private:
    static void Draw(const ResourceMesh* mesh, Engine::Vector3 position, Engine::Quaternion rotation,
                     Engine::Vector3 scale, bool wire);
};

} // namespace Brindle::DebugUtilities
