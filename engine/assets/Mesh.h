#pragma once

#include "engine/assets/PrimitiveType.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Triangle lists of the built-in meshes, made once on first use and shared for the life of the
// process. Every mesh fits a unit box centred on the origin:
//   Cube      1 x 1 x 1, flat faces;
//   Sphere    diameter 1;
//   Cylinder  diameter 1, height 1 along y, capped;
//   Capsule   diameter 0.5, height 1 along y (the usual 1:2 capsule, fitted to the unit);
//   Plane, Square  1 x 1 in the x-z plane facing +y (Plane in 10 x 10 cells, Square one quad);
//   Circle    diameter 1 in the x-z plane facing +y;
//   Quad      1 x 1 in the x-y plane facing -z.
// Each triangle (a, b, c) is ordered so that Vector3::Cross(b - a, c - a) points outward, along
// its vertices' normals. Flat meshes have one face; renderers show them from both sides.
class Mesh {
public:
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };

    static const Mesh& Get(PrimitiveType type);

    PrimitiveType type() const { return _type; }
    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& indices() const { return _indices; }
    // Plane, Square, Quad and Circle: open surfaces, not closed solids.
    bool isFlat() const { return _flat; }

private:
    explicit Mesh(PrimitiveType type);

    void AddQuad(Vector3 origin, Vector3 u, Vector3 v, int cellsU, int cellsV);
    void AddLathe(int segments, const std::vector<float>& radii, const std::vector<float>& heights,
                  const std::vector<Vector3>& profileNormals);
    void AddDisc(float y, float radius, int segments, bool up);

    PrimitiveType _type;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    bool _flat = false;
};

} // namespace Engine
