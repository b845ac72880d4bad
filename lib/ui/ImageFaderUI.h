#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::UI {

/// Fades the Image on its own object between two colours over `_seconds`, in either direction.
/// Meant as a target of scene callback lists ("FadeIn", "FadeOut"); the image's colour is first
/// written at the frame after a fade starts. A fade started during another abandons it and starts
/// over from its own start colour. With `_seconds` of 0 or less a fade jumps to its end colour at
/// the next frame.
class ImageFaderUI : public Engine::Behaviour {
public:
    /// The field table (type "ImageFaderUI"): the settings `_startColor`, `_endColor`, `_seconds`;
    /// callback lists may call "FadeIn", "FadeOut".
    static void Reflect(Engine::Fields<ImageFaderUI>& fields);

    /// From _startColor to _endColor.
    void FadeIn();
    /// From _endColor to _startColor.
    void FadeOut();

protected:
    void Awake() override;
    void Update() override;

private:
    void Begin(Engine::Color from, Engine::Color to);

    /// Settings
    Engine::Color _startColor = Engine::Color::black();
    Engine::Color _endColor = Engine::Color::black();
    float _seconds = 0.1f;

    /// State: a missing image was reported when the fader woke; fades then run without one.
    Engine::Ref<Engine::Image> _image;
    bool _lerping = false;
    Engine::Color _start, _end;
    float _timePassed = 0.0f;
};

} // namespace Brindle::UI
