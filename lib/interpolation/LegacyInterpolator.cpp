/*
 * Binds each value type's unclamped interpolation function to legacy chains, handed out in two
 * ways. The factories build an empty head that the caller owns and must keep alive. The
 * Interpolate overloads go through SharedHead, which holds one static head per type, and return
 * that head's first segment, ready for options and At.
 */
#include "lib/interpolation/LegacyInterpolator.h"

#include "engine/core/Mathf.h"

namespace Brindle::Interpolation::Legacy {

namespace {

// The shared heads, made on first use so that no other static's construction order matters.
template <typename T>
Interpolable<T>& SharedHead(T (*lerp)(T, T, float)) {
    // Built once per T and in place, so the root pointer its segments hold stays valid. The lerp
    // argument is used only by the first call for a T; later calls get the existing head whatever
    // they pass.
    static Interpolable<T> head(lerp);
    return head;
}

} // namespace

// Keep the returned head in a variable: a segment reference taken from a temporary head dangles
// once the full expression ends, because the head destroys its segments.
Interpolable<float> Interpolator::Float() {
    return Interpolable<float>(&Engine::Mathf::LerpUnclamped);
}
Interpolable<Engine::Vector2> Interpolator::Vector2() {
    return Interpolable<Engine::Vector2>(&Engine::Vector2::LerpUnclamped);
}
Interpolable<Engine::Vector3> Interpolator::Vector3() {
    return Interpolable<Engine::Vector3>(&Engine::Vector3::LerpUnclamped);
}
Interpolable<Engine::Vector4> Interpolator::Vector4() {
    return Interpolable<Engine::Vector4>(&Engine::Vector4::LerpUnclamped);
}
Interpolable<Engine::Quaternion> Interpolator::Quaternion() {
    return Interpolable<Engine::Quaternion>(&Engine::Quaternion::LerpUnclamped);
}
Interpolable<Engine::Color> Interpolator::Color() {
    return Interpolable<Engine::Color>(&Engine::Color::LerpUnclamped);
}
Interpolable<Engine::Color32> Interpolator::Color32() {
    return Interpolable<Engine::Color32>(&Engine::Color32::LerpUnclamped);
}

// After Interpolate(0, 10, 1), At(0.5f, false) gives 5; a later Interpolate(20, 40, 2) rewrites
// that same node, so the first reference then gives 25. Segments already chained behind it stay
// linked.
Interpolable<float>& Interpolator::Interpolate(float source, float target, float seconds) {
    return SharedHead<float>(&Engine::Mathf::LerpUnclamped).Interpolate(source, target, seconds);
}
// Both ends are copied into the segment, so temporaries may be passed.
Interpolable<Engine::Vector2>& Interpolator::Interpolate(const Engine::Vector2& source,
                                                         const Engine::Vector2& target, float seconds) {
    return SharedHead<Engine::Vector2>(&Engine::Vector2::LerpUnclamped).Interpolate(source, target, seconds);
}
Interpolable<Engine::Vector3>& Interpolator::Interpolate(const Engine::Vector3& source,
                                                         const Engine::Vector3& target, float seconds) {
    return SharedHead<Engine::Vector3>(&Engine::Vector3::LerpUnclamped).Interpolate(source, target, seconds);
}
Interpolable<Engine::Vector4>& Interpolator::Interpolate(const Engine::Vector4& source,
                                                         const Engine::Vector4& target, float seconds) {
    return SharedHead<Engine::Vector4>(&Engine::Vector4::LerpUnclamped).Interpolate(source, target, seconds);
}
Interpolable<Engine::Quaternion>& Interpolator::Interpolate(const Engine::Quaternion& source,
                                                            const Engine::Quaternion& target, float seconds) {
    return SharedHead<Engine::Quaternion>(&Engine::Quaternion::LerpUnclamped)
        .Interpolate(source, target, seconds);
}
Interpolable<Engine::Color>& Interpolator::Interpolate(const Engine::Color& source,
                                                       const Engine::Color& target, float seconds) {
    return SharedHead<Engine::Color>(&Engine::Color::LerpUnclamped).Interpolate(source, target, seconds);
}
// Separate from the Color chain, since heads are kept per type.
Interpolable<Engine::Color32>& Interpolator::Interpolate(const Engine::Color32& source,
                                                         const Engine::Color32& target, float seconds) {
    return SharedHead<Engine::Color32>(&Engine::Color32::LerpUnclamped).Interpolate(source, target, seconds);
}

} // namespace Brindle::Interpolation::Legacy
