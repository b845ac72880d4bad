#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <memory>

class btCollisionShape;

namespace Engine {

class Rigidbody;
struct PhysicsBody;

// Base of the shapes the physics world collides. A collider on an object with a Rigidbody moves
// with that body (its shapes make up the body); one without is static ground or wall, placed where
// its transform is (moving the transform moves it at the next physics step). The shape follows the
// transform's world scale; a changed scale is picked up at the next step.
class Collider : public Component {
public:
    static void Reflect(Fields<Collider>& fields);
    ~Collider() override;

    // Offset of the shape in the object's local space.
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);

    // Null means the default surface (friction 0.6, no bounce, average combine).
    PhysicMaterial* sharedMaterial() const { return _material.Get(); }
    void SetSharedMaterial(PhysicMaterial* material) {
        _material = material;
        PhysicMaterial::NoteChange();
    }

    // The Rigidbody this collider is part of, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // Whether a moving body may carry this shape (an infinite plane may not).
    virtual bool CanMove() const { return true; }

    // Builds the physics shape at the given world scale. A degenerate size (zero, negative, not a
    // number) is made usable and reported once per build, naming the object.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Shapes whose size setters change the shape call this so the next step rebuilds it.
    void ShapeChanged();
    // The usable value of a size and a warning when it was not usable as given.
    float UsableSize(const char* what, float value) const;

private:
    friend class Physics;
    friend struct PhysicsInternals;

    Vector3 _center;
    Ref<PhysicMaterial> _material;

    // Owned by Physics: the static body of a collider without a Rigidbody.
    PhysicsBody* _staticBody = nullptr;
    // Kept by Physics: the moving body whose shapes hold this collider's, its place in the
    // world's list, and whether it waits to be (re)built.
    PhysicsBody* _inBody = nullptr;
    std::size_t _slot = 0;
    bool _queued = false;
    std::size_t _queueSlot = 0;
    bool _registered = false;
};

} // namespace Engine
