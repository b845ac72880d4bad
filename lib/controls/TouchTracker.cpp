/*
 * Turns raw pointer phases into the reports of one accepted touch. Read sends each phase to its
 * method, _isTouching decides whether moves, stills and releases count, and positions are updated
 * before Enter announces a phase change and the owner gets the report.
 */
#include "lib/controls/TouchTracker.h"

#include "lib/controls/PointerPhases.h"

namespace Brindle::Controls {

using Engine::TouchPhase;
using Engine::Vector2;

void TouchTracker::Read(Owner& owner) {
    PointerPhases::Read(
        _previousPos, [&](Vector2 at) { Began(owner, at); }, [&](Vector2 at) { Moved(owner, at); },
        [&](Vector2 at) { Stationary(owner, at); }, [&](Vector2 at) { Ended(owner, at); });
}

void TouchTracker::Began(Owner& owner, Vector2 pos) {
    // Cleared before the owner is asked, so a refused press also leaves no older touch running.
    _isTouching = false;
    if (!owner.AcceptsPress(pos)) return;

    _previousPixelPos = _currentPixelPosition = _firstPixelPosition = pos;
    _isTouching = true;
    _deltaPixelPosition = Vector2::zero();

    Enter(owner, TouchPhase::Began);
    owner.Report(TouchPhase::Began);
}

void TouchTracker::Moved(Owner& owner, Vector2 pos) {
    if (!_isTouching) return;
    if (!owner.StaysInside(pos)) {
        Ended(owner, _currentPixelPosition);
        return;
    }
    _currentPixelPosition = pos;
    _deltaPixelPosition = pos - _previousPixelPos;

    Enter(owner, TouchPhase::Moved);
    owner.Report(TouchPhase::Moved);

    // Advanced only after the report, so listeners can still read the old position during it.
    _previousPixelPos = _currentPixelPosition;
}

void TouchTracker::Stationary(Owner& owner, Vector2 pos) {
    if (!_isTouching) return;
    _currentPixelPosition = pos;
    _deltaPixelPosition = Vector2::zero();

    Enter(owner, TouchPhase::Stationary);
    owner.Report(TouchPhase::Stationary);

    _previousPixelPos = _currentPixelPosition;
}

void TouchTracker::Ended(Owner& owner, Vector2 pos) {
    if (!_isTouching) return;
    // Cleared first, so IsTouching() is already false while the up report runs.
    _isTouching = false;
    _currentPixelPosition = pos;

    Enter(owner, TouchPhase::Ended);
    owner.Report(TouchPhase::Ended);
}

// _previousPhase outlives the touch: if a touch is dropped right after its down report, the next
// press announces no second Began.
void TouchTracker::Enter(Owner& owner, TouchPhase phase) {
    if (phase == _previousPhase) return;
    _previousPhase = phase;
    owner.PhaseChanged(phase);
}

} // namespace Brindle::Controls
