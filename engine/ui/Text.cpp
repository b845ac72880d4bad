/*
 * Registers a text's fields for reflection and works out the size it is drawn at, from its own
 * font size and one scale shared by every text.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Text::Reflect(Fields<Text>& fields) {
    fields.Inherit<Graphic>();
    fields.Name("Text");
    fields.Field("_text", &Text::_text);
    fields.Field("_fontSize", &Text::_fontSize);
    fields.Field("_alignment", &Text::_alignment);
    fields.Field("_fontStyle", &Text::_fontStyle);
    fields.Field("_lineSpacing", &Text::_lineSpacing);
    fields.Field("_outlineColor", &Text::_outlineColor);
    fields.Field("_outlineWidth", &Text::_outlineWidth);
}

namespace {
struct SizeScale {
    float scale = 1.0f;
    int largestGrown = 0;
};
SizeScale& HeldScale() {
    static SizeScale held;
    return held;
}
} // namespace

void Text::SetSizeScale(float scale, int largestGrown) {
    HeldScale() = SizeScale{std::isfinite(scale) && scale > 0.0f ? scale : 1.0f, largestGrown};
}

float Text::sizeScale() {
    return HeldScale().scale;
}

// Never smaller than the text's own size, even with a scale below 1. With scale 1.5 and
// largestGrown 60, size 30 becomes 45, 48 would be 72 but stops at 60, and 80 stays 80.
int Text::drawnFontSize() const {
    const SizeScale& s = HeldScale();
    if (s.scale == 1.0f || _fontSize <= 0) return _fontSize;
    const int grown = static_cast<int>(std::lround(static_cast<float>(_fontSize) * s.scale));
    return std::max(_fontSize, std::min(grown, s.largestGrown));
}

} // namespace Engine
