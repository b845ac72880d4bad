#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <type_traits>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Automaton {

template <typename Triggers>
class AEnumContext;

/// One state of an AEnumContext: a component on the context's own scene object. The context calls
/// OnEntry and OnExit as it moves between states and OnTick once per frame (or physics step)
/// while the state is current; all three do nothing here.
template <typename Triggers>
class AEnumContextState : public Engine::Behaviour {
    static_assert(std::is_enum_v<Triggers>, "triggers are the values of an enumeration");

public:
    /// The field table: no settings of its own.
    static void Reflect(Engine::Fields<AEnumContextState>&) {}

    /// Called by the context when it moves into this state, after the old state's OnExit.
    virtual void OnEntry() {}
    /// Called by the context when it moves out of this state, before the new state's OnEntry.
    virtual void OnExit() {}
    /// Called once per tick while this state is current: each frame or physics step, as the
    /// context's _tickMode says.
    virtual void OnTick() {}

protected:
    /// Fires `trigger` on the context of this scene object (found on first use, and again after
    /// that context is destroyed). Throws std::runtime_error("Can't find a context of type " + this
    /// state's type) when there is none.
    void SetTrigger(Triggers trigger);

private:
    /// Weak, so that a destroyed context reads as gone instead of being called after it is freed.
    Engine::Ref<AEnumContext<Triggers>> _context;
};

} // namespace Brindle::Automaton

#include "lib/automaton/AEnumContext.h"
