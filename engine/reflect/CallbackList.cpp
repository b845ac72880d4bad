#include "engine/reflect/CallbackList.h"

#include "engine/scene/GameObject.h"

namespace Engine {

void CallbackList::Invoke() {
    // Index loop: a call may load a scene or change this list's owner.
    for (std::size_t i = 0; i < _calls.size(); ++i) {
        const Call& call = _calls[i];
        Object* target = call.target.Get();
        if (!target) continue;
        if (call.method) {
            call.method->call(target, call.argument);
        } else if (auto* go = dynamic_cast<GameObject*>(target)) {
            go->SetActive(std::get<bool>(call.argument));
        }
    }
    _listeners.Invoke();
}

} // namespace Engine
