#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Brindle::Interpolation::Detail {

/// x / y truncated toward zero, saturating: the largest int for quotients too large for one, for
/// +infinity and for NaN; the smallest for those too far below zero.
inline std::int32_t TruncatedQuotient(float x, float y) {
    const float quotient = x / y;
    if (!(quotient < 2147483648.0f)) return std::numeric_limits<std::int32_t>::max();
    if (quotient <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(quotient);
}

/// Splits x > 0 into whole laps of y > 0 and the time into the current lap, both exact: laps is the
/// exact quotient truncated (saturating as TruncatedQuotient), the result is std::fmod(x, y).
/// inverseY is 1 / y, kept by the caller, so that the common case costs no division: the estimate
/// x * inverseY is within one lap of the truth, and in double x - n * y is exact for n below 2^24,
/// which settles it. A float division alone can land on the wrong lap: 0.007f / 0.001f rounds up to
/// 7 although 0.007f lies a hair before seven times 0.001f.
inline float SplitLaps(float x, float y, float inverseY, std::int32_t& laps) {
    const float estimate = x * inverseY;
    if (estimate < 1048576.0f && std::isfinite(y)) {
        laps = static_cast<std::int32_t>(estimate);
        const double dx = x;
        const double dy = y;
        double remainder = dx - laps * dy;
        if (remainder < 0.0) {
            --laps;
            remainder = dx - laps * dy;
        } else if (remainder >= dy) {
            ++laps;
            remainder = dx - laps * dy;
        }
        return static_cast<float>(remainder);
    }
    laps = TruncatedQuotient(x, y);
    return std::fmod(x, y);
}

} // namespace Brindle::Interpolation::Detail
