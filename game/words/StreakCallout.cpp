/*
 * Turns the checker's verdicts into a timed callout: each verdict is compared with the multiplier
 * of the one before, and a newly reached value restarts the display, which the per-frame update
 * then animates and hides. Showing and hiding both go through one method, so the flag, the clock,
 * the scale and the object's active state change together.
 */
#include "game/words/StreakCallout.h"

#include "game/words/GameSettings.h"
#include "game/words/WordChecker.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void StreakCallout::Reflect(Engine::Fields<StreakCallout>& fields) {
    fields.Name("StreakCallout");
    fields.Field("_checker", &StreakCallout::_checker);
    fields.Field("_callout", &StreakCallout::_callout);
    fields.Field("_text", &StreakCallout::_text);
    fields.Field("_callAt", &StreakCallout::_callAt);
    fields.Field("_showSeconds", &StreakCallout::_showSeconds);
    fields.Field("_pulseSeconds", &StreakCallout::_pulseSeconds);
    fields.Field("_pulseScale", &StreakCallout::_pulseScale);
}

void StreakCallout::Awake() {
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(this, &StreakCallout::OnVerdict);
    // Read before SetShown below, which writes _restScale back to the callout and would otherwise
    // replace the scene's scale with one.
    if (Engine::RectTransform* callout = _callout.Get()) _restScale = callout->localScale();
    if (Engine::Text* text = _text.Get()) text->Reserve(TEXT_RESERVED);
    SetShown(false);
}

void StreakCallout::SetShown(bool shown) {
    _showing = shown;
    _shownSeconds = 0.0f;
    if (Engine::RectTransform* callout = _callout.Get()) {
        callout->SetLocalScale(_restScale);
        callout->gameObject().SetActive(shown);
    }
}

void StreakCallout::OnVerdict(bool accepted) {
    const WordChecker* checker = _checker.Get();
    const std::int32_t multiplier = accepted && checker ? checker->CurrentBonusStairsMultiplier() : 1;
    const bool reached = multiplier != _lastMultiplier &&
                         std::find(_callAt.begin(), _callAt.end(), multiplier) != _callAt.end();
    // Stored even when nothing is called: after x3, a refusal records 1, so the next x3 differs
    // and is called again.
    _lastMultiplier = multiplier;
    if (!reached) return;
    char line[TEXT_RESERVED];
    std::snprintf(line, sizeof line, "Streak x%d!", static_cast<int>(multiplier));
    if (Engine::Text* text = _text.Get()) text->SetText(line);
    SetShown(true);
}

void StreakCallout::Update() {
    if (!_showing) return;
    _shownSeconds += Engine::Time::deltaTime();
    if (_shownSeconds >= _showSeconds) {
        SetShown(false);
        return;
    }
    Engine::RectTransform* callout = _callout.Get();
    if (!callout || GameSettings::ReducedMotion() || !(_pulseSeconds > 0.0f)) return;
    // Held at 1 once the pulse ends, or the sine would go negative and shrink the callout. With
    // 0.35 s and 1.3, the scale peaks at 1.3 at 0.175 s.
    const float u = std::min(1.0f, _shownSeconds / _pulseSeconds);
    callout->SetLocalScale(_restScale * (1.0f + (_pulseScale - 1.0f) * std::sin(Engine::Mathf::PI * u)));
}
