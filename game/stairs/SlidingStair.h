#pragma once

#include "engine/core/Vector3.h"
#include "game/stairs/AStair.h"
#include "lib/interpolation/Tween.h"

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// A stair piece that only switches its container. It advances a Vector3 tween every frame for a
// slide that nothing sets up yet, so the step stays where it is placed.
class SlidingStair : public AStair {
public:
    static void Reflect(Engine::Fields<SlidingStair>& fields);

protected:
    void OnSpawn() override;
    void OnDespawn() override;
    void OnAnimationUpdate() override;
    bool Animating() const override { return _tween.IsPlaying(); }

private:
    Brindle::Interpolation::Tween<Engine::Vector3> _tween = Brindle::Interpolation::Tween<>::Vector3();
};
