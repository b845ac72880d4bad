#include "engine/render/MeshRenderer.h"

#include "engine/reflect/FieldCodec.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<MeshRenderer*>& EnabledMeshRenderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

// Every awake one may be enabled at once: the list has room for them all from their wake on, so
// switching one on in a frame (a pooled copy lent) never grows it.
std::size_t g_awakeMeshRenderers = 0;
void MakeRoomForAwakeMeshRenderer() {
    auto& list = EnabledMeshRenderers();
    if (list.capacity() < ++g_awakeMeshRenderers)
        list.reserve(std::max(g_awakeMeshRenderers, 2 * list.capacity()));
}
} // namespace

void MeshRenderer::Awake() {
    MakeRoomForAwakeMeshRenderer();
}

void MeshRenderer::OnDestroy() {
    --g_awakeMeshRenderers;
}

void MeshRenderer::OnEnable() {
    EnabledMeshRenderers().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = EnabledMeshRenderers();
    // From the back: the one switched off is most often the one just switched on (a pooled stair
    // lent and its step hidden until it pops in), and the list holds every lit stair.
    list.erase(std::find(list.rbegin(), list.rend(), this).base() - 1);
}

const std::vector<MeshRenderer*>& MeshRenderer::allEnabled() {
    return EnabledMeshRenderers();
}

void MeshRenderer::Reflect(Fields<MeshRenderer>& fields) {
    fields.Name("MeshRenderer");
    fields.Field("_mesh", &MeshRenderer::_mesh);
    fields.Inherit<Renderer>();
}

} // namespace Engine
