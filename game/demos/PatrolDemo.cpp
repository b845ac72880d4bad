/*
 * Walks an object back and forth between two ends and pauses it on request, using a pushdown
 * automaton that remembers where to return. Awake creates the states and the edges between them,
 * and Update works out whether a pause is due before it ticks the automaton. The edge conditions
 * read that flag, the walker's position and the pause's own clock. The demo owns the states, and
 * the automaton is built from plain pointers to them.
 */
#include "game/demos/PatrolDemo.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "lib/automaton/pushdown/AutomatonBuilder.h"

#include <string>

using Brindle::PushdownAutomaton::AutomatonBuilder;
using Brindle::PushdownAutomaton::IState;

class PatrolDemo::Walk final : public IState {
public:
    Walk(PatrolDemo& owner, float direction, const char* label)
        : owner(owner), direction(direction), label(label) {}
    void OnEntry() override {}
    void OnExit() override {}
    void OnTick() override {
        Engine::Vector3 p = owner.transform().position();
        p.x += direction * owner._speed * Engine::Time::deltaTime();
        // Clamping puts x exactly on the limit, so AtEnd becomes true even when a long frame would
        // have carried it past.
        if (p.x > owner._halfWidth) p.x = owner._halfWidth;
        if (p.x < -owner._halfWidth) p.x = -owner._halfWidth;
        owner.transform().SetPosition(p);
    }
    bool AtEnd() const {
        const float x = owner.transform().position().x;
        // Only the end being walked towards counts; otherwise a walk that has just turned would
        // turn again at once.
        return direction > 0 ? x >= owner._halfWidth : x <= -owner._halfWidth;
    }
    PatrolDemo& owner;
    float direction;
    const char* label;
};

class PatrolDemo::Pause final : public IState {
public:
    // The same Pause object serves every pause, so its clock has to restart on entry.
    void OnEntry() override { elapsed = 0.0f; }
    void OnExit() override {}
    void OnTick() override { elapsed += Engine::Time::deltaTime(); }
    float elapsed = 0.0f;
};

void PatrolDemo::Reflect(Engine::Fields<PatrolDemo>& fields) {
    fields.Name("PatrolDemo");
    fields.Field("_label", &PatrolDemo::_label);
    fields.Field("_halfWidth", &PatrolDemo::_halfWidth);
    fields.Field("_speed", &PatrolDemo::_speed);
    fields.Field("_pauseEverySeconds", &PatrolDemo::_pauseEverySeconds);
    fields.Field("_pauseSeconds", &PatrolDemo::_pauseSeconds);
}

PatrolDemo::PatrolDemo() = default;
// Defined here, where Walk and Pause are complete types, because deleting them through unique_ptr
// needs their definitions.
PatrolDemo::~PatrolDemo() = default;

void PatrolDemo::Awake() {
    _walkRight = std::make_unique<Walk>(*this, 1.0f, "Walking right");
    _walkLeft = std::make_unique<Walk>(*this, -1.0f, "Walking left");
    _pause = std::make_unique<Pause>();
    AutomatonBuilder builder;
    Walk* right = _walkRight.get();
    Walk* left = _walkLeft.get();
    Pause* pause = _pause.get();
    // This edge also starts from the pause itself; Update keeps the flag false while paused, so a
    // pause does not enter itself again.
    builder.FromAny(pause).To("pause", pause, [this] { return _pauseAsked; });
    builder.From(right).To("turn left", left, [right] { return right->AtEnd(); });
    builder.From(left).To("turn right", right, [left] { return left->AtEnd(); });
    // Returns to whichever walk was interrupted, so the direction is kept.
    builder.From(pause).ToPrevious("resume", [this, pause] { return pause->elapsed >= _pauseSeconds; });
    // A short history is enough: a pause only ever returns one step.
    _automaton = builder.Build(right, 4);
}

const char* PatrolDemo::CurrentLabel() const {
    const IState* current = _automaton ? _automaton->CurrentState() : nullptr;
    if (current == _pause.get()) return "Paused";
    if (current == _walkRight.get()) return _walkRight->label;
    if (current == _walkLeft.get()) return _walkLeft->label;
    return "?";
}

void PatrolDemo::Update() {
    _sincePause += Engine::Time::deltaTime();
    const bool paused = _automaton->CurrentState() == _pause.get();
    // The clock also runs during the pause: with a pause every 5 seconds that lasts 1, about 4
    // seconds of walking lie between two pauses.
    _pauseAsked = !paused && (Engine::Input::GetKeyDown(Engine::KeyCode::P) ||
                              (_pauseEverySeconds > 0.0f && _sincePause >= _pauseEverySeconds));
    if (_pauseAsked) _sincePause = 0.0f;
    _automaton->Tick();
    if (_automaton->CurrentState() != _shown) {
        _shown = _automaton->CurrentState();
        Engine::Debug::Log(std::string("patrol demo: ") + CurrentLabel());
        if (Engine::Text* label = _label.Get())
            label->SetText(std::string("Patrol: ") + CurrentLabel() + " (P)");
    }
}
