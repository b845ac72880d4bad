#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
template <typename T>
struct Fields;
}

// The program's debug switch: the frame-rate label and the debug shapes, shown from the start
// with --debug (?debug=1 in the page) and switched with F3 at any time. It lives in the scene that
// survives loads, so a restarted race keeps the choice.
class DebugOverlay : public Engine::Behaviour {
public:
    static constexpr Engine::KeyCode TOGGLE_KEY = Engine::KeyCode::F3;

    static void Reflect(Engine::Fields<DebugOverlay>& fields);

    // Makes the overlay's object; call once, after the first scene is loaded.
    static DebugOverlay* Install(bool shown);

    bool shown() const { return _shown; }
    void SetShown(bool shown);

protected:
    void Update() override;

private:
    bool _shown = false;
};
