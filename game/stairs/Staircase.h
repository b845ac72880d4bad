#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"
#include "game/stairs/AStair.h"
#include "lib/pools/ComponentPool.h"

#include <optional>
#include <vector>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// The stairs of one climber. It starts empty at its own position and grows by awards, up to
// FinishLine::MaxStairsCount (read afresh at every award); its pieces come from a pool made from
// _stairPrefab when it wakes and are never moved once placed.
//
// AddStairs(count, useDelay), count cut to what is left before the finish line:
//   - an award that reaches the finish count sets Completed() and raises OnStaircaseCompleted
//     first, so handlers still see the old StairsCount() and TopStairPosition();
//   - then every piece of the award is placed at once, one _stairsOffset apart from
//     TopStairPosition() on, and told to show after 0, d, 2d ... seconds (d the spawn interval,
//     summed in single precision; all 0 without useDelay). Each award starts its own run at 0.
//   A completed staircase, and an award below 1, change nothing.
//
// Clear() hands every piece back and restarts the staircase as it woke: no stairs, the top at
// the staircase's own position, not completed; then OnStaircaseCleared is raised. The climber is
// not moved back: whoever clears a staircase places its climber.
//
// With _warmUpPool set, the pool is filled from Start on (every finish line awake by then) with
// as many pieces as FinishLine::MaxStairsCount asks, up to WARM_UP_LIMIT, so that awards during
// the race lend pieces made ahead instead of copying the template mid-frame, and the pieces'
// theme makes its materials with the first (made at Start). The staircases take turns, WARM_UP_PER_FRAME
// pieces a frame between them, and once all are made each hands back WARM_UP_BATCH a frame. Pieces beyond the
// limit, or awarded before the pool is full, are made when awarded, as without it.
//
// Without a template the staircase logs an error when it wakes and still counts its stairs and
// moves its top, with nothing to show.
class Staircase : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Staircase>& fields);

    void AddStairs(int count, bool useDelay);
    void Clear();

    // Stairs awarded so far, including those still waiting to show.
    int StairsCount() const { return _stairsCount; }
    // Where the next stair goes: the staircase's position plus StairsCount() offsets.
    Engine::Vector3 TopStairPosition() const { return _topStairPosition; }
    bool Completed() const { return _completed; }
    Engine::Vector3 StairsOffset() const { return _stairsOffset; }
    float StairSpawnDeltaSeconds() const { return _stairSpawnDeltaSeconds; }
    // Pieces the staircase's pool has made so far (lent or waiting).
    int CreatedStairsCount() const;

    // The most pieces one staircase makes ahead of need: a finish count near its file limit must
    // not fill memory with copies at start-up.
    static constexpr int WARM_UP_LIMIT = 2'000;
    // Pieces all staircases together make ahead per frame: a few milliseconds of a slow phone's
    // frame; and those each hands back per frame once all are made.
    static constexpr int WARM_UP_PER_FRAME = 48;
    static constexpr int WARM_UP_BATCH = 12;

    ~Staircase() override;

    Engine::Event<> OnStaircaseCompleted;
    Engine::Event<> OnStaircaseCleared;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SpawnStair(float delay);
    Engine::Coroutine WarmUpPool(int target);

    // Settings
    Engine::Ref<AStair> _stairPrefab;
    Engine::Vector3 _stairsOffset = Engine::Vector3::zero();
    float _stairSpawnDeltaSeconds = 0.2f;
    bool _warmUpPool = false;

    // State
    int _stairsCount = 0;
    Engine::Vector3 _topStairPosition = Engine::Vector3::zero();
    bool _completed = false;
    std::optional<Brindle::Pools::ComponentPool<AStair>> _stairsPool;
    // Pieces made ahead, lent until the warm-up hands them back.
    std::vector<AStair*> _warmUpHeld;
    int _nextPieceId = 0;
    int _pieceIdsEnd = 0;
};
