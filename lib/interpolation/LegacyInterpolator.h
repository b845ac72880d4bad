#pragma once

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "lib/interpolation/Interpolable.h"

namespace Brindle::Interpolation::Legacy {

/// Ready legacy chains for the library's value types, each with the same unclamped interpolation as
/// the matching Tween factory. (Named Interpolator like the class it predates; it lives in its own
/// file because Interpolator.h holds Brindle::Interpolation::Interpolator<T>.)
///
/// The Interpolate overloads configure the first segment of one chain per type that every caller
/// shares: a second caller's Interpolate of the same type changes what the first caller's segment
/// returns. Callers that keep a chain take their own head from Float(), Vector2(), ... instead.
/// Main thread only.
class Interpolator {
public:
    Interpolator() = delete;

    ///@{
    /// A new head node on each call.
    static Interpolable<float> Float();
    static Interpolable<Engine::Vector2> Vector2();
    static Interpolable<Engine::Vector3> Vector3();
    static Interpolable<Engine::Vector4> Vector4();
    static Interpolable<Engine::Quaternion> Quaternion();
    static Interpolable<Engine::Color> Color();
    static Interpolable<Engine::Color32> Color32();
    ///@}

    ///@{
    /// The first segment of the type's shared chain, reconfigured.
    static Interpolable<float>& Interpolate(float source, float target, float seconds);
    static Interpolable<Engine::Vector2>& Interpolate(const Engine::Vector2& source,
                                                      const Engine::Vector2& target, float seconds);
    static Interpolable<Engine::Vector3>& Interpolate(const Engine::Vector3& source,
                                                      const Engine::Vector3& target, float seconds);
    static Interpolable<Engine::Vector4>& Interpolate(const Engine::Vector4& source,
                                                      const Engine::Vector4& target, float seconds);
    static Interpolable<Engine::Quaternion>& Interpolate(const Engine::Quaternion& source,
                                                         const Engine::Quaternion& target, float seconds);
    static Interpolable<Engine::Color>& Interpolate(const Engine::Color& source, const Engine::Color& target,
                                                    float seconds);
    static Interpolable<Engine::Color32>& Interpolate(const Engine::Color32& source,
                                                      const Engine::Color32& target, float seconds);
    ///@}
};

} // namespace Brindle::Interpolation::Legacy
