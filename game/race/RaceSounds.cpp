/*
 * Turns race events and polled state into one-shot clips on a single audio source. Awake
 * subscribes to the keyboard, the checker and the manager, while Update watches the stairs, the
 * climb and the countdown for changes. Every sound goes through Play, which restarts _sinceSound,
 * the clock that holds the outcome back. Stair pops and climb steps take turns: a completed
 * staircase allows no new pops, and steps need a completed one.
 */
#include "game/race/RaceSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/RaceCountdown.h"
#include "game/stairs/Climber.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include <algorithm>
#include <cmath>

void RaceSounds::Reflect(Engine::Fields<RaceSounds>& fields) {
    fields.Name("RaceSounds");
    fields.Field("_source", &RaceSounds::_source);
    fields.Field("_keyboard", &RaceSounds::_keyboard);
    fields.Field("_checker", &RaceSounds::_checker);
    fields.Field("_staircase", &RaceSounds::_staircase);
    fields.Field("_climber", &RaceSounds::_climber);
    fields.Field("_countdown", &RaceSounds::_countdown);
    fields.Field("_manager", &RaceSounds::_manager);
    fields.Field("_letterSelect", &RaceSounds::_letterSelect);
    fields.Field("_wordAccept", &RaceSounds::_wordAccept);
    fields.Field("_wordRefuse", &RaceSounds::_wordRefuse);
    fields.Field("_stairPop", &RaceSounds::_stairPop);
    fields.Field("_climbStep", &RaceSounds::_climbStep);
    fields.Field("_countdownTick", &RaceSounds::_countdownTick);
    fields.Field("_countdownGo", &RaceSounds::_countdownGo);
    fields.Field("_raceWin", &RaceSounds::_raceWin);
    fields.Field("_raceDefeat", &RaceSounds::_raceDefeat);
    fields.Field("_letterPitchStep", &RaceSounds::_letterPitchStep);
    fields.Field("_stairPopVolume", &RaceSounds::_stairPopVolume);
    fields.Field("_stairPopMinSeconds", &RaceSounds::_stairPopMinSeconds);
    fields.Field("_stairPopsPerWord", &RaceSounds::_stairPopsPerWord);
    fields.Field("_stairPopPitchStep", &RaceSounds::_stairPopPitchStep);
    fields.Field("_stairPopFade", &RaceSounds::_stairPopFade);
    fields.Field("_climbStepVolume", &RaceSounds::_climbStepVolume);
    fields.Field("_climbStepSeconds", &RaceSounds::_climbStepSeconds);
    fields.Field("_climbTopPitch", &RaceSounds::_climbTopPitch);
}

float RaceSounds::LetterPitch(int letters) const {
    const float pitch =
        std::pow(std::max(0.01f, _letterPitchStep), static_cast<float>(std::max(0, letters - 1)));
    return std::clamp(pitch, Engine::AudioSource::MIN_PITCH, Engine::AudioSource::MAX_PITCH);
}

void RaceSounds::Awake() {
    if (RadialKeyboard* keyboard = _keyboard.Get()) {
        keyboard->OnWordUpdate.Subscribe(*this, [this] { HandleWordUpdate(); });
        // Without this reset here and on confirmation, the next word's first letters would not
        // exceed the old count and would stay silent.
        keyboard->OnWordCancelled.Subscribe(*this, [this] { _typedLetters = 0; });
        keyboard->OnWordConfirmed.Subscribe(*this, [this] { _typedLetters = 0; });
    }
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(
            *this, [this](bool accepted) { Play(accepted ? _wordAccept.Get() : _wordRefuse.Get()); });
    if (DemoManager* manager = _manager.Get())
        manager->OnRaceDecided.Subscribe(*this, [this](bool won) {
            // The outcome is only queued; Update plays it once the source has been quiet long
            // enough. The flag is not cleared again, so no climb step follows the decision.
            _decided = true;
            _popsLeft = 0;
            _pendingOutcome = won ? _raceWin : _raceDefeat;
        });
    // Stairs that already stand at the start are not taken for an award.
    if (Staircase* stairs = _staircase.Get()) _stairsSeen = stairs->StairsCount();
}

void RaceSounds::HandleWordUpdate() {
    const RadialKeyboard* keyboard = _keyboard.Get();
    const int letters = keyboard ? static_cast<int>(keyboard->SelectedLetterButtons().size()) : 0;
    // Only a letter added sounds; one taken back by sliding home is quiet.
    if (letters > _typedLetters) {
        _popsLeft = 0;
        Play(_letterSelect.Get(), 1.0f, LetterPitch(letters));
    }
    // Stored when the count falls as well, so going from 3 letters to 2 and back to 3 sounds the
    // third one again.
    _typedLetters = letters;
}

void RaceSounds::Play(Engine::AudioClip* clip, float volumeScale, float pitch) {
    Engine::AudioSource* source = _source.Get();
    // Returns before the clock is restarted, so a sound that is left out does not delay the
    // outcome.
    if (!source || !clip) return;
    _sinceSound = 0.0f;
    // The pitch stays on the source after the shot, so each call sets it; otherwise a chime would
    // inherit the last letter's pitch.
    source->SetPitch(pitch);
    source->PlayOneShot(clip, volumeScale);
}

