/*
 * Wires the hopper's states into a trigger-driven machine and shows which one is current. The
 * states raise Go, Stop, Hop and Land themselves, while Update adds a hop on Space, runs the base
 * machine and then compares the state with the last one shown.
 */
#include "game/demos/HopperContext.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Text.h"
#include "game/demos/HopperStates.h"

void HopperContext::Reflect(Engine::Fields<HopperContext>& fields) {
    fields.Name("HopperContext");
    fields.Inherit<AEnumContext<HopperTrigger>>();
    fields.Field("_label", &HopperContext::_label);
}

HopperContext::State* HopperContext::InitialState() const {
    return GetComponent<HopperRest>();
}

void HopperContext::Awake() {
    AEnumContext::Awake();
    AddEdge<HopperRest, HopperRun>(HopperTrigger::Go);
    AddEdge<HopperRun, HopperRest>(HopperTrigger::Stop);
    AddEdge<HopperHop>(HopperTrigger::Hop);
    AddEdge<HopperHop, HopperRest>(HopperTrigger::Land);
}

const char* HopperContext::CurrentLabel() const {
    const auto* state = dynamic_cast<const HopperState*>(CurrentState());
    return state ? state->Label() : "?";
}

void HopperContext::Update() {
    // Space is ignored in mid-hop, so a hop cannot be restarted before it lands.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space) && CurrentState() != GetComponent<HopperHop>())
        SetTrigger(HopperTrigger::Hop);
    AEnumContext::Update();
    if (CurrentState() != _shown) {
        // The first state shown replaces null and is not counted as a change.
        if (_shown) ++_changes;
        _shown = CurrentState();
        Engine::Debug::Log(std::string("hopper demo: ") + CurrentLabel());
        if (Engine::Text* label = _label.Get())
            label->SetText(std::string(CurrentLabel()) + " (Space to hop)");
    }
}
