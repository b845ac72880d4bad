#include "game/keyboard/RadialKeyboardAppearance.h"

#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILineRenderer.h"

#include <cctype>

namespace {

// Room for the line of the longest word the wheel can hold, and the finger.
constexpr std::size_t LINE_POINTS_RESERVE = 16;

} // namespace

void RadialKeyboardAppearance::Reflect(Engine::Fields<RadialKeyboardAppearance>& fields) {
    fields.Name("RadialKeyboardAppearance");
    fields.Field("_lineRenderer", &RadialKeyboardAppearance::_lineRenderer);
    fields.Field("_staircase", &RadialKeyboardAppearance::_staircase);
    fields.Field("_hideKeyboardOnStaircaseCompleted",
                 &RadialKeyboardAppearance::_hideKeyboardOnStaircaseCompleted);
    fields.Field("_rectTransformer", &RadialKeyboardAppearance::_rectTransformer);
}

void RadialKeyboardAppearance::Awake() {
    _keyboard = GetComponent<RadialKeyboard>();
    _checker = GetComponent<WordChecker>();
    if (!_keyboard || !_checker) {
        Engine::Debug::LogError("RadialKeyboardAppearance on \"" + name() +
                                "\" needs a RadialKeyboard and a WordChecker on the same object");
        // Both are cleared even when only one is missing, so a non-null _keyboard also vouches for
        // _checker: UpdateHint tests the first and then uses the second. Nothing has been
        // subscribed on this path, so OnWordUpdate, which tests neither, is not reached.
        _keyboard = nullptr;
        _checker = nullptr;
        return;
    }
    if (!_lineRenderer)
        Engine::Debug::LogWarning("RadialKeyboardAppearance on \"" + name() +
                                  "\" has no _lineRenderer: no trace line is drawn");
    if (!_rectTransformer)
        Engine::Debug::LogWarning("RadialKeyboardAppearance on \"" + name() +
                                  "\" has no _rectTransformer: the line ends at the raw screen point");
    // Sixteen points are fifteen letters and the finger. A longer word would still be drawn, at
    // the price of the array growing.
    _currentLinePoints.reserve(LINE_POINTS_RESERVE);

    _keyboard->OnNewLettersSet.Subscribe(this, &RadialKeyboardAppearance::Clear);
    _keyboard->OnWordConfirmed.Subscribe(this, &RadialKeyboardAppearance::Clear);
    // UpdateHint has to follow Clear here and in the cancel pair below: Clear gives every active
    // button the deselected look and would wipe a hint painted before it.
    _keyboard->OnWordConfirmed.Subscribe(this, &RadialKeyboardAppearance::UpdateHint);
    _keyboard->OnWordCancelled.Subscribe(this, &RadialKeyboardAppearance::Clear);
    _keyboard->OnWordCancelled.Subscribe(this, &RadialKeyboardAppearance::UpdateHint);
    _keyboard->OnWordUpdate.Subscribe(this, &RadialKeyboardAppearance::OnWordUpdate);
    _checker->OnWordSubmitted.Subscribe(this, &RadialKeyboardAppearance::OnWordSubmitted);
    if (Staircase* staircase = _staircase.Get()) {
        staircase->OnStaircaseCleared.Subscribe(this, &RadialKeyboardAppearance::ShowKeyboard);
        staircase->OnStaircaseCompleted.Subscribe(this, &RadialKeyboardAppearance::HideKeyboard);
    } else {
        Engine::Debug::LogWarning("RadialKeyboardAppearance on \"" + name() +
                                  "\" has no _staircase: the keyboard is never hidden");
    }
}

// Brings the line and the buttons to their resting look before the first word, whatever the scene
// left them in. Without a keyboard, Clear still turns the line off.
void RadialKeyboardAppearance::Start() {
    Clear();
}

void RadialKeyboardAppearance::LateUpdate() {
    // After every Update, so the free end shows where the keyboard last saw the finger this frame,
    // whichever step the keyboard reads its input in.
    RenderLine();
}

// The points stay in the array. Switching the line off is enough to stop RenderLine, and
// OnWordUpdate refills the array for the next word.
void RadialKeyboardAppearance::Clear() {
    if (Engine::UILineRenderer* line = _lineRenderer.Get()) line->SetEnabled(false);
    if (!_keyboard) return;
    for (LetterButton* button : _keyboard->ActiveLetterButtons())
        button->SetAppearance(LetterButtonState::Deselected);
}

