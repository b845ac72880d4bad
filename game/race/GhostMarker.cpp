/*
 * Places a marker on a progress bar each frame from how far the ghost has travelled along z.
 * LateUpdate first matches the marker's visibility to the ghost's, then turns the 0..1 result of
 * Progress into an x position; y is left as it was.
 */
#include "game/race/GhostMarker.h"

#include "game/stairs/GhostClimber.h"

#include "engine/core/Mathf.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void GhostMarker::Reflect(Engine::Fields<GhostMarker>& fields) {
    fields.Name("GhostMarker");
    fields.Field("_ghost", &GhostMarker::_ghost);
    fields.Field("_marker", &GhostMarker::_marker);
    fields.Field("_track", &GhostMarker::_track);
    fields.Field("_finishLine", &GhostMarker::_finishLine);
    fields.Field("_trackInset", &GhostMarker::_trackInset);
}

float GhostMarker::Progress() const {
    const GhostClimber* ghost = _ghost.Get();
    const Engine::Transform* finish = _finishLine.Get();
    if (!ghost) return 0.0f;
    // Asked before the finish line is looked at, so a finished ghost reads 1 even with none set.
    if (ghost->FinishLineReached()) return 1.0f;
    if (!finish) return 0.0f;
    const float start = ghost->StartingPosition().z;
    const float length = finish->position().z - start;
    // Also keeps the division below from a zero length. Starting at z 2 with the finish at 12, a
    // ghost at 7 gives 5 / 10 = 0.5.
    if (!(length > 0.0f)) return 1.0f;
    return Engine::Mathf::Clamp01((ghost->transform().position().z - start) / length);
}

// After the ghost has moved this frame.
void GhostMarker::LateUpdate() {
    Engine::RectTransform* marker = _marker.Get();
    if (!marker) return;
    const GhostClimber* ghost = _ghost.Get();
    const bool shown = ghost && ghost->gameObject().activeInHierarchy();
    if (marker->gameObject().activeSelf() != shown) marker->gameObject().SetActive(shown);
    if (!shown) return;
    const Engine::RectTransform* track = _track.Get();
    // A track 444 wide with insets of 22 leaves 400, so half way is x = 222; with no track the
    // marker rests at the inset.
    const float usable = std::max(0.0f, (track ? track->rect().width : 0.0f) - 2.0f * _trackInset);
    Engine::Vector2 at = marker->anchoredPosition();
    at.x = _trackInset + usable * Progress();
    marker->SetAnchoredPosition(at);
}
