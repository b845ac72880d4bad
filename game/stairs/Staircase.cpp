/*
 * Keeps a stair count and a running top position, and places pooled pieces to match. Waking makes
 * the pool and takes the first top, Start() may fill the pool, awards borrow pieces and raise the
 * top, and clearing returns the pieces and resets both. Count and top advance even without a pool,
 * so code that reads them still works.
 */
#include "game/stairs/Staircase.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "game/stairs/AStair.h"
#include "game/words/FinishLine.h"

#include <algorithm>
#include <span>
#include <vector>

void Staircase::Reflect(Engine::Fields<Staircase>& fields) {
    fields.Name("Staircase");
    fields.Field("_stairPrefab", &Staircase::_stairPrefab).Template();
    fields.Field("_stairsOffset", &Staircase::_stairsOffset);
    fields.Field("_stairSpawnDeltaSeconds", &Staircase::_stairSpawnDeltaSeconds);
    fields.Field("_warmUpPool", &Staircase::_warmUpPool);
}

void Staircase::Awake() {
    if (_stairPrefab) {
        _stairsPool.emplace(_stairPrefab, true, true, false);
    } else {
        Engine::Debug::LogError("Staircase \"" + name() +
                                "\" has no stair template; its stairs will not show");
    }
    // Read here and in Clear() only: moving the staircase in between does not move the top.
    _topStairPosition = transform().position();
}

void Staircase::Start() {
    if (!_warmUpPool || !_stairsPool) return;
    // Pieces already made count towards the target: a finish count of 300 with 40 made leaves 260.
    const int wanted = std::min(FinishLine::MaxStairsCount, WARM_UP_LIMIT) - CreatedStairsCount();
    if (wanted <= 0) return;
    std::vector<AStair*> made;
    made.reserve(static_cast<std::size_t>(wanted));
    // The whole batch is taken before any piece goes back, since a returned piece could be lent
    // again instead of a new one being made.
    for (int i = 0; i < wanted; ++i)
        made.push_back(_stairsPool->Get());
    made.front()->Prepare();
    for (AStair* stair : made)
        stair->Stow();
    // Back to the pool switched off; lent again, each is told to show before its first frame.
    _stairsPool->Return(std::span<AStair* const>(made));
}

void Staircase::AddStairs(int count, bool useDelay) {
    const int maxStairs = FinishLine::MaxStairsCount;
    // A finish count lowered below what a staircase already holds must not take stairs away.
    if (_stairsCount >= maxStairs || count < 1) return;
    // Cut before the completion test, so an overshooting award still lands exactly on the finish:
    // 95 of 100 plus 12 becomes 95 plus 5.
    count = std::min(count, maxStairs - _stairsCount);
    if (_stairsCount + count == maxStairs) {
        _completed = true;
        OnStaircaseCompleted.Invoke();
    }
    _stairsCount += count;
    float delay = 0.0f;
    for (int i = 0; i < count; ++i) {
        SpawnStair(delay);
        if (useDelay) delay += _stairSpawnDeltaSeconds;
    }
}

void Staircase::SpawnStair(float delay) {
    AStair* stair = _stairsPool ? _stairsPool->Get() : nullptr;
    if (stair) stair->transform().SetPosition(_topStairPosition);
    // Moved on even when there is no piece, to keep the top in step with the count.
    _topStairPosition += _stairsOffset;
    if (stair) stair->Spawn(delay);
}

void Staircase::Clear() {
    if (_stairsPool) _stairsPool->ReturnAllPooled();
    _stairsCount = 0;
    _topStairPosition = transform().position();
    _completed = false;
    OnStaircaseCleared.Invoke();
}

int Staircase::CreatedStairsCount() const {
    if (!_stairsPool) return 0;
    return static_cast<int>(_stairsPool->Pooled().size() + _stairsPool->Returned().size());
}
