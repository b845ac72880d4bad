#pragma once

#include "engine/core/Quaternion.h"
#include "engine/render/AnimatorClip.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// Named triggers switching between small procedural clips. A trigger takes effect at the
// animator's next update (as in the mainstream engines), resetting the parts of the state it
// leaves to their rest pose. `speed` scales the clip's time. Setting:
//   {"type": "Animator", "_defaultState": "idle", "_clips": [
//      {"state": "idle"},
//      {"state": "climb", "swings": [{"part": {"ref": "legL"}, "degrees": 35, "cyclesPerSecond": 2}]}]}
class Animator : public Behaviour {
public:
    static void Reflect(Fields<Animator>& fields);

    // Queues a switch to the state of that trigger. An unknown trigger is reported once per name.
    void SetTrigger(const std::string& name);
    void ResetTrigger();
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    const std::string& currentState() const {
        return _current < 0 ? _none : _clips[static_cast<std::size_t>(_current)].state;
    }
    bool IsInState(const std::string& state) const { return currentState() == state; }
    // Triggers fired so far, for tests and debugging.
    int triggerCount() const { return _triggerCount; }
    const std::string& lastTrigger() const { return _lastTrigger; }

protected:
    void Awake() override;
    void Update() override;

private:
    int FindClip(const std::string& trigger) const;
    void Enter(int clip);
    void RestPose(int clip);

    std::vector<AnimatorClip> _clips;
    std::string _defaultState;

    struct Rest {
        Quaternion rotation;
        Vector3 position;
    };
    std::vector<std::vector<Rest>> _rest; // per clip, per swing
    int _current = -1;
    int _pending = -1;
    float _speed = 1.0f;
    float _time = 0.0f;
    int _triggerCount = 0;
    std::string _lastTrigger;
    std::vector<std::string> _reported;
    std::string _none;
};

} // namespace Engine
