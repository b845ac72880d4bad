#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Brindle::Controls {
class SwerveFilter;
}
namespace Engine {
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// Slides its object across a track as a swerve filter's value goes from 0 to 1: drag left and
// right anywhere on the screen. The label shows the value.
class SwerveDemo : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<SwerveDemo>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Brindle::Controls::SwerveFilter> _swerve;
    Engine::Ref<Engine::Text> _label;
    float _halfWidth = 2.0f; // the track runs from -_halfWidth to +_halfWidth on x
    float _shownValue = -1.0f;
};
