#pragma once

#include "engine/scene/Ref.h"
#include "game/demos/HopperTrigger.h"
#include "lib/automaton/AEnumContext.h"

#include <string>

namespace Engine {
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The hopper demo's state machine: rest -> run -> rest, a hop from any state on Space (and after
// every second run), back to rest on landing. The label names the current state, and each
// change is logged.
class HopperContext final : public Brindle::Automaton::AEnumContext<HopperTrigger> {
public:
    static void Reflect(Engine::Fields<HopperContext>& fields);

    // The number of state changes so far.
    int Changes() const { return _changes; }
    const char* CurrentLabel() const;

protected:
    State* InitialState() const override;
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Text> _label;
    const State* _shown = nullptr;
    int _changes = 0;
};
