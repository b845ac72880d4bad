#pragma once

#include "engine/assets/PrimitiveType.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// Draws one built-in mesh with one material at its object's placement.
class MeshRenderer : public Renderer {
public:
    static void Reflect(Fields<MeshRenderer>& fields);

    PrimitiveType mesh() const { return _mesh; }
    void SetMesh(PrimitiveType mesh) { _mesh = mesh; }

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
};

} // namespace Engine