void RaceSounds::UpdateStairPops(float seconds) {
    const Staircase* stairs = _staircase.Get();
    if (!stairs) return;
    const int count = stairs->StairsCount();
    // Going from 4 stairs to 10 is an award of 6: the first belongs to the chime and 5 pops
    // follow. An award of 12 would leave 11, which the default limit cuts to 8.
    if (count > _stairsSeen) {
        // The chime marks the award's first stair; a completing award is heard as the climb.
        _popsLeft =
            stairs->Completed() ? 0 : std::min(count - _stairsSeen - 1, std::max(0, _stairPopsPerWord));
        _popsPlayed = 0;
        _sinceStairPop = 0.0f;
    }
    _stairsSeen = count;
    if (_popsLeft <= 0) return;
    _sinceStairPop += seconds;
    const float interval = std::max(stairs->StairSpawnDeltaSeconds(), _stairPopMinSeconds);
    // At most one pop sounds per frame. With an interval of 0.15, a pop at 0.17 carries 0.02 over
    // and the next comes 0.13 later; the carry is capped at one interval, so a long stall cannot
    // build up a burst.
    if (_sinceStairPop < interval) return;
    // Kept on the stairs' own beat: a late frame shortens the next wait rather than shifting
    // every pop after it.
    _sinceStairPop = std::min(_sinceStairPop - interval, interval);
    const float n = static_cast<float>(_popsPlayed);
    const float pitch = std::clamp(std::pow(std::max(0.01f, _stairPopPitchStep), n),
                                   Engine::AudioSource::MIN_PITCH, Engine::AudioSource::MAX_PITCH);
    // The third pop (n = 2) plays at 0.8 * 0.95 * 0.95, about 0.72, with the default values.
    // Clamping the fade to 1 keeps a run from growing louder.
    Play(_stairPop.Get(), _stairPopVolume * std::pow(std::clamp(_stairPopFade, 0.0f, 1.0f), n), pitch);
    ++_popsPlayed;
    --_popsLeft;
}

void RaceSounds::UpdateClimb(float seconds) {
    const Staircase* stairs = _staircase.Get();
    const Climber* climber = _climber.Get();
    // Leaving the climb clears the flag, so if it starts again its starting point is taken afresh.
    if (!stairs || !climber || !stairs->Completed() || climber->FinishLineReached() || _decided) {
        _climbing = false;
        return;
    }
    const float z = climber->transform().position().z;
    if (!_climbing) {
        // The completing word's chime is the climb's first beat.
        _climbing = true;
        // The rise in pitch is measured from where the climber stands now, not from the foot of
        // the stairs.
        _climbFromZ = z;
        _sinceClimbStep = 0.0f;
        return;
    }
    _sinceClimbStep += seconds;
    // Time also runs while the climber stands still, so a step sounds as soon as it walks on. The
    // cap on the next line limits what a long wait leaves over to one further step.
    if (!climber->Climbing() || _sinceClimbStep < _climbStepSeconds) return;
    _sinceClimbStep = std::min(_sinceClimbStep - _climbStepSeconds, _climbStepSeconds);
    const float span = stairs->TopStairPosition().z - _climbFromZ;
    // A climb that begins level with the top or past it has no span to divide by and counts as
    // complete.
    const float progress = span > 0.0f ? std::clamp((z - _climbFromZ) / span, 0.0f, 1.0f) : 1.0f;
    // Halfway up with the default top pitch of 2, this gives 1 + 1 * 0.5 = 1.5.
    const float pitch = std::clamp(1.0f + (_climbTopPitch - 1.0f) * progress, Engine::AudioSource::MIN_PITCH,
                                   Engine::AudioSource::MAX_PITCH);
    Play(_climbStep.Get(), _climbStepVolume, pitch);
}

void RaceSounds::Update() {
    const float seconds = Engine::Time::deltaTime();
    _sinceSound += seconds;
    // Tested before this frame's pops, steps and ticks, since each of them would restart the
    // clock. A sound played while the outcome waits puts it off by the full time again.
    if (_pendingOutcome && _sinceSound >= OUTCOME_CLEAR_SECONDS) {
        Play(_pendingOutcome.Get());
        _pendingOutcome.Reset();
    }
    UpdateStairPops(seconds);
    UpdateClimb(seconds);
    if (const RaceCountdown* countdown = _countdown.Get()) {
        const int shown = countdown->SecondsShown();
        // Zero shows no number and has no tick, so 3, 2, 1, 0 gives three ticks however many
        // frames each lasts.
        if (shown != 0 && shown != _countdownShown) Play(_countdownTick.Get());
        _countdownShown = shown;
        // The countdown can stay finished for many frames; the flag lets the sound through once.
        if (countdown->Finished() && !_goPlayed) {
            _goPlayed = true;
            Play(_countdownGo.Get());
        }
    }
}
