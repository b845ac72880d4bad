#include "engine/render/MeshRenderer.h"

#include "engine/reflect/FieldCodec.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<MeshRenderer*>& EnabledMeshRenderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
} // namespace

void MeshRenderer::OnEnable() {
    EnabledMeshRenderers().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = EnabledMeshRenderers();
    list.erase(std::find(list.begin(), list.end(), this));
}

const std::vector<MeshRenderer*>& MeshRenderer::allEnabled() {
    return EnabledMeshRenderers();
}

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
