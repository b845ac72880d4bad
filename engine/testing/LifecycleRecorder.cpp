/*
 * Each lifecycle override hands its own method name to Record, which appends an entry to the
 * static journal and then runs the waiting OnNext action if it was meant for that method. The
 * journal and s_awakeCount are shared by all recorders and nothing here clears them, so entries
 * pile up until a caller empties the vector that Journal returns.
 */
#include "engine/testing/LifecycleRecorder.h"

#include "engine/reflect/FieldCodec.h"

namespace Engine {

int LifecycleRecorder::s_awakeCount = 0;

void LifecycleRecorder::Reflect(Fields<LifecycleRecorder>& fields) {
    fields.Name("LifecycleRecorder");
    fields.Field("_label", &LifecycleRecorder::_label);
    fields.Field("_target", &LifecycleRecorder::_target);
}

std::vector<std::string>& LifecycleRecorder::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> LifecycleRecorder::Who(const std::string& method) {
    std::vector<std::string> out;
    const std::string suffix = ":" + method;
    for (const std::string& e : Journal()) {
        // The colon in the suffix keeps Who("Update") from matching "a:LateUpdate". An entry with
        // an empty label is no longer than the suffix and is left out.
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.substr(0, e.size() - suffix.size()));
    }
    return out;
}

void LifecycleRecorder::OnNext(std::string method, std::function<void()> action) {
    _pendingMethod = std::move(method);
    _pendingAction = std::move(action);
}

void LifecycleRecorder::Record(const char* method) {
    Journal().push_back(label() + ":" + method);
    if (_pendingAction && _pendingMethod == method) {
        // The action is moved out and the slot cleared before the call, so the action can queue a
        // new one with OnNext, or reach Record again, without running twice.
        auto action = std::move(_pendingAction);
        _pendingAction = nullptr;
        _pendingMethod.clear();
        action();
    }
}

void LifecycleRecorder::Awake() {
    ++s_awakeCount;
    Record("Awake");
}
void LifecycleRecorder::OnEnable() {
    Record("OnEnable");
}
void LifecycleRecorder::Start() {
    Record("Start");
}
void LifecycleRecorder::Update() {
    ++_updates;
    Record("Update");
}
void LifecycleRecorder::LateUpdate() {
    Record("LateUpdate");
}
void LifecycleRecorder::FixedUpdate() {
    Record("FixedUpdate");
}
void LifecycleRecorder::OnDisable() {
    Record("OnDisable");
}
void LifecycleRecorder::OnDestroy() {
    Record("OnDestroy");
}
void LifecycleRecorder::OnApplicationQuit() {
    Record("OnApplicationQuit");
}

} // namespace Engine
