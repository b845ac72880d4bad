#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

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
// tone higher per letter), the checker's verdict, a quiet pop when the player's staircase grows
// (at most one per `_stairPopMinSeconds`), each second of the countdown and its "Go!", and the
// outcome. Any reference left empty only leaves its sound out.
class RaceSounds : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RaceSounds>& fields);

    // The pitch of the n-th letter of a word (n from 1).
    float LetterPitch(int letters) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Play(Engine::AudioClip* clip, float volumeScale = 1.0f, float pitch = 1.0f);
    void HandleWordUpdate();

    // Settings
    Engine::Ref<Engine::AudioSource> _source;
    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Staircase> _staircase;
    Engine::Ref<RaceCountdown> _countdown;
    Engine::Ref<DemoManager> _manager;
    Engine::Ref<Engine::AudioClip> _letterSelect;
    Engine::Ref<Engine::AudioClip> _wordAccept;
    Engine::Ref<Engine::AudioClip> _wordRefuse;
    Engine::Ref<Engine::AudioClip> _stairPop;
    Engine::Ref<Engine::AudioClip> _countdownTick;
    Engine::Ref<Engine::AudioClip> _countdownGo;
    Engine::Ref<Engine::AudioClip> _raceWin;
    Engine::Ref<Engine::AudioClip> _raceDefeat;
    float _letterPitchStep = 1.1225f;
    float _stairPopVolume = 0.35f;
    float _stairPopMinSeconds = 0.25f;

    // State
    int _typedLetters = 0;
    int _stairsSeen = 0;
    float _sinceStairPop = 0.0f;
    int _countdownShown = 0;
    bool _goPlayed = false;
};
