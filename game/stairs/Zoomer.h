#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Climber;
class Staircase;

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// The race camera that pulls back while the climber lags behind its staircase's top. After every
// frame's updates:
//   gap  = |climber's world position - staircase's TopStairPosition()|
//   aim  = clamp(_zoomSensitivity * gap, 1, _maxZoomOut)
//   zoom moves towards aim by at most _maxDeltaZoom per second
//   local position = start local position (taken at wake) * zoom
// The zoom factor itself never goes below 1: a close climber rests the camera at its starting
// offset, and a gap that opens again pulls it back from the first frame on, with no dead time
// spent climbing back from a factor the camera never showed.
class Zoomer : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Zoomer>& fields);

    float CurrentZoom() const { return _currentZoom; }
    Engine::Vector3 StartLocalPos() const { return _startLocalPos; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Settings
    Engine::Ref<Staircase> _staircase;
    Engine::Ref<Climber> _climber;
    float _zoomSensitivity = 1.0f;
    float _maxDeltaZoom = 0.2f;
    float _maxZoomOut = 15.0f;

    // State
    Engine::Vector3 _startLocalPos = Engine::Vector3::zero();
    float _currentZoom = 1.0f;
};
