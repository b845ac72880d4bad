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

    // The most copies a file may ask for. The template may not be the generator's own object or
    // one holding it (each copy would hold a generator too); that is refused when the scene is read
    // and, for templates set later, when the generator starts.
    static constexpr int MAX_STAIRS_COUNT = 10'000;

    int StairsCount = 25;

protected:
    void Start() override;

private:
    Engine::Ref<Engine::Transform> _stairPrefab;
    Engine::Vector3 _stairOffset = Engine::Vector3::zero();
};
