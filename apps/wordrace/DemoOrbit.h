#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
template <typename T>
struct Fields;
}

// The demo scene's one component: circles its object around the origin and reports where it is
// once per reported interval, so a headless run shows the engine's frame loop at work.
class DemoOrbit : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<DemoOrbit>& fields);

    int reports() const { return _reports; }

protected:
    void Start() override;
    void Update() override;

private:
    float _radius = 2.0f;
    float _degreesPerSecond = 90.0f;
    float _reportEverySeconds = 0.5f;
    float _height = 0.0f;
    float _angle = 0.0f;
    float _sinceReport = 0.0f;
    int _reports = 0;
};
