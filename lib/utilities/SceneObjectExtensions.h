#pragma once

#include "engine/scene/GameObject.h"

namespace Brindle::Extensions {

/// The object's component of type T, added first when it has none (T must be registered with the
/// engine's TypeRegistry to be added).
template <typename T>
T* GetOrAddComponent(Engine::GameObject& gameObject) {
    if (T* found = gameObject.GetComponent<T>()) return found;
    return gameObject.AddComponent<T>();
}

} // namespace Brindle::Extensions
