/*
 * Ties a component's handlers to a touch manager while the component is enabled. Awake settles
 * which manager to use, and OnEnable and OnDisable attach and detach through it, so a manager
 * found on the same object is used only once Awake has run. The subscriptions name virtual
 * methods, so a derived class's override is what gets called.
 */
#include "lib/controls/ATouchListener.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"

namespace Brindle::Controls {

void ATouchListener::Reflect(Engine::Fields<ATouchListener>& fields) {
    fields.Name("ATouchListener");
    fields.Field("_touchManager", &ATouchListener::_touchManager);
}

void ATouchListener::Awake() {
    // The component lookup is a fallback: a manager already set in the field wins.
    if (!_touchManager) _touchManager = GetComponent<Brindle::Controls::TouchManager>();
    if (!_touchManager)
        Engine::Debug::LogError(
            gameObject().name() +
            ": a touch listener needs a TouchManager (set _touchManager or add one to this "
            "object); it receives no touches.");
}

// Must mirror the subscriptions in OnEnable: a handler left out here would stay attached after the
// listener is disabled, and would be attached twice by a second enable.
void ATouchListener::Unsubscribe(Brindle::Controls::TouchManager& manager) {
    manager.OnTouchDown().Unsubscribe(this, &ATouchListener::TouchDown);
    manager.OnTouchMoved().Unsubscribe(this, &ATouchListener::TouchMoved);
    manager.OnTouchStationary().Unsubscribe(this, &ATouchListener::TouchStationary);
    manager.OnTouchUp().Unsubscribe(this, &ATouchListener::TouchUp);
    manager.OnTouch().Unsubscribe(this, &ATouchListener::Touch);
    manager.OnPhaseChanged().Unsubscribe(this, &ATouchListener::PhaseChanged);
}

void ATouchListener::OnEnable() {
    Brindle::Controls::TouchManager* manager = _touchManager.Get();
    if (!manager) return;
    // Removes what an earlier enable may have attached, so that each handler ends up subscribed
    // once.
    Unsubscribe(*manager);
    manager->OnTouchDown().Subscribe(this, &ATouchListener::TouchDown);
    manager->OnTouchMoved().Subscribe(this, &ATouchListener::TouchMoved);
    manager->OnTouchStationary().Subscribe(this, &ATouchListener::TouchStationary);
    manager->OnTouchUp().Subscribe(this, &ATouchListener::TouchUp);
    manager->OnTouch().Subscribe(this, &ATouchListener::Touch);
    manager->OnPhaseChanged().Subscribe(this, &ATouchListener::PhaseChanged);
}

void ATouchListener::OnDisable() {
    // A manager destroyed first took its subscriptions with it.
    if (Brindle::Controls::TouchManager* manager = _touchManager.Get()) Unsubscribe(*manager);
}

} // namespace Brindle::Controls
