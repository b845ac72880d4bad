/*
 * Checks the geometry of the built-in primitive meshes on the CPU, without a renderer. One table
 * holds the expected half extents and flatness of each shape, and a single test walks it, fetching
 * each mesh and checking its vertices first and its triangles after. Vertex normals are verified
 * before the winding check relies on them.
 */
#include "engine/assets/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {

// A flat mesh has a half extent of zero along its normal. For solids `facing` is left empty and
// not read.
struct MeshCase {
    PrimitiveType type;
    Vector3 halfExtent;
    bool flat;
    Vector3 facing; // flat meshes: the one normal
};

const MeshCase kMeshes[] = {
    {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, false, {}},
    {PrimitiveType::Capsule, {0.25f, 0.5f, 0.25f}, false, {}},
    {PrimitiveType::Cylinder, {0.5f, 0.5f, 0.5f}, false, {}},
    {PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}, false, {}},
    {PrimitiveType::Plane, {0.5f, 0.0f, 0.5f}, true, {0, 1, 0}},
    {PrimitiveType::Quad, {0.5f, 0.5f, 0.0f}, true, {0, 0, -1}},
    {PrimitiveType::Circle, {0.5f, 0.0f, 0.5f}, true, {0, 1, 0}},
    {PrimitiveType::Square, {0.5f, 0.0f, 0.5f}, true, {0, 1, 0}},
};

TEST(MeshTest, EveryPrimitiveFitsTheUnitBoxAndFacesOutward) {
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const Mesh& mesh = Mesh::Get(c.type);
        EXPECT_EQ(&Mesh::Get(c.type), &mesh); // made once
        EXPECT_EQ(mesh.type(), c.type);
        EXPECT_EQ(mesh.isFlat(), c.flat);
        ASSERT_FALSE(mesh.indices().empty());
        // The triangle loop below reads three indices at a time, so a remainder would take it past
        // the end.
        ASSERT_EQ(mesh.indices().size() % 3, 0u);

        // Starts inside out, so the first vertex replaces both corners.
        Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        for (const Mesh::Vertex& v : mesh.vertices()) {
            lo = Vector3(std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                         std::min(lo.z, v.position.z));
            hi = Vector3(std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                         std::max(hi.z, v.position.z));
            // Solids are centred on the origin, so a vertex's position is also its direction from
            // the centre. On a cylinder's top cap the normal (0, 1, 0) and a height of 0.5 give a
            // dot product of 0.5.
            ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
            if (c.flat)
                ASSERT_EQ(v.normal, c.facing);
            else
                ASSERT_GT(Vector3::Dot(v.normal, v.position),
                          0.0f); // closed solids: normals point away from the centre
        }
        // Checked from both sides: the mesh must reach its box as well as stay within it.
        EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-5f);
        EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-5f);
        EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-5f);
        EXPECT_NEAR(lo.x, -c.halfExtent.x, 1e-5f);
        EXPECT_NEAR(lo.y, -c.halfExtent.y, 1e-5f);
        EXPECT_NEAR(lo.z, -c.halfExtent.z, 1e-5f);

        // The renderer culls back faces by winding: every triangle must turn the way its normals point.
        const auto& v = mesh.vertices();
        for (std::size_t i = 0; i < mesh.indices().size(); i += 3) {
            const std::uint32_t ia = mesh.indices()[i], ib = mesh.indices()[i + 1],
                                ic = mesh.indices()[i + 2];
            ASSERT_LT(std::max({ia, ib, ic}), v.size());
            // The cross product points to the side the winding faces: corners (0, 0, 0), (0, 0,
            // 1), (1, 0, 0) give (0, 1, 0), upward as a plane needs.
            const Vector3 turn =
                Vector3::Cross(v[ib].position - v[ia].position, v[ic].position - v[ia].position);
            // A triangle without area has no direction, and its zero dot product would fail the
            // strict check below.
            if (turn.magnitude() < 1e-7f) continue; // the collapsed triangles at a sphere's poles
            const Vector3 normal = v[ia].normal + v[ib].normal + v[ic].normal;
            ASSERT_GT(Vector3::Dot(turn, normal), 0.0f) << "triangle " << i / 3;
        }
    }
}

} // namespace
