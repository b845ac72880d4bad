#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

class Staircase;

// The finish line of a race. It decides how many stairs complete a staircase, for every staircase
// of the process, and stands level with the last of those stairs on its reference staircase.
//
//   Awake:  MaxStairsCount = _maxStairsCount (the last finish line to wake wins).
//   Start:  moves to (own x, P.y, P.z), P = the reference staircase's position
//           + StairsOffset() * (_maxStairsCount - 1): the line keeps its x, so one line serves
//           every lane.
//
// Without a reference staircase the line keeps its place and says so once, as a warning.
class FinishLine : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<FinishLine>& fields);

    // Stairs that complete a staircase. 10 until a finish line wakes; it outlives scene loads, so
    // a scene without a finish line keeps the count of the last one that woke.
    static std::int32_t MaxStairsCount;
    static constexpr std::int32_t DEFAULT_MAX_STAIRS_COUNT = 10;
    // The most `_maxStairsCount` a file may give: it bounds how many stair objects each staircase
    // makes over a race.
    static constexpr std::int32_t MAX_STAIRS_COUNT_LIMIT = 100'000;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<Staircase> _referenceStair;
    std::int32_t _maxStairsCount = 0;
};
