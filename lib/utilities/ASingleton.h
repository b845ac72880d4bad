#pragma once

#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "lib/utilities/TypeFullName.h"

#include <mutex>

namespace Brindle::Miscellaneous {

/// Base of a component type that has one lazily found or created instance:
///
///    class Music : public ASingleton<Music> { ... };   // Music::Instance()
///
/// Instance() returns the first active Music in the loaded scenes, or makes an object named
/// "<full type name> (Singleton)" that survives scene loads and holds a new Music. Once the
/// application quits or any Music is destroyed, the type is shut down for the rest of the run:
/// Instance() then answers nullptr with a warning, so code running during teardown cannot bring a
/// new instance back to life. T must be registered with the engine's TypeRegistry (it is added
/// through it). A derived type that overrides OnDestroy or OnApplicationQuit calls the base one.
template <typename T>
class ASingleton : public Engine::Behaviour {
public:
    /// The instance: the first active T found, else a new object named after T with one; null with
    /// a warning once the program is shutting down.
    static T* Instance() {
        if (_shuttingDown) {
            Engine::Debug::LogWarning("[Singleton] Instance '" + Utilities::TypeFullName<T>() +
                                      "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) _instance = Engine::Object::FindObjectOfType<T>();
        if (!_instance) {
            Engine::GameObject* holder =
                Engine::GameObject::Create(Utilities::TypeFullName<T>() + " (Singleton)");
            _instance = holder->AddComponent<T>();
            Engine::Object::DontDestroyOnLoad(holder);
        }
        return _instance.Get();
    }

protected:
    ASingleton() = default;

    void OnApplicationQuit() override { _shuttingDown = true; }
    void OnDestroy() override { _shuttingDown = true; }

private:
    static inline bool _shuttingDown = false;
    static inline std::mutex _lock;
    static inline Engine::Ref<T> _instance;
};

} // namespace Brindle::Miscellaneous
