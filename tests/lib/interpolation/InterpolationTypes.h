/*
 * Gives typed test suites one way to reach every value type: a suite names Values<T> and gets two
 * endpoints, a reference blend and a factory-made tween without branching on T. The functions are
 * static and hold no state, so suites can call them in any order. ValueTypes at the end is the
 * list the suites run over, and each type in it needs a specialization here.
 */
#pragma once

// The seven value types the interpolation library is used with, each with two distinct values and
// its unclamped interpolation, for the typed suites of Interpolator and Tween.

#include "lib/interpolation/Tween.h"

#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

namespace InterpolationTesting {

// Declared but not defined, so using a type that has no specialization fails to compile instead of
// running with meaningless values.
template <typename T>
struct Values;

template <>
struct Values<float> {
    static float A() { return 1.0f; }
    static float B() { return 5.0f; }
    // The factor is not limited to 0..1: 0.25 gives 2 and 1.5 gives 7, past B. Overshooting eases
    // need this.
    static float Lerp(float a, float b, float t) { return Engine::Mathf::LerpUnclamped(a, b, t); }
    static Brindle::Interpolation::Tween<float> Make() { return Brindle::Interpolation::Tween<>::Float(); }
};

template <>
struct Values<Engine::Vector2> {
    static Engine::Vector2 A() { return {1.0f, -2.0f}; }
    static Engine::Vector2 B() { return {5.0f, 6.0f}; }
    static Engine::Vector2 Lerp(Engine::Vector2 a, Engine::Vector2 b, float t) {
        return Engine::Vector2::LerpUnclamped(a, b, t);
    }
    static Brindle::Interpolation::Tween<Engine::Vector2> Make() {
        return Brindle::Interpolation::Tween<>::Vector2();
    }
};

template <>
struct Values<Engine::Vector3> {
    // The components move in different directions and cross zero, so a swapped or skipped
    // component shows up: a quarter of the way is (2, 0, 0.5).
    static Engine::Vector3 A() { return {1.0f, -2.0f, 3.0f}; }
    static Engine::Vector3 B() { return {5.0f, 6.0f, -7.0f}; }
    static Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) {
        return Engine::Vector3::LerpUnclamped(a, b, t);
    }
    static Brindle::Interpolation::Tween<Engine::Vector3> Make() {
        return Brindle::Interpolation::Tween<>::Vector3();
    }
};

template <>
struct Values<Engine::Vector4> {
    static Engine::Vector4 A() { return {1.0f, -2.0f, 3.0f, 0.5f}; }
    static Engine::Vector4 B() { return {5.0f, 6.0f, -7.0f, 2.5f}; }
    static Engine::Vector4 Lerp(Engine::Vector4 a, Engine::Vector4 b, float t) {
        return Engine::Vector4::LerpUnclamped(a, b, t);
    }
    static Brindle::Interpolation::Tween<Engine::Vector4> Make() {
        return Brindle::Interpolation::Tween<>::Vector4();
    }
};

template <>
struct Values<Engine::Quaternion> {
    // Both rotations share the up axis and differ only in angle, so a blend of them stays on that
    // axis.
    static Engine::Quaternion A() { return Engine::Quaternion::AngleAxis(10.0f, Engine::Vector3::up()); }
    static Engine::Quaternion B() { return Engine::Quaternion::AngleAxis(100.0f, Engine::Vector3::up()); }
    static Engine::Quaternion Lerp(Engine::Quaternion a, Engine::Quaternion b, float t) {
        return Engine::Quaternion::LerpUnclamped(a, b, t);
    }
    static Brindle::Interpolation::Tween<Engine::Quaternion> Make() {
        return Brindle::Interpolation::Tween<>::Quaternion();
    }
};

template <>
struct Values<Engine::Color> {
    static Engine::Color A() { return {0.1f, 0.2f, 0.3f, 1.0f}; }
    static Engine::Color B() { return {0.9f, 0.6f, 0.1f, 0.5f}; }
    static Engine::Color Lerp(Engine::Color a, Engine::Color b, float t) {
        return Engine::Color::LerpUnclamped(a, b, t);
    }
    static Brindle::Interpolation::Tween<Engine::Color> Make() {
        return Brindle::Interpolation::Tween<>::Color();
    }
};

template <>
struct Values<Engine::Color32> {
    // The channels are written as whole numbers, yet a quarter of the way from 10 to 200 is 57.5.
    // Rounding therefore matters, and suites take the expected value from Lerp.
    static Engine::Color32 A() { return {10, 20, 30, 40}; }
    static Engine::Color32 B() { return {200, 100, 50, 140}; }
    static Engine::Color32 Lerp(Engine::Color32 a, Engine::Color32 b, float t) {
        return Engine::Color32::LerpUnclamped(a, b, t);
    }
    static Brindle::Interpolation::Tween<Engine::Color32> Make() {
        return Brindle::Interpolation::Tween<>::Color32();
    }
};

using ValueTypes = ::testing::Types<float, Engine::Vector2, Engine::Vector3, Engine::Vector4,
                                    Engine::Quaternion, Engine::Color, Engine::Color32>;

} // namespace InterpolationTesting
