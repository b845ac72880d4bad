/*
 * Enters the engine's asset, audio, render, scene and UI types in the type registry, one call for
 * each. Nothing here runs by itself at program start, so the function has to be called before
 * these types are looked up by name. The list holds no physics components.
 */
#include "engine/platform/EngineTypes.h"

#include "engine/assets/Material.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

namespace Engine {

// The types are passed as template arguments, so a new entry needs its header among the includes
// as well as its line here; a type without a line is not registered by this call.
void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<TextAsset>();
    TypeRegistry::Register<Material>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<LineRenderer>();
    TypeRegistry::Register<ParticleSystem>();
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<Text>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<EventSystem>();
    TypeRegistry::Register<InputField>();
    TypeRegistry::Register<Sprite>();
    TypeRegistry::Register<UILineRenderer>();
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<AudioClip>();
    TypeRegistry::Register<AudioSource>();
    TypeRegistry::Register<AudioListener>();
}

} // namespace Engine
