#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class GameObject;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The "3, 2, 1" before a race: Begin() shows `_panel` and counts `_countdownSeconds` down in
// whole seconds on `_text`; when the count reaches zero OnFinished is raised once, in that
// frame, and "Go!" stays up for `_goSeconds` before the panel hides. Counted from the frames'
// scaled seconds, so a paused game pauses the count.
//
// The same panel counts the lead back into a paused race: CountResume shows the whole
// `stepSeconds` left (3, 2, 1 for 1.5 s in steps of 0.5 s), counted in unscaled seconds as the
// clock stands still meanwhile, and raises OnResumeCounted once, when it ends.
class RaceCountdown : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RaceCountdown>& fields);

    // Starts the count; later calls change nothing.
    void Begin();
    bool Running() const { return _running; }
    bool Finished() const { return _finished; }
    // Whole seconds still to count, as shown (3, 2, 1); 0 once finished or before Begin.
    int SecondsShown() const;

    // A new count replaces one under way; StopResumeCount ends it without the event.
    void CountResume(float seconds, float stepSeconds);
    void StopResumeCount();
    bool CountingResume() const { return _resumeLeft > 0.0f; }

    Engine::Event<> OnFinished;
    Engine::Event<> OnResumeCounted;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(bool show);
    void ShowResumeStep();

    // Settings
    float _countdownSeconds = 3.0f;
    float _goSeconds = 0.6f;
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::GameObject> _panel;

    // State
    bool _running = false;
    bool _finished = false;
    float _remaining = 0.0f;
    float _goRemaining = 0.0f;
    float _resumeLeft = 0.0f;
    float _resumeStep = 0.5f;
};
