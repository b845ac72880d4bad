/*
 * Turns the word checker's verdicts into on-screen feedback: a floating count of the stairs gained
 * and a multiplier label that punches in size. Start records the stair count and multiplier as a
 * baseline, OnVerdict compares the current values with it and then moves it forward, and Update
 * plays the punch. OnVerdict and Update share _punchLeft, the seconds of punch remaining.
 */
#include "game/keyboard/WordRewardDisplay.h"

#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Text.h"
#include "lib/ui/FloatingTextManagerUI.h"

#include <string>

void WordRewardDisplay::Reflect(Engine::Fields<WordRewardDisplay>& fields) {
    fields.Name("WordRewardDisplay");
    fields.Field("_checker", &WordRewardDisplay::_checker);
    fields.Field("_staircase", &WordRewardDisplay::_staircase);
    fields.Field("_rewardAnchor", &WordRewardDisplay::_rewardAnchor);
    fields.Field("_popUps", &WordRewardDisplay::_popUps);
    fields.Field("_multiplierText", &WordRewardDisplay::_multiplierText);
    fields.Field("_rewardColor", &WordRewardDisplay::_rewardColor);
    fields.Field("_multiplierColor", &WordRewardDisplay::_multiplierColor);
    fields.Field("_dropColor", &WordRewardDisplay::_dropColor);
    fields.Field("_punchSeconds", &WordRewardDisplay::_punchSeconds);
    fields.Field("_punchScale", &WordRewardDisplay::_punchScale);
    fields.Field("_rewardOffset", &WordRewardDisplay::_rewardOffset);
}

void WordRewardDisplay::Awake() {
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(this, &WordRewardDisplay::OnVerdict);
    else
        Engine::Debug::LogWarning("WordRewardDisplay \"" + name() +
                                  "\" has no _checker: it shows no rewards");
    // The label's own scale is captured before a punch can change it; Start and Update both
    // restore to this value.
    if (Engine::Text* text = _multiplierText.Get()) _multiplierScale = text->transform().localScale();
}

void WordRewardDisplay::OnDestroy() {
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Unsubscribe(this, &WordRewardDisplay::OnVerdict);
}

void WordRewardDisplay::Start() {
    // Without this baseline the first accepted word would be credited with the stairs that stood
    // there from the beginning.
    if (const Staircase* stairs = _staircase.Get()) _stairsBefore = stairs->StairsCount();
    if (const WordChecker* checker = _checker.Get()) _multiplier = checker->CurrentBonusStairsMultiplier();
    ShowMultiplier(_multiplier, false);
    _punchLeft = 0.0f;
    if (Engine::Text* text = _multiplierText.Get()) text->transform().SetLocalScale(_multiplierScale);
}

void WordRewardDisplay::ShowMultiplier(int multiplier, bool dropped) {
    Engine::Text* text = _multiplierText.Get();
    if (!text) return;
    text->SetText("x" + std::to_string(multiplier));
    text->SetColor(dropped ? _dropColor : _multiplierColor);
}

void WordRewardDisplay::OnVerdict(bool accepted) {
    const WordChecker* checker = _checker.Get();
    const int multiplier = checker ? checker->CurrentBonusStairsMultiplier() : 1;
    // The gain is the difference in stair count since the last verdict, so it relies on the
    // staircase having grown before this event arrives. From 12 stairs to 17 shows "+5".
    const int now = _staircase ? _staircase->StairsCount() : 0;
    const int gained = now - _stairsBefore;
    // The baseline moves on refused words too, so stairs that appear between verdicts are not
    // saved up for a later one.
    _stairsBefore = now;
    // A missing staircase counts as 0 stairs and so yields no positive gain, which is why
    // _staircase can be used below without another check.
    if (accepted && gained > 0) {
        if (Brindle::UI::FloatingTextManagerUI* popUps = _popUps.Get()) {
            const Engine::Transform* anchor = _rewardAnchor.Get();
            const Engine::Vector3 at =
                (anchor ? anchor->position() : _staircase->TopStairPosition()) + _rewardOffset;
            popUps->PopUp("+" + std::to_string(gained), at, _rewardColor);
        }
    }
    // Must run before _multiplier is overwritten, as it needs the value from before this verdict.
    // A refusal at x3 is a drop; a refusal at x1 breaks no streak and neither recolours nor
    // punches the label.
    const bool dropped = !accepted && _multiplier > 1;
    if (multiplier != _multiplier || dropped) _punchLeft = _punchSeconds;
    _multiplier = multiplier;
    ShowMultiplier(multiplier, dropped);
}

void WordRewardDisplay::Update() {
    if (_punchLeft <= 0.0f) return;
    _punchLeft -= Engine::Time::deltaTime();
    Engine::Text* text = _multiplierText.Get();
    if (!text) return;
    // Runs from 1 down to 0 over the punch. Squared below, it shrinks quickly at first: with a
    // _punchScale of 1.5, halfway through gives 1 + 0.5 * 0.25 = 1.125 times the normal size.
    const float t = _punchSeconds > 0.0f ? Engine::Mathf::Clamp01(_punchLeft / _punchSeconds) : 0.0f;
    // Big at once, easing back to its own size; a dropped streak keeps its colour until then.
    text->transform().SetLocalScale(_multiplierScale * (1.0f + (_punchScale - 1.0f) * t * t));
    // The last step sets the exact scale and the normal colour, which also ends the drop colour.
    if (_punchLeft <= 0.0f) {
        text->transform().SetLocalScale(_multiplierScale);
        text->SetColor(_multiplierColor);
    }
}
