/*
 * Finds the components at and below this object that implement IInitializable and runs them in the
 * order found. Awake gathers the list, and Initialize runs it, either from Awake when the
 * serialized flag is set or through the reflected method.
 */
#include "lib/utilities/Initializater.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/utilities/IInitializable.h"

namespace Brindle::Miscellaneous {

void Initializater::Reflect(Engine::Fields<Initializater>& fields) {
    fields.Name("Initializater");
    fields.Field("_initializeOnAwake", &Initializater::_initializeOnAwake);
    fields.Method("Initialize", &Initializater::Initialize);
}

void Initializater::Awake() {
    Collect();
    if (_initializeOnAwake) Initialize();
}

void Initializater::Collect() {
    _inits.clear();
    for (Engine::Component* c : GetComponentsInChildren<Engine::Component>()) {
        // IInitializable is separate from Component, so only a runtime cast can find it.
        if (auto* init = dynamic_cast<IInitializable*>(c))
            _inits.push_back(Entry{Engine::Ref<Engine::Component>(c), init});
    }
}

void Initializater::Initialize() {
    // A list that already has entries is not refreshed here, so components added after it was
    // gathered are not run.
    if (_inits.empty()) Collect();
    for (const Entry& entry : _inits) {
        if (entry.component) entry.init->Initialize();
    }
}

} // namespace Brindle::Miscellaneous
