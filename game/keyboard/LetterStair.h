#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/interpolation/Tween.h"
#include "lib/utilities/ArrayRandomizer.h"

#include <array>

namespace Engine {
template <typename T>
struct Fields;
class Text;
} // namespace Engine

// A stair that carries a letter: it takes the next common letter of a class-wide draft when it
// starts, slides out (its local x scale bounces from `_intrudeScaleX` to `_extrudeScaleX` over
// `_animationSeconds`) when its letter's key goes down, and slides back in on Tab. Each slide
// starts from its own start value, also when it reverses one still running.
class LetterStair : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<LetterStair>& fields);

    // The class-wide draft over "EARIOTNSLMCUD": no letter repeats until all 13 were handed out.
    static Brindle::Miscellaneous::ArrayRandomizer<char>& letters();

    char Letter() const { return _letter; }
    // Letters are stored (and shown) in upper case; anything that is not a letter is ignored.
    void SetLetter(char c);
    Engine::Color LetterColor() const;
    void SetLetterColor(Engine::Color color);
    bool Extruded() const { return _extruded; }

    void Extrude();
    void Intrude();
    void Switch();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PressedLetter(char c);
    void UpdateScaleX(float x);

    // Settings (the scene gives them; no defaults).
    float _intrudeScaleX = 0.0f;
    float _extrudeScaleX = 0.0f;
    float _animationSeconds = 0.0f;
    Engine::Ref<Engine::Text> _letterText;

    char _letter = '\0';
    bool _extruded = false;
    bool _subscribed = false;
    Brindle::Interpolation::Tween<float> _tween = Brindle::Interpolation::Tween<>::Float();
};
