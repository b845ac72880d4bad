#include "engine/render/MeshRenderer.h"

#include "engine/reflect/FieldCodec.h"

namespace Engine {

void MeshRenderer::Reflect(Fields<MeshRenderer>& fields) {
    fields.Name("MeshRenderer");
    fields.Field("_mesh", &MeshRenderer::_mesh);
    fields.Field("_material", &MeshRenderer::_material);
}

Material* MeshRenderer::material() {
    Material* current = _material.Get();
    if (!current || _ownsMaterial) return current;
    _material = Material::Instantiate(*current);
    _ownsMaterial = true;
    return _material.Get();
}

Color MeshRenderer::DrawColor() const {
    const Material* m = _material.Get();
    return m ? m->color() : Color::white();
}

} // namespace Engine
