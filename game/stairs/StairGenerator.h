#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

// Lays a fixed run of stairs when the scene starts: StairsCount plain copies of _stairPrefab at
// the generator's position plus 1, 2, ... offsets (the first one offset away, not at the
// generator), unrotated, at the scene's root. The copies are not pooled and not kept.
class StairGenerator : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<StairGenerator>& fields);

    int StairsCount = 25;

protected:
    void Start() override;

private:
    Engine::Ref<Engine::Transform> _stairPrefab;
    Engine::Vector3 _stairOffset = Engine::Vector3::zero();
};
