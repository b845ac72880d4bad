/*
 * Exercises the float colour type and its byte counterpart: arithmetic, interpolation, conversion
 * in both directions, and HSV. Float colours are expected to keep out-of-range results, while the
 * byte type saturates, so the clamping expectations sit in the conversion and byte-interpolation
 * tests. Where many inputs share one rule, a table of inputs and expected outputs is looped over,
 * with the input streamed into some of the failure messages. The tests share no state and can run
 * in any order.
 */
#include "engine/core/Color.h"
#include "engine/core/Color32.h"

#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

TEST(ColorBasics, DefaultsOperatorsAndGrayscale) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color32(Color::yellow()), Color32(255, 235, 4, 255));

    const Color a(0.5f, 0.25f, 1, 1), b(0.25f, 0.5f, 0.5f, 0.5f);
    // Sums are not clamped: blue is 1 + 0.5 = 1.5, and the subtraction below leaves green at
    // -0.25.
    EXPECT_EQ(a + b, Color(0.75f, 0.75f, 1.5f, 1.5f));
    EXPECT_EQ(a - b, Color(0.25f, -0.25f, 0.5f, 0.5f));
    EXPECT_EQ(a * b, Color(0.125f, 0.125f, 0.5f, 0.5f));
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(a / 2.0f, Color(0.25f, 0.125f, 0.5f, 0.5f));
    // The alphas differ by about 1e-6, so equality has to be stricter than that.
    EXPECT_NE(a, Color(0.5f, 0.25f, 1, 0.999999f));
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);

    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    // Extrapolation covers alpha as well: 0 + (1 - 0) * -1 = -1 in every channel.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), -1.0f), Color(-1, -1, -1, -1));
}

TEST(Color32Conversion, RoundsAndClampsToBytesAndBack) {
    struct Case {
        float in;
        std::uint8_t out;
    };
    // 0.5 * 255 is 127.5 and must go up to 128, while 127.4 goes down to 127. NaN has a defined
    // result, 0, because converting it straight to an integer is undefined behaviour in C++.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 128},
        {127.4f / 255, 127},
        {127.6f / 255, 128},
        {-0.2f, 0},
        {1.7f, 255},
        {0.2f, 51},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const auto& c : cases) {
        // The input goes into red and alpha, so alpha is held to the same rounding and clamping as
        // a colour channel.
        const Color32 converted(Color(c.in, 0, 0, c.in));
        EXPECT_EQ(converted.r, c.out) << c.in;
        EXPECT_EQ(converted.a, c.out) << c.in;
    }
    // Every byte value must survive the trip through float. Green runs the opposite way, so
    // swapped channels would show.
    for (int i = 0; i < 256; ++i) {
        const auto byte = static_cast<std::uint8_t>(i);
        const Color32 original(byte, static_cast<std::uint8_t>(255 - i), byte, 255);
        const Color asColor(original);
        EXPECT_FLOAT_EQ(asColor.r, i / 255.0f);
        EXPECT_EQ(Color32(asColor), original);
    }
}

TEST(Color32Lerp, EndsAreExactAndChannelsSaturate) {
    const Color32 a(0, 100, 255, 10), b(255, 200, 0, 10);
    EXPECT_EQ(Color32::Lerp(a, b, 0), a);
    EXPECT_EQ(Color32::Lerp(a, b, 1), b);
    // Red rises and blue falls through the same midpoint, 127.5, and both must give 128.
    EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(128, 150, 128, 10));
    EXPECT_EQ(Color32::Lerp(a, b, 7), b);
    // At t = 2 red would be 510 and green 300, so both stop at 255; blue would be -255 and stops
    // at 0. A plain cast to a byte would wrap instead.
    EXPECT_EQ(Color32::LerpUnclamped(a, b, 2), Color32(255, 255, 0, 10));
    EXPECT_EQ(Color32::LerpUnclamped(a, b, -1), Color32(0, 0, 255, 10));
}

TEST(ColorHsv, KnownHuesAndRoundTrip) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue 1 is a full turn and lands on red again. In the half-saturated row the lowest channel is
    // v * (1 - s) = 0.8 * 0.5 = 0.4. With zero saturation the hue has no effect.
    const Case known[] = {
        {0, 1, 1, Color::red()},
        {1.0f / 3, 1, 1, Color::green()},
        {2.0f / 3, 1, 1, Color::blue()},
        {0.5f, 1, 1, Color::cyan()},
        {5.0f / 6, 1, 1, Color::magenta()},
        {1, 1, 1, Color::red()},
        {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f}},
        {0.7f, 0, 0.3f, {0.3f, 0.3f, 0.3f}},
        {0, 0, 0, Color::black()},
    };
    for (const auto& c : known) {
        const Color rgb = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(rgb.r, c.rgb.r, 1e-5f) << c.h;
        EXPECT_NEAR(rgb.g, c.rgb.g, 1e-5f) << c.h;
        EXPECT_NEAR(rgb.b, c.rgb.b, 1e-5f) << c.h;
        EXPECT_EQ(rgb.a, 1.0f);
    }

    const Color colors[] = {{0.9f, 0.1f, 0.3f}, {0.2f, 0.7f, 0.1f}, {0.05f, 0.4f, 0.95f},
                            {1, 0.92f, 0.016f}, {0.5f, 0.5f, 0.5f}, {0.3f, 0.2f, 0.25f}};
    // The first colour has red highest and blue above green, which makes the raw hue negative:
    // (0.1 - 0.3) / 0.8 / 6 is about -0.04. It has to wrap to about 0.96 to meet the range check.
    // The grey has no hue of its own and must still give one in range.
    for (const Color& c : colors) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }
}
