#include "lib/utilities/MathUtility.h"

#include <cmath>
#include <cstdint>

namespace Brindle::Utilities {

Engine::Vector2 MathUtility::RotateAround(Engine::Vector2 point, float degrees, Engine::Vector2 pivot) {
    const float radians = degrees * 0.017453292f;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const Engine::Vector2 v = point - pivot;
    return Engine::Vector2(c * v.x - s * v.y, s * v.x + c * v.y) + pivot;
}

int MathUtility::Mod(int k, int n) {
    if (n == 0) return k;
    // k % -1 is 0 for every k, but INT_MIN % -1 traps on the hardware we ship to.
    if (n == -1) return 0;
    const int r = k % n;
    if (r >= 0) return r;
    // Only a negative n can push r + n below INT_MIN; wrap as two's complement does.
    return static_cast<int>(static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(n));
}

Engine::Quaternion MathUtility::ShortestRotation(Engine::Quaternion a, Engine::Quaternion b) {
    if (Engine::Quaternion::Dot(a, b) < 0.0f) b = Multiply(b, -1.0f);
    return a * Engine::Quaternion::Inverse(b);
}

Engine::Quaternion MathUtility::Multiply(Engine::Quaternion input, float scalar) {
    return Engine::Quaternion(input.x * scalar, input.y * scalar, input.z * scalar, input.w * scalar);
}

} // namespace Brindle::Utilities
