#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Climber;
class DemoManager;
class RadialKeyboard;
class RaceCountdown;
class Staircase;
class WordChecker;

namespace Engine {
class AudioClip;
class AudioSource;
template <typename T>
struct Fields;
} // namespace Engine

// The race's sounds, all through one source: a blip for each letter added to the word (a whole
// tone higher per letter), the checker's verdict, each second of the countdown and its "Go!",
// and the outcome.
//
// Stairs: the first stair of an award shows with the accept chime, so the pops mark the ones
// after it, each as it shows (the staircase's spawn interval apart, at least
// `_stairPopMinSeconds`), clear of the chime: up to `_stairPopsPerWord` of them, each
// `_stairPopPitchStep` higher and `_stairPopFade` quieter than the one before. A new award
// starts its own run; the first letter of the next word ends it.
//
// The climb to the finish: once the player's staircase is complete, the pops give way to a step
// every `_climbStepSeconds` while the climber walks, rising from pitch 1 to `_climbTopPitch` as
// it nears the top, until it reaches the line or the race is decided.
//
// The outcome waits until OUTCOME_CLEAR_SECONDS have passed since the sound before it started,
// so that the win does not land on the last word's chime or step at full level.
//
// Any reference left empty only leaves its sound out.
class RaceSounds : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RaceSounds>& fields);

    // The pitch of the n-th letter of a word (n from 1).
    float LetterPitch(int letters) const;

    static constexpr float OUTCOME_CLEAR_SECONDS = 0.2f;

protected:
    void Awake() override;
    void Update() override;

private:
    void Play(Engine::AudioClip* clip, float volumeScale = 1.0f, float pitch = 1.0f);
    void HandleWordUpdate();
    void UpdateStairPops(float seconds);
    void UpdateClimb(float seconds);

    // Settings
    Engine::Ref<Engine::AudioSource> _source;
    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Staircase> _staircase;
    Engine::Ref<Climber> _climber;
    Engine::Ref<RaceCountdown> _countdown;
    Engine::Ref<DemoManager> _manager;
    Engine::Ref<Engine::AudioClip> _letterSelect;
    Engine::Ref<Engine::AudioClip> _wordAccept;
    Engine::Ref<Engine::AudioClip> _wordRefuse;
    Engine::Ref<Engine::AudioClip> _stairPop;
    Engine::Ref<Engine::AudioClip> _climbStep;
    Engine::Ref<Engine::AudioClip> _countdownTick;
    Engine::Ref<Engine::AudioClip> _countdownGo;
    Engine::Ref<Engine::AudioClip> _raceWin;
    Engine::Ref<Engine::AudioClip> _raceDefeat;
    float _letterPitchStep = 1.1225f;
    float _stairPopVolume = 0.8f;
    float _stairPopMinSeconds = 0.15f;
    int _stairPopsPerWord = 8;
    float _stairPopPitchStep = 1.06f;
    float _stairPopFade = 0.95f;
    float _climbStepVolume = 0.7f;
    float _climbStepSeconds = 0.18f;
    float _climbTopPitch = 2.0f;

    // State
    int _typedLetters = 0;
    int _stairsSeen = 0;
    int _popsLeft = 0;
    int _popsPlayed = 0;
    float _sinceStairPop = 0.0f;
    bool _climbing = false;
    bool _decided = false;
    float _climbFromZ = 0.0f;
    float _sinceClimbStep = 0.0f;
    float _sinceSound = OUTCOME_CLEAR_SECONDS;
    Engine::Ref<Engine::AudioClip> _pendingOutcome;
    int _countdownShown = 0;
    bool _goPlayed = false;
};
