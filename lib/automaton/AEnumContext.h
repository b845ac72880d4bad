#pragma once

#include "engine/core/Debug.h"
#include "engine/reflect/EnumTable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "lib/automaton/AEnumContextState.h"
#include "lib/automaton/TypeNames.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Brindle::Automaton {

/// A state machine of components driven by the values of an enumeration. The states are
/// AEnumContextState<Triggers> components on the context's own scene object; a derived context
/// names the initial state and declares the edges, as a rule in its Awake (after calling this
/// Awake):
///
///    enum class DoorTrigger { Open, Close };   // with a ReflectEnum table (engine/reflect/EnumTable.h)
///    class Door : public AEnumContext<DoorTrigger> {
///        AEnumContextState<DoorTrigger>* InitialState() const override { return GetComponent<Closed>(); }
///        void Awake() override {
///            AEnumContext::Awake();
///            AddEdge<Closed, Opened>(DoorTrigger::Open);
///            AddEdge<Closed>(DoorTrigger::Close);    // from any state
///        }
///    };
///
/// SetTrigger takes the current state's own edge on the trigger, else the any-state edge; the
/// move runs the old state's OnExit, then the new state's OnEntry (the context still reports the
/// old state meanwhile), then makes the new state current. A target equal to the current state is
/// a move like any other. Trigger names in messages come from the enumeration's ReflectEnum table.
template <typename Triggers>
class AEnumContext : public Engine::Behaviour {
    static_assert(std::is_enum_v<Triggers>, "triggers are the values of an enumeration");

public:
    using State = AEnumContextState<Triggers>;

    /// When the current state ticks.
    enum class TickMode : std::int32_t {
        Update = 0,       // in every frame's Update
        PhysicsStep = 1,  // in every FixedUpdate
        AfterUpdates = 2, // in every LateUpdate
    };

    /// A derived context lists this setting with fields.Inherit<AEnumContext<Triggers>>().
    static void Reflect(Engine::Fields<AEnumContext>& fields) {
        fields.Field("_tickMode", &AEnumContext::_tickMode);
    }

    friend const Engine::EnumTable<TickMode>& ReflectEnum(TickMode) {
        static const Engine::EnumTable<TickMode> table{{"Update", TickMode::Update},
                                                       {"PhysicsStep", TickMode::PhysicsStep},
                                                       {"AfterUpdates", TickMode::AfterUpdates}};
        return table;
    }

    /// Fires `trigger`; with no edge for it, logs "There's no event <name> for <state type>" at
    /// error level and stays.
    void SetTrigger(Triggers trigger);

    /// The state whose OnTick runs, or null before the initial state is entered (and when there is none).
    /// During a move it is still the old state until the new one's OnEntry has run.
    State* CurrentState() const { return _currentState; }

protected:
    /// The state the context starts in when it wakes (its OnEntry is not called).
    virtual State* InitialState() const = 0;

    void Awake() override;
    void Update() override {
        if (_tickMode == TickMode::Update) Tick();
    }
    void FixedUpdate() override {
        if (_tickMode == TickMode::PhysicsStep) Tick();
    }
    void LateUpdate() override {
        if (_tickMode == TickMode::AfterUpdates) Tick();
    }

    /// Each throws std::runtime_error("Event <name> already assigned.") for a second edge on the
    /// same trigger from the same state (or from any state), and std::invalid_argument for a
    /// missing state.
    void AddEdge(State* from, State* to, Triggers trigger);
    void AddEdge(State* to, Triggers trigger);
    template <typename From, typename To>
    void AddEdge(Triggers trigger) {
        AddEdge(FindState<From>(), FindState<To>(), trigger);
    }
    template <typename To>
    void AddEdge(Triggers trigger) {
        AddEdge(FindState<To>(), trigger);
    }

    TickMode _tickMode = TickMode::AfterUpdates;

private:
    static std::string TriggerName(Triggers trigger);
    template <typename S>
    State* FindState() const {
        S* state = gameObject().template GetComponent<S>();
        if (!state)
            throw std::invalid_argument(std::string("No state of type ") + typeid(S).name() + " on " +
                                        gameObject().name() + ".");
        return state;
    }
    void Tick() {
        if (_currentState) _currentState->OnTick();
    }

    std::unordered_map<const State*, std::unordered_map<Triggers, State*>> _statesTransitions;
    std::unordered_map<Triggers, State*> _anyTransitions;
    State* _currentState = nullptr;
};

template <typename Triggers>
std::string AEnumContext<Triggers>::TriggerName(Triggers trigger) {
    const std::string_view name = ReflectEnum(Triggers{}).NameOf(trigger);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(trigger));
}

template <typename Triggers>
void AEnumContext<Triggers>::Awake() {
    _currentState = InitialState();
    if (!_currentState)
        Engine::Debug::LogError(TypeNameOf(*this) + " on " + gameObject().name() +
                                " has no initial state; it ticks nothing until a trigger moves it.");
}

template <typename Triggers>
void AEnumContext<Triggers>::AddEdge(State* from, State* to, Triggers trigger) {
    if (!from || !to)
        throw std::invalid_argument("Invalid state reference for event " + TriggerName(trigger) + ".");
    auto& edges = _statesTransitions[from];
    if (edges.contains(trigger))
        throw std::runtime_error("Event " + TriggerName(trigger) + " already assigned.");
    edges.emplace(trigger, to);
}

template <typename Triggers>
void AEnumContext<Triggers>::AddEdge(State* to, Triggers trigger) {
    if (!to) throw std::invalid_argument("Invalid state reference for event " + TriggerName(trigger) + ".");
    if (_anyTransitions.contains(trigger))
        throw std::runtime_error("Event " + TriggerName(trigger) + " already assigned.");
    _anyTransitions.emplace(trigger, to);
}

template <typename Triggers>
void AEnumContext<Triggers>::SetTrigger(Triggers trigger) {
    State* target = nullptr;
    if (const auto own = _statesTransitions.find(_currentState); own != _statesTransitions.end()) {
        if (const auto edge = own->second.find(trigger); edge != own->second.end()) target = edge->second;
    }
    if (!target) {
        if (const auto any = _anyTransitions.find(trigger); any != _anyTransitions.end())
            target = any->second;
    }
    if (!target) {
        Engine::Debug::LogError("There's no event " + TriggerName(trigger) + " for " +
                                (_currentState ? TypeNameOf(*_currentState) : std::string("no state")));
        return;
    }
    if (_currentState) _currentState->OnExit();
    target->OnEntry();
    _currentState = target;
}

template <typename Triggers>
void AEnumContextState<Triggers>::SetTrigger(Triggers trigger) {
    AEnumContext<Triggers>* context = _context.Get();
    if (!context) {
        context = gameObject().template GetComponent<AEnumContext<Triggers>>();
        _context = context;
    }
    if (!context) throw std::runtime_error("Can't find a context of type " + TypeNameOf(*this));
    context->SetTrigger(trigger);
}

} // namespace Brindle::Automaton
