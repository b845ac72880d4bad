/*
 * Holds the material slot of a renderer and swaps in a private copy when one is asked for.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/FieldCodec.h"

namespace Engine {

void Renderer::Reflect(Fields<Renderer>& fields) {
    fields.Field("_material", &Renderer::_material);
}

Material* Renderer::material() {
    Material* current = _material.Get();
    // Once copied, the same material is returned, so earlier changes to it are kept.
    if (!current || _ownsMaterial) return current;
    _material = Material::Instantiate(*current);
    _ownsMaterial = true;
    return _material.Get();
}

Color Renderer::DrawColor() const {
    const Material* m = _material.Get();
    return m ? m->color() : Color::white();
}

} // namespace Engine
