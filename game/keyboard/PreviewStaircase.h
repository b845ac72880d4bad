#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/stairs/AStair.h"
#include "lib/pools/ComponentPool.h"

#include <optional>
#include <vector>

class RadialKeyboard;
class Staircase;
class WordChecker;

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// Shows on the player's staircase (the Staircase on the same object) the stairs the word being
// formed would earn: typed letters x the checker's multiplier, capped at what is left before the
// finish line, stacked from TopStairPosition() one StairsOffset() apart, so the k-th piece stands
// where the k-th stair of the next award will. The preview only grows while a word is formed:
// backtracking keeps its pieces.
//
// A refused or cancelled word hides every piece at the pieces' next step. An accepted word hides
// piece i StairSpawnDeltaSeconds() x i after the verdict, on the very frame the real stair appears
// in its place: the award's stairs are made in the verdict's frame and first run in the next, so
// the pieces start their countdown after the verdict frame's updates too.
//
// Pieces come from a pool of `_previewStairPrefab` copies, filled with 40 when the component wakes,
// and go back to it once their hide has run (checked after every frame's updates), so the pool
// holds no more pieces than were ever shown or still hiding at one time, however long the race.
class PreviewStaircase : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<PreviewStaircase>& fields);

    // The pieces shown for the current word, lowest first.
    const std::vector<AStair*>& ShownStairs() const { return _using; }
    // Pieces of earlier words whose hide has not run yet.
    int HidingStairsCount() const { return static_cast<int>(_handingOver.size() + _hiding.size()); }
    // Pieces the pool has made so far (lent or waiting).
    int CreatedStairsCount() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void OnWordUpdate();
    void OnWordCancelled();
    void SetStairs(int totalCount);
    void Clear(bool useDelay);
    void ReturnHiddenStairs();

    // Settings
    Engine::Ref<AStair> _previewStairPrefab;
    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<WordChecker> _wordChecker;

    // State
    Staircase* _staircase = nullptr;
    std::optional<Brindle::Pools::ComponentPool<AStair>> _stairsPool;
    int _spawnedStairs = 0;
    std::vector<AStair*> _using;
    // Pieces of an accepted word, lowest first, whose hand-over starts after this frame's updates.
    std::vector<AStair*> _handingOver;
    // Pieces told to hide, waiting for their hide to run before they go back to the pool.
    std::vector<AStair*> _hiding;
};
