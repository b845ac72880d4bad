#pragma once

#include "engine/core/Event.h"
#include "engine/input/TouchPhase.h"

namespace Brindle::Controls {

/// Anything that publishes the six touch reports (a TouchManager, a touch filter). Subscribe and
/// unsubscribe through the events; subscribers run in subscription order.
class ITouchEventPublisher {
public:
    virtual ~ITouchEventPublisher() = default;

    ///@{
    /// The report events, raised in the publisher's Update: a press began, the touch moved, it
    /// stayed still for a frame, it was released. Each report follows OnPhaseChanged when the
    /// phase changes.
    virtual Engine::Event<>& OnTouchDown() = 0;
    virtual Engine::Event<>& OnTouchMoved() = 0;
    virtual Engine::Event<>& OnTouchStationary() = 0;
    virtual Engine::Event<>& OnTouchUp() = 0;
    ///@}
    /// Every down, moved and stationary report (not the up report).
    virtual Engine::Event<>& OnTouch() = 0;
    /// Raised with the new phase when a report's phase differs from the last one's, before the
    /// report's own event.
    virtual Engine::Event<Engine::TouchPhase>& OnPhaseChanged() = 0;
};

} // namespace Brindle::Controls
