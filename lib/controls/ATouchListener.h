#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/controls/TouchManager.h"

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Controls {

/// Base of components that react to one TouchManager: while the listener is enabled its six
/// handlers are subscribed to the manager's six events (enabling twice never subscribes twice).
/// The manager is _touchManager, or else the TouchManager on the listener's own scene object;
/// with neither, the listener logs one error when it wakes and stays inert.
///
/// Derived listeners override the handlers and read the manager's positions and Camera() in them.
/// An override of Awake, OnEnable or OnDisable calls this class's version first.
class ATouchListener : public Engine::Behaviour {
public:
    /// The field table (type "ATouchListener"): the settings `_touchManager`.
    static void Reflect(Engine::Fields<ATouchListener>& fields);

    /// The manager whose events the listener receives; null when it found none.
    Brindle::Controls::TouchManager* TouchManager() const { return _touchManager.Get(); }

protected:
    /// Abstract: only derived listeners are made.
    ATouchListener() = default;

    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;

    virtual void TouchDown() {}
    virtual void TouchMoved() {}
    virtual void TouchStationary() {}
    virtual void TouchUp() {}
    virtual void Touch() {}
    virtual void PhaseChanged(Engine::TouchPhase /*phase*/) {}

private:
    void Unsubscribe(Brindle::Controls::TouchManager& manager);

    Engine::Ref<Brindle::Controls::TouchManager> _touchManager;
};

} // namespace Brindle::Controls
