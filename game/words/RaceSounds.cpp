/*
 * Plays one-shot clips for what happens in the race. Letters, verdicts and the outcome arrive as
 * events subscribed in Awake; the staircase and the countdown are polled in Update and compared
 * with the values of the frame before. Both ways end in Play, which does nothing without a source
 * or a clip.
 */
#include "game/words/RaceSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/stairs/Staircase.h"
#include "game/words/DemoManager.h"
#include "game/words/RaceCountdown.h"
#include "game/words/WordChecker.h"

#include <algorithm>
#include <cmath>

void RaceSounds::Reflect(Engine::Fields<RaceSounds>& fields) {
    fields.Name("RaceSounds");
    fields.Field("_source", &RaceSounds::_source);
    fields.Field("_keyboard", &RaceSounds::_keyboard);
    fields.Field("_checker", &RaceSounds::_checker);
    fields.Field("_staircase", &RaceSounds::_staircase);
    fields.Field("_countdown", &RaceSounds::_countdown);
    fields.Field("_manager", &RaceSounds::_manager);
    fields.Field("_letterSelect", &RaceSounds::_letterSelect);
    fields.Field("_wordAccept", &RaceSounds::_wordAccept);
    fields.Field("_wordRefuse", &RaceSounds::_wordRefuse);
    fields.Field("_stairPop", &RaceSounds::_stairPop);
    fields.Field("_countdownTick", &RaceSounds::_countdownTick);
    fields.Field("_countdownGo", &RaceSounds::_countdownGo);
    fields.Field("_raceWin", &RaceSounds::_raceWin);
    fields.Field("_raceDefeat", &RaceSounds::_raceDefeat);
    fields.Field("_letterPitchStep", &RaceSounds::_letterPitchStep);
    fields.Field("_stairPopVolume", &RaceSounds::_stairPopVolume);
    fields.Field("_stairPopMinSeconds", &RaceSounds::_stairPopMinSeconds);
}

float RaceSounds::LetterPitch(int letters) const {
    // The exponent counts steps above the first letter: with a step of 1.1225, letter 1 gives 1
    // and letter 3 about 1.26. The floor of 0.01 keeps the base positive, and the clamp below
    // holds long words within the source's range.
    const float pitch =
        std::pow(std::max(0.01f, _letterPitchStep), static_cast<float>(std::max(0, letters - 1)));
    return std::clamp(pitch, Engine::AudioSource::MIN_PITCH, Engine::AudioSource::MAX_PITCH);
}

void RaceSounds::Awake() {
    // Starts with the wait already served, so the first new stair can pop at once.
    _sinceStairPop = _stairPopMinSeconds;
    if (RadialKeyboard* keyboard = _keyboard.Get()) {
        keyboard->OnWordUpdate.Subscribe(*this, [this] { HandleWordUpdate(); });
        // Cancelled or confirmed, the word is over and the count restarts. Otherwise the first
        // letter after a five-letter word could be compared as 1 against 5 and stay silent.
        keyboard->OnWordCancelled.Subscribe(*this, [this] { _typedLetters = 0; });
        keyboard->OnWordConfirmed.Subscribe(*this, [this] { _typedLetters = 0; });
    }
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(
            *this, [this](bool accepted) { Play(accepted ? _wordAccept.Get() : _wordRefuse.Get()); });
    if (DemoManager* manager = _manager.Get())
        manager->OnRaceDecided.Subscribe(
            *this, [this](bool won) { Play(won ? _raceWin.Get() : _raceDefeat.Get()); });
    // Stairs that already stand are taken as seen, so only later growth pops.
    if (Staircase* stairs = _staircase.Get()) _stairsSeen = stairs->StairsCount();
}

void RaceSounds::HandleWordUpdate() {
    const RadialKeyboard* keyboard = _keyboard.Get();
    const int letters = keyboard ? static_cast<int>(keyboard->SelectedLetterButtons().size()) : 0;
    // Only a letter added sounds; one taken back by sliding home is quiet.
    if (letters > _typedLetters) Play(_letterSelect.Get(), 1.0f, LetterPitch(letters));
    // Stored when the word shrinks too, so a letter added after one was taken back sounds again.
    _typedLetters = letters;
}

void RaceSounds::Play(Engine::AudioClip* clip, float volumeScale, float pitch) {
    Engine::AudioSource* source = _source.Get();
    if (!source || !clip) return;
    // Set for every clip, so the raised pitch of a letter does not carry over to the next sound.
    source->SetPitch(pitch);
    source->PlayOneShot(clip, volumeScale);
}

void RaceSounds::Update() {
    _sinceStairPop += Engine::Time::deltaTime();
    if (const Staircase* stairs = _staircase.Get()) {
        const int count = stairs->StairsCount();
        // Growth during the wait is dropped, not queued, because _stairsSeen moves on either way.
        // With a wait of 0.25 s, stairs at 0, 0.1 and 0.3 s pop at 0 and 0.3. Several stairs in
        // one frame make one pop.
        if (count > _stairsSeen && _sinceStairPop >= _stairPopMinSeconds) {
            Play(_stairPop.Get(), _stairPopVolume);
            _sinceStairPop = 0.0f;
        }
        _stairsSeen = count;
    }
    if (const RaceCountdown* countdown = _countdown.Get()) {
        const int shown = countdown->SecondsShown();
        // The number is 0 before and after the count, so 0 is silent, and each other number ticks
        // only in the frame it first appears.
        if (shown != 0 && shown != _countdownShown) Play(_countdownTick.Get());
        _countdownShown = shown;
        // Finished() stays true from then on, so the flag keeps the sound to one play.
        if (countdown->Finished() && !_goPlayed) {
            _goPlayed = true;
            Play(_countdownGo.Get());
        }
    }
}
