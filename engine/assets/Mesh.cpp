/*
 * Builds each primitive as vertices and triangle indices from three generators: a flat grid, a
 * profile turned around the y axis, and a disc. The constructor picks the generators for a type,
 * and Get keeps one finished mesh per type. A generator appends after what is already there and
 * offsets its indices by the vertex count it found, so calls can be combined in one mesh.
 */
#include "engine/assets/Mesh.h"

#include "engine/core/Mathf.h"

#include <array>
#include <cstddef>
#include <memory>

namespace Engine {

namespace {

constexpr int kSegments = 32; // around the y axis
constexpr int kStacks = 16;   // pole to pole on a sphere
constexpr int kCapStacks = 8; // per hemisphere of a capsule

} // namespace

// The slots follow the enum's numeric values. An index outside the array, including a negative
// value, which turns into a huge size_t, falls back to the cube.
const Mesh& Mesh::Get(PrimitiveType type) {
    static const std::array<std::unique_ptr<Mesh>, PRIMITIVE_TYPE_COUNT> meshes = [] {
        std::array<std::unique_ptr<Mesh>, PRIMITIVE_TYPE_COUNT> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i].reset(new Mesh(static_cast<PrimitiveType>(i)));
        return all;
    }();
    const auto index = static_cast<std::size_t>(type);
    return *meshes[index < meshes.size() ? index : static_cast<std::size_t>(PrimitiveType::Cube)];
}

Mesh::Mesh(PrimitiveType type) : _type(type) {
    switch (type) {
    case PrimitiveType::Cube:
        // The outward side follows from the order of the two edges, as AddQuad takes u x v for the
        // normal: here y x z gives +x. Swapping them turns the face inside out, which is how the
        // -x face below is made.
        AddQuad({0.5f, -0.5f, -0.5f}, {0, 1, 0}, {0, 0, 1}, 1, 1);  // +x
        AddQuad({-0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0}, 1, 1); // -x
        AddQuad({-0.5f, 0.5f, -0.5f}, {0, 0, 1}, {1, 0, 0}, 1, 1);  // +y
        AddQuad({-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1}, 1, 1); // -y
        AddQuad({-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0}, 1, 1);  // +z
        AddQuad({-0.5f, -0.5f, -0.5f}, {0, 1, 0}, {1, 0, 0}, 1, 1); // -z
        break;
    case PrimitiveType::Plane:
        AddQuad({-0.5f, 0.0f, -0.5f}, {0, 0, 1}, {1, 0, 0}, 10, 10);
        _flat = true;
        break;
    case PrimitiveType::Square:
        AddQuad({-0.5f, 0.0f, -0.5f}, {0, 0, 1}, {1, 0, 0}, 1, 1);
        _flat = true;
        break;
    case PrimitiveType::Quad:
        AddQuad({-0.5f, -0.5f, 0.0f}, {0, 1, 0}, {1, 0, 0}, 1, 1);
        _flat = true;
        break;
    case PrimitiveType::Circle:
        AddDisc(0.0f, 0.5f, kSegments * 2, true);
        _flat = true;
        break;
    case PrimitiveType::Cylinder:
        // Two rings make the side. The caps bring their own vertices with vertical normals, so
        // shading does not blend across the rim.
        AddLathe(kSegments, {0.5f, 0.5f}, {-0.5f, 0.5f}, {{1, 0, 0}, {1, 0, 0}});
        AddDisc(0.5f, 0.5f, kSegments, true);
        AddDisc(-0.5f, 0.5f, kSegments, false);
        break;
    case PrimitiveType::Sphere:
    case PrimitiveType::Capsule: {
        // Profiles as (radius, height, normal in the x-y half plane), bottom to top.
        std::vector<float> radii, heights;
        std::vector<Vector3> normals;
        // For the sphere, k = 0 is -90 degrees (radius about 0, height -0.5), k = 8 the equator
        // (radius 0.5, height 0) and k = 16 the top.
        auto arc = [&](float radius, float centreY, float fromDeg, float toDeg, int steps) {
            for (int k = 0; k <= steps; ++k) {
                const float phi = Mathf::Lerp(fromDeg, toDeg, static_cast<float>(k) / steps) * Mathf::Deg2Rad;
                radii.push_back(radius * Mathf::Cos(phi));
                heights.push_back(centreY + radius * Mathf::Sin(phi));
                normals.emplace_back(Mathf::Cos(phi), Mathf::Sin(phi), 0.0f);
            }
        };
        if (type == PrimitiveType::Sphere) {
            arc(0.5f, 0.0f, -90.0f, 90.0f, kStacks);
        } else {
            arc(0.25f, -0.25f, -90.0f, 0.0f, kCapStacks);
            // Both arcs have a ring of radius 0.25 at 0 degrees, one at height -0.25 and one at
            // 0.25. AddLathe joins these neighbouring rings, and that band is the straight side of
            // the capsule.
            arc(0.25f, 0.25f, 0.0f, 90.0f, kCapStacks);
        }
        AddLathe(kSegments, radii, heights, normals);
        break;
    }
    }
}