void RadialKeyboardAppearance::OnWordUpdate() {
    Clear();
    // A word typed on keys has no finger to follow: its letters light up, with no line.
    Engine::UILineRenderer* line = _keyboard->IsTouching() ? _lineRenderer.Get() : nullptr;
    if (line) line->SetEnabled(true);
    _currentLinePoints.clear();
    for (LetterButton* button : _keyboard->SelectedLetterButtons()) {
        button->SetAppearance(LetterButtonState::Selected);
        const Engine::RectTransform* rect = button->RectTransform();
        _currentLinePoints.push_back(rect ? rect->anchoredPosition() : Engine::Vector2(0.0f, 0.0f));
    }
    _currentLinePoints.push_back(TransformScreenPosition(_keyboard->CurrentPixelPosition()));
    if (line) line->SetPoints(_currentLinePoints);
}

void RadialKeyboardAppearance::RenderLine() {
    // Before the first word there is no last point, and back() on an empty vector is undefined.
    if (_currentLinePoints.empty()) return;
    Engine::UILineRenderer* line = _lineRenderer.Get();
    // An unlit line is rebuilt from fresh points when the next word lights it.
    if (!line || !line->enabled()) return;
    _currentLinePoints.back() = TransformScreenPosition(_keyboard->CurrentPixelPosition());
    // The renderer keeps a copy of the points, so the moved end has to be handed over again; this
    // also marks its geometry for rebuilding.
    line->SetPoints(_currentLinePoints);
}

Engine::Vector2 RadialKeyboardAppearance::TransformScreenPosition(Engine::Vector2 screenPos) {
    Engine::RectTransform* converter = _rectTransformer.Get();
    if (!converter) return screenPos;
    converter->SetPosition(Engine::Vector3(screenPos.x, screenPos.y, 0.0f));
    // A world position written to a rectangle moves it but leaves its anchored position behind;
    // undo the layout rule (local = parent rect min + parent size * anchor point + anchored).
    const Engine::Vector3 local = converter->localPosition();
    Engine::Vector2 anchorPoint(0.0f, 0.0f);
    // Under a parent that is not a rectangle the anchor point stays at zero, and the anchored
    // position equals the local one.
    if (const auto* parent = dynamic_cast<const Engine::RectTransform*>(converter->parent())) {
        const Engine::Rect area = parent->rect();
        const Engine::Vector2 min = converter->anchorMin(), max = converter->anchorMax();
        const Engine::Vector2 pivot = converter->pivot();
        // Where the two anchors differ, the pivot picks the place between them. For a parent area
        // starting at x = -200 and 400 wide, anchors 0 and 1 with pivot 0.25 give -200 + 400 *
        // 0.25 = -100, so a local x of 30 becomes an anchored x of 130.
        anchorPoint = Engine::Vector2(area.x + area.width * (min.x + (max.x - min.x) * pivot.x),
                                      area.y + area.height * (min.y + (max.y - min.y) * pivot.y));
    }
    const Engine::Vector2 anchored(local.x - anchorPoint.x, local.y - anchorPoint.y);
    // Written back so that the rectangle's anchored position agrees with the place it was just
    // moved to.
    converter->SetAnchoredPosition(anchored);
    return anchored;
}

// Only the flag changes here. A hint painted now would be lost when the confirm event runs Clear.
void RadialKeyboardAppearance::OnWordSubmitted(bool found) {
    _needHint = !found;
}

void RadialKeyboardAppearance::UpdateHint() {
    if (!_needHint || !_keyboard) return;
    const std::string& target = _checker->WordToFind();
    // An empty target word leaves the wheel without letters and nothing to hint.
    if (target.empty()) return;
    // Letters are compared exactly, so the target's capital is lowered first: "Stone" looks for a
    // button holding 's'. The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF.
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(target.front())));
    for (LetterButton* button : _keyboard->ActiveLetterButtons()) {
        if (button->Letter() == first) {
            button->SetAppearance(LetterButtonState::Hinted);
            return;
        }
    }
}

// The parent is what gets switched, so a keyboard at the root of the scene stays visible.
void RadialKeyboardAppearance::HideKeyboard() {
    if (!_hideKeyboardOnStaircaseCompleted) return;
    if (Engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

void RadialKeyboardAppearance::ShowKeyboard() {
    if (Engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
}
