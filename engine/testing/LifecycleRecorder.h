#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// Writes "label:Method" into one shared journal for every lifecycle call it receives, so tests
// can pin the engine's call order across objects. Its setting `_label` names it in the journal
// (the object's name when empty).
class LifecycleRecorder : public Behaviour {
public:
    static void Reflect(Fields<LifecycleRecorder>& fields);

    static std::vector<std::string>& Journal();
    // Entries of the journal that end in ":Method", in order ("a", "b" for "a:Start", "b:Start").
    static std::vector<std::string> Who(const std::string& method);

    const std::string& label() const { return _label.empty() ? name() : _label; }
    int updates() const { return _updates; }
    // Run inside the next call of that method, once.
    void OnNext(std::string method, std::function<void()> action);
    Ref<GameObject> target() const { return _target; }

    // Class-wide count of Awake calls; tests check it survives scene reloads.
    static int s_awakeCount;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Record(const char* method);

    std::string _label;
    Ref<GameObject> _target; // any reference, for Instantiate remapping tests
    int _updates = 0;
    std::string _pendingMethod;
    std::function<void()> _pendingAction;
};

} // namespace Engine
