/*
 * Compares each side of the screen with the reference resolution and merges the two ratios into
 * the single factor that Canvas::Layout applies.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void CanvasScaler::Reflect(Fields<CanvasScaler>& fields) {
    fields.Name("CanvasScaler");
    fields.Field("_referenceResolution", &CanvasScaler::_referenceResolution);
    fields.Field("_screenMatchMode", &CanvasScaler::_screenMatchMode);
    fields.Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(int screenWidth, int screenHeight) const {
    // The negated tests also catch NaN, which like a zero or negative side gives a factor of 1.
    if (!(_referenceResolution.x > 0.0f) || !(_referenceResolution.y > 0.0f)) return 1.0f;
    const float wRatio = static_cast<float>(std::max(1, screenWidth)) / _referenceResolution.x;
    const float hRatio = static_cast<float>(std::max(1, screenHeight)) / _referenceResolution.y;
    switch (_screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(wRatio, hRatio);
    case ScreenMatchMode::Shrink:
        return std::max(wRatio, hRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // Mixing logarithms lets opposite ratios cancel: 2 and 0.5 at match 0.5 give 2^(0.5 - 0.5) =
    // 1, where a plain average gives 1.25. Clamping the screen sides to at least 1 keeps log2
    // finite.
    const float logScale = std::log2(wRatio) * (1.0f - match) + std::log2(hRatio) * match;
    return std::exp2(logScale);
}

} // namespace Engine
