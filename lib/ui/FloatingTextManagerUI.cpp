/*
 * Shows short messages that drift while they fade or scale in and out, using text objects lent by
 * a pool. Awake tidies the settings, records the template's scale and color and creates the pool;
 * Start then fills it ahead. The PopUp overloads end in Show, world positions passing through the
 * camera first, and Show places the text and appends a record to _running. Update ages those
 * records, lets Apply draw each for its share of the animation, and passes ended ones to Finish,
 * which resets the text and hands it back. Without a template there is no pool, and pop-up calls
 * return null.
 */
#include "lib/ui/FloatingTextManagerUI.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Brindle::UI {

void FloatingTextManagerUI::Reflect(Engine::Fields<FloatingTextManagerUI>& fields) {
    fields.Name("FloatingTextManagerUI");
    fields.Field("_floatingTextPrefab", &FloatingTextManagerUI::_floatingTextPrefab);
    fields.Field("_mainCamera", &FloatingTextManagerUI::_mainCamera);
    fields.Field("_animationSeconds", &FloatingTextManagerUI::_animationSeconds);
    fields.Field("_animationSlices", &FloatingTextManagerUI::_animationSlices);
    fields.Field("_introAnimation", &FloatingTextManagerUI::_introAnimation);
    fields.Field("_outroAnimation", &FloatingTextManagerUI::_outroAnimation);
    fields.Field("_translationDirection", &FloatingTextManagerUI::_translationDirection);
    fields.Field("_translationSpeed", &FloatingTextManagerUI::_translationSpeed);
    fields.Field("_warmUpCount", &FloatingTextManagerUI::_warmUpCount).AtMost(WARM_UP_LIMIT);
}

void FloatingTextManagerUI::Awake() {
    if (!_mainCamera) _mainCamera = Engine::Camera::main();
    // NaN-proof: a slice that is not a number counts as the default.
    const float a = _animationSlices.x >= 0.0f ? std::min(_animationSlices.x, 1.0f) : 0.0f;
    // The second slice never falls below the first, so intro and outro cannot overlap: (0.7, 0.3)
    // becomes (0.7, 0.7).
    const float b = _animationSlices.y <= 1.0f ? std::max(_animationSlices.y, a) : 1.0f;
    _animationSlices = Engine::Vector2(a, b);
    // With unit length, _translationSpeed alone sets the distance covered per second. A zero
    // direction stays zero and the pop-up stands still.
    if (_translationDirection.sqrMagnitude() > 0.0f)
        _translationDirection = _translationDirection.normalized();
    const Engine::Text* prefab = _floatingTextPrefab.Get();
    if (!prefab) {
        Engine::Debug::LogError("FloatingTextManagerUI \"" + name() +
                                "\" has no _floatingTextPrefab: it shows no pop-ups");
        // _pool stays null from here on, which Start and Show test before they touch it.
        return;
    }
    // Recorded once, because Apply changes both on the lent copies and Finish needs the original
    // values to put back.
    _templateScale = prefab->transform().localScale();
    _templateColor = prefab->color();
    _pool = std::make_unique<Pools::ComponentPool<Engine::Text>>(_floatingTextPrefab,
                                                                 Pools::ComponentPoolOptions{});
    _running.reserve(static_cast<std::size_t>(std::max(_warmUpCount, 8)));
}

// Copies made ahead go under this object at once, as Show would put them, and back to the pool:
// the first pop-ups then neither copy the template nor re-parent in their frame.
void FloatingTextManagerUI::Start() {
    if (!_pool || _warmUpCount <= 0) return;
    std::vector<Engine::Text*> made;
    made.reserve(static_cast<std::size_t>(_warmUpCount));
    // All copies are held until the loop has ended. A pool lends a waiting item before it makes a
    // new one, so returning each copy at once would bring the same one back every time.
    for (int i = 0; i < _warmUpCount; ++i) {
        Engine::Text* text = _pool->Get();
        text->transform().SetParent(&transform(), true);
        _animating.Add(text);
        made.push_back(text);
    }
    for (Engine::Text* text : made)
        _animating.Remove(text);
    _pool->Return(std::span<Engine::Text* const>(made));
}

Engine::Camera* FloatingTextManagerUI::MainCamera() const {
    return _mainCamera.Get();
}

Engine::Text* FloatingTextManagerUI::PopUp(const std::string& message, Engine::Vector2 screenPosition) {
    return Show(message, screenPosition, nullptr);
}

Engine::Text* FloatingTextManagerUI::PopUp(const std::string& message, Engine::Vector2 screenPosition,
                                           Engine::Color color) {
    // Show copies the color into its record, so a pointer to this parameter need not outlive the
    // call.
    return Show(message, screenPosition, &color);
}

Engine::Text* FloatingTextManagerUI::PopUp(const std::string& message, Engine::Vector3 worldPosition) {
    return PopUpAt(message, worldPosition, nullptr);
}

Engine::Text* FloatingTextManagerUI::PopUp(const std::string& message, Engine::Vector3 worldPosition,
                                           Engine::Color color) {
    return PopUpAt(message, worldPosition, &color);
}

Engine::Text* FloatingTextManagerUI::PopUpAt(const std::string& message, Engine::Vector3 worldPosition,
                                             const Engine::Color* color) {
    // A main camera listed after this manager in the scene file wakes after it: look again.
    if (!_mainCamera) _mainCamera = Engine::Camera::main();
    const Engine::Camera* camera = _mainCamera.Get();
    if (!camera) {
        Engine::Debug::LogWarning("FloatingTextManagerUI \"" + name() +
                                  "\" has no camera for a world pop-up");
        return nullptr;
    }
    const Engine::Vector3 p = camera->WorldToScreenPoint(worldPosition);
    return Show(message, Engine::Vector2(p.x, p.y), color);
}