// Lays out (cellsU + 1) x (cellsV + 1) shared vertices, with u running fastest, then two triangles
// per cell. The plane's 10 x 10 cells give 121 vertices and 200 triangles. Both cell counts must
// be at least 1.
void Mesh::AddQuad(Vector3 origin, Vector3 u, Vector3 v, int cellsU, int cellsV) {
    const Vector3 normal = Vector3::Cross(u, v).normalized();
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    for (int j = 0; j <= cellsV; ++j)
        for (int i = 0; i <= cellsU; ++i) {
            const Vector3 p =
                origin + u * (static_cast<float>(i) / cellsU) + v * (static_cast<float>(j) / cellsV);
            _vertices.push_back({p, normal});
        }
    const auto row = static_cast<std::uint32_t>(cellsU + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cellsV); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cellsU); ++i) {
            const std::uint32_t a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            _indices.insert(_indices.end(), {a, b, c, a, c, d});
        }
}

// The three profile lists must be equally long and run from bottom to top; in the other order the
// triangles would face inward. Where the radius shrinks to a pole the ring's points meet, so one
// triangle of each cell there has practically no area.
void Mesh::AddLathe(int segments, const std::vector<float>& radii, const std::vector<float>& heights,
                    const std::vector<Vector3>& profileNormals) {
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    const auto rings = static_cast<std::uint32_t>(radii.size());
    const auto ring = static_cast<std::uint32_t>(segments + 1); // the seam is doubled
    for (std::uint32_t k = 0; k < rings; ++k)
        for (int i = 0; i <= segments; ++i) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(i) / segments;
            const float c = Mathf::Cos(theta), s = Mathf::Sin(theta);
            const Vector3 n = profileNormals[k];
            _vertices.push_back({{radii[k] * c, heights[k], radii[k] * s}, Vector3(n.x * c, n.y, n.x * s)});
        }
    for (std::uint32_t k = 0; k + 1 < rings; ++k)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t a = base + k * ring + i, b = a + ring, c = b + 1, d = a + 1;
            _indices.insert(_indices.end(), {a, b, c, a, c, d});
        }
}

void Mesh::AddDisc(float y, float radius, int segments, bool up) {
    const Vector3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<std::uint32_t>(_vertices.size());
    _vertices.push_back({{0.0f, y, 0.0f}, normal});
    for (int i = 0; i < segments; ++i) {
        const float theta = 2.0f * Mathf::PI * static_cast<float>(i) / segments;
        _vertices.push_back({{radius * Mathf::Cos(theta), y, radius * Mathf::Sin(theta)}, normal});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        const std::uint32_t a = centre + 1 + i;
        // The modulo joins the last rim point to the first. No doubled seam is needed, as all
        // vertices of a disc share one normal.
        const std::uint32_t b = centre + 1 + (i + 1) % static_cast<std::uint32_t>(segments);
        if (up)
            _indices.insert(_indices.end(), {centre, b, a});
        else
            _indices.insert(_indices.end(), {centre, a, b});
    }
}

} // namespace Engine
