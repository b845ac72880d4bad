/*
 * Turns the call list of a scene file into resolved targets and methods, runs it, and carries it
 * over when its owner is copied. Reading does the checking: it matches each method name and
 * argument against the target's type, so Invoke can run a call without looking at names again. A
 * call with a null method means SetActive on the object itself, a convention that Read and Invoke
 * share.
 */
#include "engine/scene/CallbackList.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/NullReadContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

namespace Engine {

void CallbackList::Invoke() {
    // Index loop: a call may load a scene or change this list's owner.
    for (std::size_t i = 0; i < _calls.size(); ++i) {
        const Call& call = _calls[i];
        // Resolved just before its own call, so a target that an earlier call destroyed is
        // skipped.
        Object* target = call.target.Get();
        if (!target) continue;
        if (call.method) {
            call.method->call(target, call.argument);
        } else if (auto* go = dynamic_cast<GameObject*>(target)) {
            // std::get throws unless the argument holds a bool. Read ensures that for null-method
            // calls; code that uses SetCalls directly must do the same.
            go->SetActive(std::get<bool>(call.argument));
        }
    }
    _listeners.Invoke();
}

namespace {

// The argument must be present exactly when the parameter asks for one. Each case returns a value
// of the parameter's own type, since the variant's active alternative is what the call later
// unpacks.
MethodArgument ReadArgument(const nlohmann::json& call, MethodInfo::Parameter parameter,
                            const std::string& method) {
    using P = MethodInfo::Parameter;
    const bool has = call.contains("argument");
    if (parameter == P::None) {
        if (has) throw FieldError("method \"" + method + "\" takes no argument");
        return std::monostate{};
    }
    if (!has) throw FieldError("method \"" + method + "\" needs an \"argument\"");
    const auto& a = call["argument"];
    NullReadContext none;
    switch (parameter) {
    case P::Bool: {
        bool v = false;
        Codec<bool>::Read(a, v, none);
        return v;
    }
    case P::Int: {
        int v = 0;
        Codec<int>::Read(a, v, none);
        return v;
    }
    case P::Float:
        return detail::ReadNumber(a);
    case P::String: {
        std::string v;
        Codec<std::string>::Read(a, v, none);
        return v;
    }
    case P::None:
        break;
    }
    return std::monostate{};
}

} // namespace

void Codec<CallbackList>::Read(const nlohmann::json& value, CallbackList& out, ReadContext& context) {
    if (!value.is_array()) throw FieldError("expected a list of calls, found " + detail::JsonKind(value));
    // Filled aside and handed over at the end, so an error in any entry leaves the calls in `out`
    // as they were.
    std::vector<CallbackList::Call> calls;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto& item = value[i];
        try {
            if (!item.is_object() || !item.contains("target") || !item.contains("method") ||
                !item["method"].is_string())
                throw FieldError(
                    "a call is {\"target\": {\"ref\": id, \"component\": type}, \"method\": name}");
            for (const auto& [key, _] : item.items()) {
                // A misspelt key such as "argumnt" is an error here rather than silently ignored.
                if (key != "target" && key != "method" && key != "argument")
                    throw FieldError("unknown key \"" + key + "\" in a call");
            }
            const std::string method = item["method"].get<std::string>();
            auto target = detail::ReadRefTarget(item["target"], context, false, true);
            CallbackList::Call call;
            if (target.componentType.empty()) {
                if (method != "SetActive")
                    throw FieldError("a call on a scene object itself can only be \"SetActive\"; name a "
                                     "\"component\" for \"" +
                                     method + "\"");
                // `method` stays null, which Invoke takes as SetActive.
                call.target = target.object;
                call.argument = ReadArgument(item, MethodInfo::Parameter::Bool, method);
            } else {
                Component* c = detail::PickComponent(
                    *target.object, target.componentType, [](Component*) { return true; }, typeid(Component));
                const MethodInfo* m = c->type()->FindMethod(method);
                if (!m) {
                    std::string known;
                    for (const auto& candidate : c->type()->methods)
                        known += (known.empty() ? "" : ", ") + candidate.name;
                    throw FieldError(
                        target.componentType + " has no method \"" + method + "\"" +
                        (known.empty() ? std::string(" (it has none)") : " (it has: " + known + ")"));
                }
                call.target = c;
                // Only the pointer is kept, so the type's method table must outlive the list.
                call.method = m;
                call.argument = ReadArgument(item, m->parameter, method);
            }
            calls.push_back(std::move(call));
        } catch (const FieldError& e) {
            // Puts the entry's index into the error: a fault in the third call is reported within
            // "[2]".
            throw e.Within("[" + std::to_string(i) + "]");
        }
    }
    out.SetCalls(std::move(calls));
}

// Method and argument carry over unchanged, so Map must give an object the method fits. Targets
// already gone are left as they are, and listeners added by code are not copied.
void Codec<CallbackList>::Copy(const CallbackList& source, CallbackList& target, const CopyContext& context) {
    std::vector<CallbackList::Call> calls = source.calls();
    for (auto& call : calls) {
        if (Object* original = call.target.Get()) call.target = context.Map(original);
    }
    target.SetCalls(std::move(calls));
}

} // namespace Engine
