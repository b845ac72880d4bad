#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/TouchPhase.h"

namespace Brindle::Controls {

/// The state machine of one touch, from press to release, as TouchHandler and TouchManager both
/// follow it: each asks it to read the pointer once a frame and turns what it reports into its
/// own hooks and events. Which presses count and where a touch must stay are the owner's to say.
///
/// Each frame the pointer is read (PointerPhases): a press starts a touch when the owner accepts
/// it (a refused press reports nothing up to its release); a move reports Moved, or ends the
/// touch with an up report at the last position seen inside when the owner says the new position
/// is outside; a still pointer reports Stationary; a release reports Ended. A new press drops a
/// touch still in progress without an up report. Before each report the owner hears the phase,
/// only when it differs from the last phase reported.
class TouchTracker {
public:
    /// What the tracker asks of and tells its owner, in the order a report runs: PhaseChanged
    /// (when the phase changed), then Report.
    class Owner {
    public:
        virtual ~Owner() = default;
        /// Whether a press at `pos` (screen pixels) starts a touch.
        virtual bool AcceptsPress(Engine::Vector2 pos) = 0;
        /// Whether a touch moved to `pos` stays in; false ends it at the last position inside.
        virtual bool StaysInside(Engine::Vector2 pos) = 0;
        /// The phase of the report about to run differs from the last one reported.
        virtual void PhaseChanged(Engine::TouchPhase phase) = 0;
        /// A report of the touch; the tracker's positions are already this report's.
        virtual void Report(Engine::TouchPhase phase) = 0;
    };

    /// Reads this frame's pointer and reports it to `owner`.
    void Read(Owner& owner);
    /// Ends a touch in progress without an up report; the pointer is not read.
    void Drop() { _isTouching = false; }

    ///@{
    /// The touch, as last reported (screen pixels, origin at the bottom left).
    Engine::Vector2 FirstPixelPosition() const { return _firstPixelPosition; }
    Engine::Vector2 CurrentPixelPosition() const { return _currentPixelPosition; }
    ///@}
    /// The position of the previous report while a report runs; equal to CurrentPixelPosition()
    /// once it has finished.
    Engine::Vector2 PreviousPixelPos() const { return _previousPixelPos; }
    /// CurrentPixelPosition() - PreviousPixelPos() at the last moved report; zero after a down or
    /// a stationary report, kept by the up report.
    Engine::Vector2 DeltaPixelPosition() const { return _deltaPixelPosition; }
    /// A touch the owner accepted is in progress.
    bool IsTouching() const { return _isTouching; }

private:
    void Began(Owner& owner, Engine::Vector2 pos);
    void Moved(Owner& owner, Engine::Vector2 pos);
    void Stationary(Owner& owner, Engine::Vector2 pos);
    void Ended(Owner& owner, Engine::Vector2 pos);
    void Enter(Owner& owner, Engine::TouchPhase phase);

    Engine::Vector2 _firstPixelPosition;
    Engine::Vector2 _currentPixelPosition;
    Engine::Vector2 _previousPixelPos;
    Engine::Vector2 _deltaPixelPosition;
    bool _isTouching = false;
    Engine::Vector3 _previousPos; // the raw pointer at the previous reading
    Engine::TouchPhase _previousPhase = Engine::TouchPhase::Canceled; // nothing reported yet
};

} // namespace Brindle::Controls
