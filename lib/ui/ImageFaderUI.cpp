/*
 * Blends an image's colour over time. FadeIn and FadeOut pass the same two colours to Begin in
 * opposite order; Begin only records the fade, and Update does the colouring until the end is
 * reached.
 */
#include "lib/ui/ImageFaderUI.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Image.h"

namespace Brindle::UI {

void ImageFaderUI::Reflect(Engine::Fields<ImageFaderUI>& fields) {
    fields.Name("ImageFaderUI");
    fields.Field("_startColor", &ImageFaderUI::_startColor);
    fields.Field("_endColor", &ImageFaderUI::_endColor);
    fields.Field("_seconds", &ImageFaderUI::_seconds);
    fields.Method("FadeIn", &ImageFaderUI::FadeIn);
    fields.Method("FadeOut", &ImageFaderUI::FadeOut);
}

void ImageFaderUI::FadeIn() {
    Begin(_startColor, _endColor);
}

void ImageFaderUI::FadeOut() {
    Begin(_endColor, _startColor);
}

void ImageFaderUI::Awake() {
    _image = GetComponent<Engine::Image>();
    if (!_image) Engine::Debug::LogError("ImageFaderUI \"" + name() + "\" needs an Image on its own object");
}

void ImageFaderUI::Update() {
    if (!_lerping) return;
    // With _seconds at 0.5, 0.125 seconds passed give t = 0.25, a quarter of the way.
    _timePassed += Engine::Time::deltaTime();
    // Written so that a duration of 0 or less (or not a number) finishes instead of dividing by it.
    const float t = _seconds > 0.0f ? Engine::Mathf::Clamp01(_timePassed / _seconds) : 1.0f;
    const bool done = t >= 1.0f;
    // The end colour exactly, not its rounded blend.
    const Engine::Color color = done ? _end : Engine::Color::LerpUnclamped(_start, _end, t);
    // The image is looked up each frame; if there is none, the fade still runs out and stops.
    if (Engine::Image* image = _image.Get()) image->SetColor(color);
    if (done) _lerping = false;
}

void ImageFaderUI::Begin(Engine::Color from, Engine::Color to) {
    _start = from;
    _end = to;
    // Time restarts at zero, so a fade begun midway through another gets its full duration.
    _timePassed = 0.0f;
    _lerping = true;
}

} // namespace Brindle::UI
