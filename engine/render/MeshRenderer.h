#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/PrimitiveType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// Draws one built-in mesh with one material at its object's placement.
class MeshRenderer : public Behaviour {
public:
    static void Reflect(Fields<MeshRenderer>& fields);

    PrimitiveType mesh() const { return _mesh; }
    void SetMesh(PrimitiveType mesh) { _mesh = mesh; }

    // The material as given, possibly shared with other renderers.
    Material* sharedMaterial() const { return _material.Get(); }
    void SetSharedMaterial(Material* material) { _material = material; }
    // This renderer's own material: the first call copies a shared material so that changes
    // affect this renderer alone (as in the mainstream engines). Null when none is set.
    Material* material();
    // Sets the material (shared, no copy is made).
    void SetMaterial(Material* material) {
        _material = material;
        _ownsMaterial = false;
    }

    // The colour the renderer draws with: the material's "_Color", or white without material.
    Color DrawColor() const;

    // Enabled renderers of active objects, in the order they were enabled. Renderers list
    // themselves, as cameras do, so drawing a frame walks only what can be drawn.
    static const std::vector<MeshRenderer*>& allEnabled();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PrimitiveType _mesh = PrimitiveType::Cube;
    Ref<Material> _material;
    bool _ownsMaterial = false;
};

} // namespace Engine
