/*
 * Calls out a streak when the bonus multiplier changes to one of the values in `_callAt`, and
 * keeps the callout above the chips it would cover. OnVerdict decides and shows, Update runs the
 * time and the pulse, and LateUpdate repeats KeepClear while it is showing. `_home` is the
 * callout's own place and `_placed` the one last set or seen here; a position that differs from
 * `_placed` was therefore set by something else and becomes the new home. Awake must take the
 * scale and place before the first SetShown, which writes them back.
 */
#include "game/race/StreakCallout.h"

#include "game/settings/GameSettings.h"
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
    fields.Field("_keepClearOf", &StreakCallout::_keepClearOf);
    fields.Field("_clearance", &StreakCallout::_clearance);
}

void StreakCallout::Awake() {
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(this, &StreakCallout::OnVerdict);
    if (Engine::RectTransform* callout = _callout.Get()) {
        _restScale = callout->localScale();
        _home = _placed = callout->anchoredPosition();
    }
    if (Engine::Text* text = _text.Get()) text->Reserve(TEXT_RESERVED);
    SetShown(false);
}

void StreakCallout::SetShown(bool shown) {
    _showing = shown;
    // Showing again while a callout is up restarts its full time and its pulse.
    _shownSeconds = 0.0f;
    if (Engine::RectTransform* callout = _callout.Get()) {
        callout->SetLocalScale(_restScale);
        // Back at its own place, where the layout left it, for the next call.
        if (callout->anchoredPosition() == _placed && _placed != _home) callout->SetAnchoredPosition(_home);
        _placed = callout->anchoredPosition();
        _home = _placed;
        callout->gameObject().SetActive(shown);
    }
}

void StreakCallout::KeepClear() {
    Engine::RectTransform* callout = _callout.Get();
    if (!callout) return;
    // Something else has moved the callout since, so that place is adopted as home instead of
    // being overwritten.
    if (callout->anchoredPosition() != _placed) _home = _placed = callout->anchoredPosition();
    const Engine::Transform* parentTransform = callout->transform().parent();
    const auto* parent =
        parentTransform ? dynamic_cast<const Engine::RectTransform*>(parentTransform) : nullptr;
    const Engine::Rect parentLocal = parent ? parent->rect() : Engine::Rect();
    // World units per unit of the parent: a parent 400 wide that covers 800 in the world gives 2.
    // Without a parent of positive width, 1 is used.
    const float perUnit =
        parent && parentLocal.width > 0.0f ? parent->worldRect().width / parentLocal.width : 1.0f;
    // The callout at its largest, standing at its own place.
    const Engine::Rect local = callout->rect();
    // The peak of the pulse is used throughout, so the callout does not shift as it swells and
    // shrinks.
    const float swell = GameSettings::ReducedMotion() ? 1.0f : std::max(1.0f, _pulseScale);
    const Engine::Vector2 half(
        local.width * 0.5f * swell * std::abs(_restScale.x) * perUnit + _clearance * perUnit,
        local.height * 0.5f * swell * std::abs(_restScale.y) * perUnit + _clearance * perUnit);
    const Engine::Rect now = callout->worldRect();
    // An earlier lift is taken out, so lifts do not add up from frame to frame: raised by 30 at 2
    // per unit, the centre is moved back down by 60.
    const Engine::Vector2 centre(now.x + now.width * 0.5f + (_home.x - _placed.x) * perUnit,
                                 now.y + now.height * 0.5f + (_home.y - _placed.y) * perUnit);
    float lift = 0.0f;
    // Each pass rises above one more chip; as many passes as chips settle it.
    for (std::size_t pass = 0; pass <= _keepClearOf.size(); ++pass) {
        bool moved = false;
        for (const auto& ref : _keepClearOf) {
            const Engine::RectTransform* chip = ref.Get();
            if (!chip || !chip->gameObject().activeInHierarchy()) continue;
            const Engine::Rect r = chip->worldRect();
            const float y = centre.y + lift;
            // Strict comparisons: edges that only touch do not count as an overlap.
            if (r.xMin() < centre.x + half.x && r.xMax() > centre.x - half.x && r.yMin() < y + half.y &&
                r.yMax() > y - half.y) {
                // Puts the lower edge, clearance included, on the chip's top: centre 450, half
                // height 40 and a chip top of 500 give a lift of 90, so the centre is 540 and the
                // edge 500. This may run into a higher chip, which the loop then looks for.
                lift = r.yMax() + half.y - centre.y;
                moved = true;
            }
        }
        if (!moved) break;
    }
    // The lift was measured in world units and anchored positions are in the parent's, so it is
    // divided back.
    const Engine::Vector2 place(_home.x, _home.y + lift / perUnit);
    if (place != _placed) {
        _placed = place;
        callout->SetAnchoredPosition(place);
    }
}

void StreakCallout::OnVerdict(bool accepted) {
    const WordChecker* checker = _checker.Get();
    const std::int32_t multiplier = accepted && checker ? checker->CurrentBonusStairsMultiplier() : 1;
    // Only a change counts. With 2 in `_callAt`, the multipliers 1, 2, 2 call once; a rejected
    // word sets it back to 1, and reaching 2 again calls again.
    const bool reached = multiplier != _lastMultiplier &&
                         std::find(_callAt.begin(), _callAt.end(), multiplier) != _callAt.end();
    // Stored before the early return, so values that are not called are remembered too.
    _lastMultiplier = multiplier;
    if (!reached) return;
    char line[TEXT_RESERVED];
    std::snprintf(line, sizeof line, "Streak x%d!", static_cast<int>(multiplier));
    if (Engine::Text* text = _text.Get()) text->SetText(line);
    SetShown(true);
    // A word may be judged after this frame's LateUpdate: placed now, it is clear when first drawn.
    KeepClear();
}

void StreakCallout::Update() {
    if (!_showing) return;
    _shownSeconds += Engine::Time::deltaTime();
    if (_shownSeconds >= _showSeconds) {
        SetShown(false);
        return;
    }
    Engine::RectTransform* callout = _callout.Get();
    // Written as a negation so that zero, negative and NaN lengths all skip the division below.
    if (!callout || GameSettings::ReducedMotion() || !(_pulseSeconds > 0.0f)) return;
    const float u = std::min(1.0f, _shownSeconds / _pulseSeconds);
    // Half a sine wave: rest scale at the start, `_pulseScale` times it halfway, and back at rest
    // when u reaches 1, where the clamp holds it until the callout is hidden.
    callout->SetLocalScale(_restScale * (1.0f + (_pulseScale - 1.0f) * std::sin(Engine::Mathf::PI * u)));
}

// After the chips have been placed this frame (a chip placed later moves little in a frame).
void StreakCallout::LateUpdate() {
    if (_showing) KeepClear();
}
