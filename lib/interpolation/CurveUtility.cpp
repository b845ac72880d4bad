/*
 * Samples a smooth curve through control points by evaluating one cubic Hermite polynomial per
 * pair of neighbouring points.
 */
#include "lib/interpolation/CurveUtility.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cstddef>

namespace Brindle::Utilites {

void CurveUtility::GetCatmullRom(std::span<const Engine::Vector3> controlPoints, int resolution,
                                 std::vector<Engine::Vector3>& result) {
    using Engine::Vector3;
    if (controlPoints.size() < 2) {
        Engine::Debug::LogWarning("Invalid argument");
        return;
    }
    // At least 2, or samples - 1 below would divide by zero on the last segment.
    const std::size_t samples = static_cast<std::size_t>(std::max(2, resolution));
    const std::size_t count = controlPoints.size();
    const std::size_t last = count - 2;
    result.assign(samples * (count - 1), Vector3::zero());

    for (std::size_t i = 0; i <= last; ++i) {
        const Vector3 p0 = controlPoints[i];
        const Vector3 p1 = controlPoints[i + 1];
        // An inner tangent is half the span between the point's neighbours. The segment before
        // uses the same value as its m1, so the slopes agree at the joint.
        const Vector3 m0 = i > 0 ? 0.5f * (controlPoints[i + 1] - controlPoints[i - 1]) : p1 - p0;
        const Vector3 m1 = i < last ? 0.5f * (controlPoints[i + 2] - controlPoints[i]) : p1 - p0;
        // With 4 samples, t runs 0, 0.25, 0.5, 0.75 on the earlier segments and 0, 1/3, 2/3, 1 on
        // the last.
        const float step = 1.0f / static_cast<float>(i == last ? samples - 1 : samples);

        for (std::size_t k = 0; k < samples; ++k) {
            const float t = static_cast<float>(k) * step;
            const float t2 = t * t;
            const float t3 = t2 * t;
            result[i * samples + k] = (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (t3 - 2.0f * t2 + t) * m0 +
                                      (3.0f * t2 - 2.0f * t3) * p1 + (t3 - t2) * m1;
        }
    }
}

} // namespace Brindle::Utilites
