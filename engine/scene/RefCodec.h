#pragma once

// How a Ref<T> setting is read from a scene file and copied with its hierarchy. Ref.h includes
// it, so a type with a Ref field reflects it without naming this header.

#include "engine/reflect/Codec.h"
#include "engine/reflect/CopyContext.h"
#include "engine/reflect/ReadContext.h"
#include "engine/scene/Ref.h"

#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class Component;
class GameObject;

namespace detail {

// Reads {"ref": id} or {"asset": path}, with an optional "component" type name; sets exactly one
// of `object` (scene or prefab object) and `asset` (a loaded data or text asset).
struct RefTarget {
    GameObject* object = nullptr;
    Object* asset = nullptr;
    std::string componentType;
};
RefTarget ReadRefTarget(const nlohmann::json& value, ReadContext& context, bool allowAsset, bool allowObject);
// The component of `object` named `typeName` (or the first that `fits`), or a FieldError naming
// `needed`, the type that fits.
Component* PickComponent(GameObject& object, const std::string& typeName, bool (*fits)(Component*),
                         const std::type_info& needed);
// The FieldError for an {"asset": path} reference whose asset is of another type than the field's.
[[noreturn]] void ThrowAssetTypeMismatch(const nlohmann::json& value, const std::type_info& needed);

} // namespace detail

template <typename X>
struct Codec<Ref<X>> {
    static void Read(const nlohmann::json& value, Ref<X>& out, ReadContext& context) {
        if (detail::IsNull(value)) {
            out.Reset();
            return;
        }
        if constexpr (std::is_same_v<X, GameObject>) {
            auto target = detail::ReadRefTarget(value, context, false, true);
            out = target.object;
        } else if constexpr (std::is_base_of_v<Component, X>) {
            auto target = detail::ReadRefTarget(value, context, false, true);
            Component* c = detail::PickComponent(
                *target.object, target.componentType,
                [](Component* c) { return dynamic_cast<X*>(c) != nullptr; }, typeid(X));
            out = static_cast<X*>(c);
        } else {
            static_assert(std::is_base_of_v<Object, X>, "references name objects, components or assets");
            auto target = detail::ReadRefTarget(value, context, true, false);
            auto* asset = dynamic_cast<X*>(target.asset);
            if (!asset) detail::ThrowAssetTypeMismatch(value, typeid(X));
            out = asset;
        }
    }
    static void Copy(const Ref<X>& source, Ref<X>& target, const CopyContext& context) {
        X* original = source.Get();
        target = original ? static_cast<X*>(context.Map(original)) : nullptr;
    }
};

} // namespace Engine
