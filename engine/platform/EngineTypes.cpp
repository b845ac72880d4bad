#include "engine/platform/EngineTypes.h"

#include "engine/assets/Material.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace Engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<TextAsset>();
    TypeRegistry::Register<Material>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<ParticleSystem>();
    TypeRegistry::Register<Animator>();
}

} // namespace Engine
