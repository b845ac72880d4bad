#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {

template <typename T>
struct Fields;

// Base of what draws with a material (mesh and line renderers): the material slot and the colour
// it gives.
class Renderer : public Behaviour {
public:
    static void Reflect(Fields<Renderer>& fields);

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

private:
    Ref<Material> _material;
    bool _ownsMaterial = false;
};

} // namespace Engine
