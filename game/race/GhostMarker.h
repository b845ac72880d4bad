#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GhostClimber;

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

// The ghost's marker on the progress bar: `_marker` (a child of `_track`) slides along the track
// by the ghost's progress from where it started to `_finishLine`, as the racers' markers do, and
// is shown only while the ghost's object is.
class GhostMarker : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<GhostMarker>& fields);

    // 0..1 along the track; 1 once the ghost has finished.
    float Progress() const;

protected:
    void LateUpdate() override;

private:
    Engine::Ref<GhostClimber> _ghost;
    Engine::Ref<Engine::RectTransform> _marker;
    Engine::Ref<Engine::RectTransform> _track;
    Engine::Ref<Engine::Transform> _finishLine;
    // Canvas units kept free at each end of the track, as for the racers' markers.
    float _trackInset = 22.0f;
};
