#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEnums.h"

namespace Engine {

template <typename T>
struct Fields;

// A filled shape in a UI rectangle: the sprite's shape (a rectangle without one), and for
// Filled images only the part given by fillAmount (0..1), along fillMethod.
class Image : public Graphic {
public:
    static void Reflect(Fields<Image>& fields);

    Sprite* sprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    ImageType imageType() const { return _type; }
    void SetImageType(ImageType type) { _type = type; }
    FillMethod fillMethod() const { return _fillMethod; }
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; a value that is not a number is refused (the amount stays).
    void SetFillAmount(float amount);
    int fillOrigin() const { return _fillOrigin; }
    bool fillClockwise() const { return _fillClockwise; }

private:
    Ref<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

} // namespace Engine
