/*
 * Runs two separate counts on one panel and text: the start's count with its "Go!", and the count
 * back into a paused race. Update advances one of them per frame, the resume count first. The
 * start's count moves from running to finished and is not reset here, while the resume count is
 * under way whenever `_resumeLeft` is above zero.
 */
#include "game/race/RaceCountdown.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

void RaceCountdown::Reflect(Engine::Fields<RaceCountdown>& fields) {
    fields.Name("RaceCountdown");
    fields.Field("_countdownSeconds", &RaceCountdown::_countdownSeconds);
    fields.Field("_goSeconds", &RaceCountdown::_goSeconds);
    fields.Field("_text", &RaceCountdown::_text);
    fields.Field("_panel", &RaceCountdown::_panel);
}

void RaceCountdown::Awake() {
    _countdownSeconds = std::max(0.0f, _countdownSeconds);
    Show(false);
}

void RaceCountdown::Show(bool show) {
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(show);
}

int RaceCountdown::SecondsShown() const {
    if (!_running || _finished) return 0;
    // Rounds up, so 2.3 s left shows 3 and 0.2 s shows 1. The floor of 1 covers a count of zero
    // seconds, whose text is set in Begin.
    return std::max(1, static_cast<int>(std::ceil(_remaining)));
}

void RaceCountdown::Begin() {
    if (_running || _finished) return;
    _running = true;
    _remaining = _countdownSeconds;
    Show(true);
    if (Engine::Text* text = _text.Get()) text->SetText(std::to_string(SecondsShown()));
}

void RaceCountdown::CountResume(float seconds, float stepSeconds) {
    // Written as a negation so that NaN lands here too. The event is raised within the call,
    // before it returns.
    if (!(seconds > 0.0f)) {
        StopResumeCount();
        OnResumeCounted.Invoke();
        return;
    }
    _resumeLeft = seconds;
    _resumeStep = stepSeconds > 0.0f ? stepSeconds : seconds;
    Show(true);
    ShowResumeStep();
}

void RaceCountdown::StopResumeCount() {
    if (_resumeLeft <= 0.0f) return;
    _resumeLeft = 0.0f;
    Show(false);
}

void RaceCountdown::ShowResumeStep() {
    // 1.5 s left in steps of 0.5 s shows 3, and 0.9 s shows 2. The small slack stops a rounding
    // error such as 3.00001 from showing 4.
    const int step = std::max(1, static_cast<int>(std::ceil(_resumeLeft / _resumeStep - 1e-4f)));
    if (Engine::Text* text = _text.Get()) text->SetText(std::to_string(step));
}

void RaceCountdown::Update() {
    if (_resumeLeft > 0.0f) {
        _resumeLeft -= Engine::Time::unscaledDeltaTime();
        if (_resumeLeft > 0.0f) {
            ShowResumeStep();
            return;
        }
        // Cleared before the event, so a listener sees the count as over and may start a new one
        // without it being wiped.
        _resumeLeft = 0.0f;
        Show(false);
        OnResumeCounted.Invoke();
        return;
    }
    if (_finished) {
        if (_goRemaining <= 0.0f) return;
        _goRemaining -= Engine::Time::deltaTime();
        if (_goRemaining <= 0.0f) Show(false);
        return;
    }
    if (!_running) return;
    _remaining -= Engine::Time::deltaTime();
    if (_remaining > 0.0f) {
        if (Engine::Text* text = _text.Get()) text->SetText(std::to_string(SecondsShown()));
        return;
    }
    // Both flags change before OnFinished, so its listeners find the count finished and no longer
    // running.
    _finished = true;
    _running = false;
    _goRemaining = _goSeconds;
    if (Engine::Text* text = _text.Get()) text->SetText("Go!");
    if (_goRemaining <= 0.0f) Show(false);
    OnFinished.Invoke();
}
