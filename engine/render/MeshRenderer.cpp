/*
 * Keeps the shared list of enabled mesh renderers up to date from the component's life-cycle calls
 * and describes the fields to reflection. Awake and OnDestroy report to the same list that
 * OnEnable and OnDisable add to and remove from.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/FieldCodec.h"

#include "engine/scene/EnabledList.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
EnabledList<MeshRenderer>& EnabledMeshRenderers() {
    static EnabledList<MeshRenderer> list;
    return list;
}

} // namespace

void MeshRenderer::Awake() {
    EnabledMeshRenderers().Woken();
}

void MeshRenderer::OnDestroy() {
    EnabledMeshRenderers().Destroyed();
}

void MeshRenderer::OnEnable() {
    EnabledMeshRenderers().Add(this);
}

void MeshRenderer::OnDisable() {
    EnabledMeshRenderers().Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::allEnabled() {
    return EnabledMeshRenderers().items();
}

void MeshRenderer::Reflect(Fields<MeshRenderer>& fields) {
    fields.Name("MeshRenderer");
    fields.Field("_mesh", &MeshRenderer::_mesh);
    fields.Inherit<Renderer>();
}

} // namespace Engine
