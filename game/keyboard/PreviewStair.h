#pragma once

#include "game/stairs/AStair.h"

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// A stair piece of the preview: its container simply shows and hides, with no animation.
class PreviewStair : public AStair {
public:
    static void Reflect(Engine::Fields<PreviewStair>& fields);

protected:
    void OnSpawn() override;
    void OnDespawn() override;
    void OnAnimationUpdate() override {}
    bool Animating() const override { return false; }
};
