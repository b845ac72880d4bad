#include "game/keyboard/PreviewStaircase.h"

#include "game/keyboard/RadialKeyboard.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <span>

namespace {

// A four-letter word at the highest multiplier (5) being previewed while the last such award
// still hands over: what brisk play keeps in use. The pool is filled with that many pieces when
// the component wakes, and the lists hold them, so forming words neither makes pieces nor grows
// the pool's own books; only play faster than that still grows them, once per new high.
constexpr int PREWARMED_PIECES = 40;
constexpr std::size_t PIECES_RESERVE = 64;

} // namespace

void PreviewStaircase::Reflect(Engine::Fields<PreviewStaircase>& fields) {
    fields.Name("PreviewStaircase");
    fields.Field("_previewStairPrefab", &PreviewStaircase::_previewStairPrefab).Template();
    fields.Field("_keyboard", &PreviewStaircase::_keyboard);
    fields.Field("_wordChecker", &PreviewStaircase::_wordChecker);
}

void PreviewStaircase::Awake() {
    _staircase = GetComponent<Staircase>();
    if (!_staircase)
        Engine::Debug::LogError("PreviewStaircase on \"" + name() +
                                "\" needs a Staircase on the same object");
    _using.reserve(PIECES_RESERVE);
    _handingOver.reserve(PIECES_RESERVE);
    _hiding.reserve(PIECES_RESERVE);
    if (_previewStairPrefab) {
        _stairsPool.emplace(_previewStairPrefab, true, true, false);
        for (int i = 0; i < PREWARMED_PIECES; ++i)
            _using.push_back(_stairsPool->Get());
        _stairsPool->Return(std::span<AStair* const>(_using.data(), _using.size()));
        _using.clear();
    } else {
        Engine::Debug::LogError("PreviewStaircase on \"" + name() +
                                "\" has no _previewStairPrefab; no preview is shown");
    }
    if (RadialKeyboard* keyboard = _keyboard.Get()) {
        keyboard->OnWordUpdate.Subscribe(this, &PreviewStaircase::OnWordUpdate);
        keyboard->OnWordCancelled.Subscribe(this, &PreviewStaircase::OnWordCancelled);
    } else {
        Engine::Debug::LogWarning("PreviewStaircase on \"" + name() +
                                  "\" has no _keyboard: nothing is previewed");
    }
    if (WordChecker* checker = _wordChecker.Get()) {
        checker->OnWordSubmitted.Subscribe(this, &PreviewStaircase::Clear);
    } else {
        Engine::Debug::LogWarning("PreviewStaircase on \"" + name() +
                                  "\" has no _wordChecker: the preview counts one stair per letter");
    }
}

int PreviewStaircase::CreatedStairsCount() const {
    if (!_stairsPool) return 0;
    return static_cast<int>(_stairsPool->Pooled().size() + _stairsPool->Returned().size());
}

void PreviewStaircase::OnWordUpdate() {
    const WordChecker* checker = _wordChecker.Get();
    const int multiplier = checker ? checker->CurrentBonusStairsMultiplier() : 1;
    SetStairs(static_cast<int>(_keyboard->GetTypedWord(false).size()) * multiplier);
}

void PreviewStaircase::OnWordCancelled() {
    Clear(false);
}

void PreviewStaircase::SetStairs(int totalCount) {
    if (!_staircase || !_stairsPool) return;
    totalCount = std::min(totalCount, FinishLine::MaxStairsCount - _staircase->StairsCount());
    const int n = totalCount - _spawnedStairs;
    if (n <= 0) return;
    const Engine::Vector3 offset = _staircase->StairsOffset();
    Engine::Vector3 p = _staircase->TopStairPosition() + offset * static_cast<float>(_spawnedStairs);
    for (int i = 0; i < n; ++i) {
        AStair* piece = _stairsPool->Get();
        piece->transform().SetPosition(p);
        piece->Spawn(0.0f);
        p += offset;
        _using.push_back(piece);
    }
    _spawnedStairs += n;
}

void PreviewStaircase::Clear(bool useDelay) {
    _spawnedStairs = 0;
    if (useDelay) {
        // The award's stairs are new objects, which first run in the next frame; the hand-over is
        // started after this frame's updates so that each piece counts from that same frame.
        _handingOver.insert(_handingOver.end(), _using.begin(), _using.end());
    } else {
        for (AStair* piece : _using) {
            piece->Despawn(0.0f);
            _hiding.push_back(piece);
        }
    }
    _using.clear();
}

void PreviewStaircase::LateUpdate() {
    if (!_handingOver.empty()) {
        const float interval = _staircase ? _staircase->StairSpawnDeltaSeconds() : 0.0f;
        // Summed the way the staircase sums its stairs' delays, so no rounding puts a hide one
        // frame off its stair.
        float delay = 0.0f;
        for (AStair* piece : _handingOver) {
            piece->Despawn(delay);
            delay += interval;
            _hiding.push_back(piece);
        }
        _handingOver.clear();
    }
    ReturnHiddenStairs();
}

void PreviewStaircase::ReturnHiddenStairs() {
    for (std::size_t i = 0; i < _hiding.size();) {
        AStair* piece = _hiding[i];
        // Idle after a despawn: its hide has run and the piece can be lent again.
        if (piece->Idle() && !piece->Spawning()) {
            _stairsPool->Return(piece);
            _hiding[i] = _hiding.back();
            _hiding.pop_back();
        } else {
            ++i;
        }
    }
}
