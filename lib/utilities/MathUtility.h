#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"

namespace Brindle::Utilities {

/// Small maths shared by the library and the game, all in single precision.
class MathUtility {
public:
    /// `point` turned about `pivot` by `degrees`, counter-clockwise for positive angles in a y-up plane.
    static Engine::Vector2 RotateAround(Engine::Vector2 point, float degrees, Engine::Vector2 pivot);

    /// The remainder of k / n moved into [0, n) for a positive n: Mod(-1, 5) == 4. A negative n
    /// gives a result in (2n, 0] by the same rule (Mod(-1, -3) == -4); n == 0 returns k. Defined for
    /// every pair of ints: Mod(INT_MIN, -1) is 0 and the sum wraps instead of overflowing.
    static int Mod(int k, int n);

    /// The rotation that takes b to a along the shorter arc: ShortestRotation(a, b) * b == a.
    static Engine::Quaternion ShortestRotation(Engine::Quaternion a, Engine::Quaternion b);

    /// Each of the four components times `scalar` (no normalisation).
    static Engine::Quaternion Multiply(Engine::Quaternion input, float scalar);
};

} // namespace Brindle::Utilities
