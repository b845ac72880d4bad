#pragma once

#include "engine/core/Event.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {

// A list of calls set up in a scene file, plus listeners added by code: what a button runs when
// clicked, or a window when it opens. Scene files write it as a list:
//   "_onClick": [ {"target": {"ref": "manager", "component": "DemoManager"}, "method": "StartGame"},
//                 {"target": {"ref": "menu"}, "method": "SetActive", "argument": false} ]
// Each call names a method the target's type lists in its Reflect (Fields::Method), or
// "SetActive" on a scene object. Calls whose target is gone are skipped.
class CallbackList {
public:
    struct Call {
        Ref<Object> target;
        const MethodInfo* method = nullptr; // null: GameObject::SetActive
        MethodArgument argument;
    };

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    // The scene's calls in order, then the code's listeners.
    void Invoke();

    const std::vector<Call>& calls() const { return _calls; }
    void SetCalls(std::vector<Call> calls) { _calls = std::move(calls); }
    Event<>& listeners() { return _listeners; }

private:
    std::vector<Call> _calls;
    Event<> _listeners;
};

template <>
struct Codec<CallbackList> {
    static void Read(const nlohmann::json& value, CallbackList& out, ReadContext& context);
    static void Copy(const CallbackList& source, CallbackList& target, const CopyContext& context);
};

} // namespace Engine
