#pragma once

#include "lib/controls/ATouchListener.h"
#include "lib/controls/ITouchEventPublisher.h"

namespace Brindle::Controls {

/// A listener that is itself a publisher, for processing touches before passing them on: on every
/// down, moved and stationary report of its manager it runs ProcessTouch, then raises its own
/// OnTouch. The base filter raises none of its other five events; a derived filter may raise
/// them from its own overrides of the other handlers.
class ATouchFilter : public ATouchListener, public ITouchEventPublisher {
public:
    /// The field table (type "ATouchFilter"): those of ATouchListener.
    static void Reflect(Engine::Fields<ATouchFilter>& fields);

    Engine::Event<>& OnTouchDown() override { return _onTouchDown; }
    Engine::Event<>& OnTouchMoved() override { return _onTouchMoved; }
    Engine::Event<>& OnTouchStationary() override { return _onTouchStationary; }
    Engine::Event<>& OnTouchUp() override { return _onTouchUp; }
    Engine::Event<>& OnTouch() override { return _onTouch; }
    Engine::Event<Engine::TouchPhase>& OnPhaseChanged() override { return _onPhaseChanged; }

protected:
    void Touch() final;
    virtual void ProcessTouch() = 0;

    void TouchDown() override {}
    void TouchMoved() override {}
    void TouchStationary() override {}
    void TouchUp() override {}
    void PhaseChanged(Engine::TouchPhase) override {}

private:
    Engine::Event<> _onTouchDown;
    Engine::Event<> _onTouchMoved;
    Engine::Event<> _onTouchStationary;
    Engine::Event<> _onTouchUp;
    Engine::Event<> _onTouch;
    Engine::Event<Engine::TouchPhase> _onPhaseChanged;
};

} // namespace Brindle::Controls
