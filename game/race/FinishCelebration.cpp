/*
 * Celebrates the player's finish with confetti, a hop, a sound and a stamp showing the place.
 * Awake and Start record how the stamp and the player's parts look at rest. LateUpdate waits for
 * the player to finish, calls Celebrate once, and from then on runs Animate each frame. Animate
 * works out each pose from the recorded rest values and the seconds passed, so no error builds up
 * from frame to frame.
 */
#include "game/race/FinishCelebration.h"

#include "game/race/RaceStandings.h"

#include "game/race/DemoManager.h"
#include "game/race/RaceStandings.h"
#include "game/settings/GameSettings.h"
#include "game/stairs/Climber.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lib/interpolation/EasingUtility.h"

#include <algorithm>
#include <cstdio>

void FinishCelebration::Reflect(Engine::Fields<FinishCelebration>& fields) {
    fields.Name("FinishCelebration");
    fields.Field("_manager", &FinishCelebration::_manager);
    fields.Field("_confetti", &FinishCelebration::_confetti);
    fields.Field("_jumpParts", &FinishCelebration::_jumpParts);
    fields.Field("_jumpHeight", &FinishCelebration::_jumpHeight);
    fields.Field("_jumpSeconds", &FinishCelebration::_jumpSeconds);
    fields.Field("_stamp", &FinishCelebration::_stamp);
    fields.Field("_stampText", &FinishCelebration::_stampText);
    fields.Field("_stampGraphics", &FinishCelebration::_stampGraphics);
    fields.Field("_stampStartScale", &FinishCelebration::_stampStartScale);
    fields.Field("_stampSeconds", &FinishCelebration::_stampSeconds);
    fields.Field("_source", &FinishCelebration::_source);
    fields.Field("_finishClip", &FinishCelebration::_finishClip);
}

// Taking the array by reference keeps its size in the type, so `sizeof text` is 16 and not the
// size of a pointer. Place 2 with the suffix "nd" gives "2nd!".
void FinishCelebration::FormatPlace(int place, char (&text)[16]) {
    std::snprintf(text, sizeof text, "%d%s!", place, RaceStandings::OrdinalSuffix(place));
}

void FinishCelebration::Awake() {
    if (!_manager)
        Engine::Debug::LogWarning("FinishCelebration \"" + name() +
                                  "\" has no _manager: it celebrates nothing");
    // One entry per graphic, with 1 for an unset one, so that the two lists share their indexes in
    // Animate.
    _stampAlphas.clear();
    for (const auto& graphic : _stampGraphics)
        _stampAlphas.push_back(graphic ? graphic->color().a : 1.0f);
    if (Engine::Text* text = _stampText.Get()) text->Reserve(16);
    if (Engine::RectTransform* stamp = _stamp.Get()) {
        // The scene's own scale is kept as the stamp's final size, and the stamp stays hidden
        // until Celebrate shows it.
        _stampScale = stamp->localScale();
        stamp->gameObject().SetActive(false);
    }
}

// The manager has found the player by now (it may wake after this). The parts rest where they
// are before the race: the hop adds to that, whatever the walk left them at.
void FinishCelebration::Start() {
    // A part that is not found is only warned about; the others still hop.
    _parts.clear();
    if (const DemoManager* manager = _manager.Get(); manager && manager->Player()) {
        for (const std::string& partName : _jumpParts) {
            if (Engine::Transform* part = manager->Player()->transform().Find(partName))
                _parts.push_back({Engine::Ref<Engine::Transform>(part), part->localPosition()});
            else
                Engine::Debug::LogWarning("FinishCelebration \"" + name() + "\": the player has no part \"" +
                                          partName + "\" to jump with");
        }
    }
}

// After the climbers' walk and the manager's decision of this frame.
void FinishCelebration::LateUpdate() {
    if (_celebrated) {
        Animate();
        return;
    }
    const DemoManager* manager = _manager.Get();
    if (!_watching || !manager || !manager->Player()) return;
    // The finish is tested before GameOver, because the manager sets GameOver in the same frame
    // the player finishes. The other way round, that finish would be missed.
    if (manager->Player()->FinishLineReached()) {
        int finished = 0;
        for (const Climber* bot : manager->Bots())
            finished += bot->FinishLineReached();
        // The place is the number of bots already home plus one, as the manager counts it: two
        // bots home gives 3.
        Celebrate(finished + 1);
    } else if (manager->GameOver()) {
        _watching = false; // decided without the player: nothing to celebrate
    }
}

void FinishCelebration::Celebrate(int place) {
    _celebrated = true;
    _place = place;
    _seconds = 0.0f;
    // Read once, so a change of the setting midway cannot mix the two styles of animation.
    _calm = GameSettings::ReducedMotion();
    if (!_calm)
        for (const auto& confetti : _confetti)
            if (Engine::ParticleSystem* system = confetti.Get()) system->Play();
    char text[16];
    FormatPlace(place, text);
    if (Engine::Text* stampText = _stampText.Get()) stampText->SetText(text);
    if (Engine::RectTransform* stamp = _stamp.Get()) stamp->gameObject().SetActive(true);
    if (Engine::AudioSource* source = _source.Get(); source && _finishClip)
        source->PlayOneShot(_finishClip.Get());
    // Sets the first pose in the frame the stamp appears, so it is not seen at its resting size
    // first.
    Animate();
}

void FinishCelebration::Animate() {
    _seconds += Engine::Time::deltaTime();
    if (!_calm && _jumpSeconds > 0.0f) {
        const float u = std::clamp(_seconds / _jumpSeconds, 0.0f, 1.0f);
        // A parabola that is 0 at both ends and reaches the full `_jumpHeight` halfway: at u =
        // 0.25 the lift is 4 * 0.25 * 0.75 = 0.75 of it. Since u stops at 1, the parts end exactly
        // at rest.
        const float lift = _jumpHeight * 4.0f * u * (1.0f - u);
        for (const Part& part : _parts)
            if (Engine::Transform* t = part.transform.Get())
                t->SetLocalPosition(part.rest + Engine::Vector3(0.0f, lift, 0.0f));
    }
    // A duration of zero or less goes straight to the final pose and avoids dividing by zero.
    const float u = _stampSeconds > 0.0f ? std::clamp(_seconds / _stampSeconds, 0.0f, 1.0f) : 1.0f;
    if (Engine::RectTransform* stamp = _stamp.Get()) {
        const float eased =
            Brindle::Utilities::EasingUtility::Evaluate01(Brindle::Utilities::Ease::EaseOutBack, u);
        // Blends from the start scale to 1. With a start scale of 2, an eased value of 0 gives 2
        // and 1 gives 1. EaseOutBack runs past 1 before it settles, so at 1.1 the stamp is briefly
        // at 0.9 of its size.
        const float scale = _calm ? 1.0f : _stampStartScale + (1.0f - _stampStartScale) * eased;
        stamp->SetLocalScale(_stampScale * scale);
    }
    // The stamp lands opaque within its first third; calm, it fades in over the whole time.
    const float alpha = _calm ? u : std::min(1.0f, u * 3.0f);
    for (std::size_t i = 0; i < _stampGraphics.size(); ++i)
        if (Engine::Graphic* graphic = _stampGraphics[i].Get()) {
            Engine::Color c = graphic->color();
            // The fade multiplies the graphic's own alpha, so one drawn at 0.5 ends at 0.5. At u =
            // 0.2, without reduced motion, it stands at 0.6 of that.
            c.a = _stampAlphas[i] * alpha;
            graphic->SetColor(c);
        }
}
