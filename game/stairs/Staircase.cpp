#include "game/stairs/Staircase.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "game/stairs/AStair.h"
#include "game/stairs/FinishLine.h"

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

namespace {
// Staircases still making their pieces, in the order they started: one makes its pieces at a time,
// so that every piece gets the same instance id (and its sparks the same random stream) as when
// all were made at once at Start.
std::vector<const Staircase*>& WarmUpLine() {
    static std::vector<const Staircase*> line;
    return line;
}
// Pieces made ahead in the current frame, by all staircases together.
int g_warmUpFrame = -1;
int g_warmUpMade = 0;

void LeaveWarmUpLine(const Staircase* staircase) {
    auto& line = WarmUpLine();
    line.erase(std::remove(line.begin(), line.end(), staircase), line.end());
}
} // namespace

Staircase::~Staircase() {
    LeaveWarmUpLine(this);
}

void Staircase::Start() {
    if (!_warmUpPool || !_stairsPool) return;
    const int target = std::min(FinishLine::MaxStairsCount, WARM_UP_LIMIT);
    if (target - CreatedStairsCount() <= 0) return;
    // The first piece now, to learn how many ids a piece takes; the rest are numbered from a
    // block kept for them, and the theme's materials take the ids after it, as when all were
    // made at once.
    const int before = Engine::Object::ReserveInstanceIds(0);
    AStair* first = _stairsPool->GetNew();
    const int idsPerPiece = Engine::Object::ReserveInstanceIds(0) - before;
    const int rest = target - CreatedStairsCount();
    _nextPieceId = Engine::Object::ReserveInstanceIds(idsPerPiece * rest);
    _pieceIdsEnd = _nextPieceId + idsPerPiece * rest;
    first->Prepare();
    first->Stow();
    _warmUpHeld.push_back(first);
    // A line started afresh has its whole share, whatever an earlier run's clock said.
    if (WarmUpLine().empty()) g_warmUpFrame = -1;
    WarmUpLine().push_back(this);
    StartCoroutine(WarmUpPool(target));
}

// A disabled staircase's warm-up ends with it (its routine stops), and must not hold up the rest
// of the line; what it made stays lent, out of sight, until its next Clear.
void Staircase::OnDisable() {
    LeaveWarmUpLine(this);
}

void Staircase::OnDestroy() {
    LeaveWarmUpLine(this);
}

// Hundreds of copies at once held the first frame for a quarter of a second on a slow phone;
// WARM_UP_PER_FRAME a frame are done on the start screen, long before the race needs a piece.
// The pieces stay lent until every staircase has made its own, so that the engine's lists grow
// once to the race's most pieces at once, as the race will need, and go back a batch a frame in
// the order they were made.
Engine::Coroutine Staircase::WarmUpPool(int target) {
    while (_stairsPool && CreatedStairsCount() < target) {
        if (g_warmUpFrame != Engine::Time::frameCount()) {
            g_warmUpFrame = Engine::Time::frameCount();
            g_warmUpMade = 0;
        }
        if (!WarmUpLine().empty() && WarmUpLine().front() == this) {
            const int batch = std::min(WARM_UP_PER_FRAME - g_warmUpMade, target - CreatedStairsCount());
            const Engine::Object::IdBlock ids(_nextPieceId, _pieceIdsEnd);
            for (int i = 0; i < batch; ++i) {
                AStair* stair = _stairsPool->GetNew();
                stair->Stow();
                _warmUpHeld.push_back(stair);
            }
            g_warmUpMade += batch;
            // The next in line goes on with what is left of this frame's share.
            if (CreatedStairsCount() >= target) break;
        }
        co_await Engine::NextFrame{};
    }
    LeaveWarmUpLine(this);
    while (!WarmUpLine().empty())
        co_await Engine::NextFrame{};
    std::size_t at = 0;
    while (_stairsPool && at < _warmUpHeld.size()) {
        const std::size_t batch = std::min<std::size_t>(WARM_UP_BATCH, _warmUpHeld.size() - at);
        // Back to the pool switched off; lent again, each is told to show before its first frame.
        _stairsPool->Return(std::span<AStair* const>(_warmUpHeld.data() + at, batch));
        at += batch;
        co_await Engine::NextFrame{};
    }
    _warmUpHeld.clear();
    _warmUpHeld.shrink_to_fit();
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
    // The pieces held by a warm-up were handed back with the rest; they may be lent again now.
    _warmUpHeld.clear();
    _stairsCount = 0;
    _topStairPosition = transform().position();
    _completed = false;
    OnStaircaseCleared.Invoke();
}

int Staircase::CreatedStairsCount() const {
    if (!_stairsPool) return 0;
    return static_cast<int>(_stairsPool->Pooled().size() + _stairsPool->Returned().size());
}
