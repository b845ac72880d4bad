#include "game/keyboard/PreviewStaircase.h"

#include "game/keyboard/RadialKeyboard.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <span>

namespace {

// A four-letter word at the highest multiplier (5) being previewed while the last such award
// still hands over: what brisk play keeps in use. The pool is filled with that many pieces before
// the race, and the lists hold them, so forming words neither makes pieces nor grows the pool's
// own books; only play faster than that still grows them, once per new high.
constexpr int PREWARMED_PIECES = 40;
constexpr std::size_t PIECES_RESERVE = 64;
// Pieces made a frame after the first: all of them at once held the start screen's first frame
// some 20 ms in an engine that runs cold code slowly.
constexpr int PIECES_PER_FRAME = 10;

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
    _made.reserve(PREWARMED_PIECES);
    if (_previewStairPrefab) {
        _stairsPool.emplace(_previewStairPrefab, true, true, false);
        // The first piece now, to learn how many ids a piece takes; the rest are numbered from a
        // block kept for them, so that every piece has the id it would have had made here.
        const int before = Engine::Object::ReserveInstanceIds(0);
        AStair* first = _stairsPool->GetNew();
        const int idsPerPiece = Engine::Object::ReserveInstanceIds(0) - before;
        _piecesToMake = PREWARMED_PIECES - 1;
        _nextPieceId = Engine::Object::ReserveInstanceIds(idsPerPiece * _piecesToMake);
        _pieceIdsEnd = _nextPieceId + idsPerPiece * _piecesToMake;
        first->Stow();
        _made.push_back(first);
        _awakeFrame = Engine::Time::frameCount();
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

// The pieces stay lent, their steps hidden, until the last is made, and then go back together in
// the order they were made: the pool's books grow once to all of them, as play will need.
void PreviewStaircase::MakePieces(int count) {
    count = std::min(count, _piecesToMake);
    if (count <= 0) return;
    {
        const Engine::Object::IdBlock ids(_nextPieceId, _pieceIdsEnd);
        for (int i = 0; i < count; ++i) {
            AStair* piece = _stairsPool->GetNew();
            piece->Stow();
            _made.push_back(piece);
        }
    }
    _piecesToMake -= count;
    if (_piecesToMake > 0) return;
    _stairsPool->Return(std::span<AStair* const>(_made.data(), _made.size()));
    _made.clear();
}

void PreviewStaircase::SetStairs(int totalCount) {
    if (!_staircase || !_stairsPool) return;
    // A word formed before the pool is full: the rest first, so that no piece is numbered out of
    // its block.
    MakePieces(_piecesToMake);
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
    // Not in the frame after the wake, which is the start screen's first.
    if (_piecesToMake > 0 && Engine::Time::frameCount() > _awakeFrame + 1) MakePieces(PIECES_PER_FRAME);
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