// Lends a text, sets it up and starts its animation; a null color means the template's. The result
// is only on loan: once Finish has returned it, a later pop-up may use the same object for another
// message.
Engine::Text* FloatingTextManagerUI::Show(const std::string& message, Engine::Vector2 screenPosition,
                                          const Engine::Color* color) {
    if (!_pool) return nullptr;
    Engine::Text* text = _pool->Get();
    auto* rect = dynamic_cast<Engine::RectTransform*>(&text->transform());
    if (rect) {
        // With both anchors at the parent's lower-left corner, the anchored position counts from
        // there, as the computation of start assumes.
        rect->SetAnchorMax(Engine::Vector2(0.0f, 0.0f));
        rect->SetAnchorMin(Engine::Vector2(0.0f, 0.0f));
    }
    text->transform().SetParent(&transform(), true);
    // Keeping the world position keeps the world scale too, which under a scaled canvas is not
    // the template's size in canvas units.
    text->transform().SetLocalScale(_templateScale);
    text->transform().SetAsLastSibling();
    text->SetText(message);

    // Screen pixels to the parent's units, from its lower-left corner.
    Engine::Vector2 start = screenPosition;
    if (const auto* parent = dynamic_cast<const Engine::RectTransform*>(&transform())) {
        const Engine::Rect world = parent->worldRect();
        const Engine::Rect local = parent->rect();
        // World units per local unit, taken from the width and used for both axes. With a world
        // width of 1920, a local width of 960 and the corner at 0, the ratio is 2 and the screen
        // point (500, 300) becomes (250, 150). A width of zero gives 1, which avoids dividing by
        // zero.
        const float perUnit = local.width > 0.0f && world.width > 0.0f ? world.width / local.width : 1.0f;
        start =
            Engine::Vector2((screenPosition.x - world.x) / perUnit, (screenPosition.y - world.y) / perUnit);
    }
    if (rect) rect->SetAnchoredPosition(start);

    Running popUp;
    popUp.item = text;
    popUp.text = text;
    popUp.color = color ? *color : _templateColor;
    popUp.start = start;
    _animating.Add(text);
    // Sets the opening look now, since Update skips Apply on its first pass over a fresh record.
    // With an intro slice above zero, that look is zero alpha or zero scale.
    Apply(popUp, 0.0f);
    _running.push_back(popUp);
    return text;
}

// Presence rises from 0 to 1 before the first slice, stays at 1 between the slices and falls back
// to 0 after the second. With slices (0.2, 0.8), fraction 0.1 gives 0.1 / 0.2 = 0.5, and 0.9 gives
// 0.1 / 0.2 = 0.5 again.
void FloatingTextManagerUI::Apply(const Running& popUp, float fraction) const {
    Engine::Text* text = popUp.text.Get();
    if (!text) return;
    const float a = _animationSlices.x, b = _animationSlices.y;
    float presence = 1.0f;
    AnimationType kind = _introAnimation;
    if (fraction < a) {
        presence = fraction / a;
    } else if (fraction > b) {
        presence = b < 1.0f ? (1.0f - fraction) / (1.0f - b) : 1.0f;
        kind = _outroAnimation;
    }
    presence = Engine::Mathf::Clamp01(presence);
    Engine::Color color = popUp.color;
    Engine::Vector3 scale = _templateScale;
    // Only one of the two is reduced, but both are written below, so a scaling intro followed by a
    // fading outro leaves no stale scale.
    if (kind == AnimationType::Fade)
        color.a *= presence;
    else
        scale = scale * presence;
    text->SetColor(color);
    text->transform().SetLocalScale(scale);
    // Worked out from the start and the elapsed time, not added up frame by frame, so rounding
    // errors do not accumulate.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&text->transform()))
        rect->SetAnchoredPosition(popUp.start + _translationDirection * (_translationSpeed * popUp.elapsed));
}

void FloatingTextManagerUI::Finish(const Running& popUp) {
    // The raw pointer still names the entry when the text has been destroyed and the weak
    // reference yields null, so this comes before the early return.
    _animating.Remove(popUp.item);
    Engine::Text* text = popUp.text.Get();
    if (!text) return; // destroyed meanwhile; the pool makes a new one when it needs to
    // Handed back as the template left it, so the next pop-up starts from the same text.
    text->SetColor(_templateColor);
    text->transform().SetLocalScale(_templateScale);
    if (_pool) _pool->Return(text);
}

void FloatingTextManagerUI::Update() {
    const float dt = Engine::Time::deltaTime();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _running.size(); ++i) {
        Running& popUp = _running[i];
        // Every pop-up is drawn at least once, however short its animation: its first update
        // (in the frame it was made in, or the next) adds no time.
        if (popUp.fresh) {
            popUp.fresh = false;
        } else {
            popUp.elapsed += dt;
            const float fraction = _animationSeconds > 0.0f ? popUp.elapsed / _animationSeconds : 1.0f;
            // Written as a negation so that a fraction that is not a number also ends the pop-up.
            // A destroyed text ends its record too.
            if (!(fraction < 1.0f) || !popUp.text) {
                Finish(popUp);
                continue;
            }
            Apply(popUp, fraction);
        }
        // Survivors move down over ended records and keep their order: if the second of three
        // ends, the third moves to index 1 and the resize leaves two.
        if (kept != i) _running[kept] = popUp;
        ++kept;
    }
    _running.resize(kept);
}

} // namespace Brindle::UI
