/*
 * Registers the image's settings on top of those of Graphic and limits the fill amount set from
 * code.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/FieldCodec.h"

#include <cmath>

namespace Engine {

void Image::Reflect(Fields<Image>& fields) {
    fields.Inherit<Graphic>();
    fields.Name("Image");
    fields.Field("_sprite", &Image::_sprite);
    fields.Field("_type", &Image::_type);
    fields.Field("_fillMethod", &Image::_fillMethod);
    fields.Field("_fillOrigin", &Image::_fillOrigin);
    fields.Field("_fillClockwise", &Image::_fillClockwise);
    fields.Field("_fillAmount", &Image::_fillAmount);
}

void Image::SetFillAmount(float amount) {
    // NaN fails both comparisons below and would be stored, so it is dropped and the old amount
    // stays; 1.5 becomes 1.
    if (std::isnan(amount)) return;
    _fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

} // namespace Engine
