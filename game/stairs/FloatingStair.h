#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "game/stairs/AStair.h"
#include "lib/interpolation/Tween.h"

#include <vector>

namespace Engine {
class ParticleSystem;
template <typename T>
struct Fields;
} // namespace Engine

// A stair piece that pops in: on showing, its container grows from _popStartScalePercentage of
// its full size to the full size over _popSeconds with an out-back ease (a little past full size
// before it settles), with particles and, if asked, a light haptic tap. Hiding switches the
// container off. The full size is the container's scale when the piece wakes; a piece reused
// from a pool keeps it and its tween.
class FloatingStair : public AStair {
public:
    static void Reflect(Engine::Fields<FloatingStair>& fields);

    // Tuning: particle systems played, in order, each time the step shows; a haptic light impact
    // each time it shows.
    std::vector<Engine::Ref<Engine::ParticleSystem>> tempParts;
    bool vibrateOnSpawn = false;

    const Brindle::Interpolation::Tween<Engine::Vector3>& PopTween() const { return _tween; }
    Engine::Vector3 StartScale() const { return _startScale; }

protected:
    void Awake() override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnAnimationUpdate() override;
    bool Animating() const override { return _tween.IsPlaying(); }

private:
    void ApplyScale(Engine::Vector3 scale);

    // Settings
    float _popStartScalePercentage = 0.0f;
    float _popSeconds = 0.0f;

    // State
    Brindle::Interpolation::Tween<Engine::Vector3> _tween = Brindle::Interpolation::Tween<>::Vector3();
    Engine::Vector3 _startScale = Engine::Vector3::zero();
};
