#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/automaton/pushdown/Automaton.h"

#include <memory>

namespace Engine {
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// Walks its object back and forth between -_halfWidth and +_halfWidth on x, driven by a pushdown
// automaton ticked every frame: walking right and walking left turn at the ends; every
// _pauseEverySeconds (or on the P key) any state goes to a pause, which returns to the state it
// interrupted through the history. The label names the current state.
class PatrolDemo : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<PatrolDemo>& fields);
    PatrolDemo();
    ~PatrolDemo() override;

    const char* CurrentLabel() const;

protected:
    void Awake() override;
    void Update() override;

private:
    class Walk;
    class Pause;

    Engine::Ref<Engine::Text> _label;
    float _halfWidth = 2.0f;
    float _speed = 2.0f;
    float _pauseEverySeconds = 2.5f;
    float _pauseSeconds = 0.6f;

    std::unique_ptr<Walk> _walkRight;
    std::unique_ptr<Walk> _walkLeft;
    std::unique_ptr<Pause> _pause;
    std::unique_ptr<Brindle::PushdownAutomaton::Automaton> _automaton;
    float _sincePause = 0.0f;
    bool _pauseAsked = false;
    const Brindle::PushdownAutomaton::IState* _shown = nullptr;
};
