#include "engine/core/ByteGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

using Engine::ByteGroup;

namespace {

std::uint32_t EqualByteByByte(const std::uint8_t* bytes, std::uint8_t value) {
    std::uint32_t mask = 0;
    for (int i = 0; i < 16; ++i)
        mask |= static_cast<std::uint32_t>(bytes[i] == value) << i;
    return mask;
}

} // namespace

// Groups drawn from a few byte values, so that matches come in every pattern, next to bytes that
// differ from the value only in their top bit or their lowest (where a carry or a borrow between
// neighbouring bytes would show), read from an unaligned address.
TEST(ByteGroup, BothFormsMarkExactlyTheBytesEqualToTheValue) {
    std::mt19937 random(3);
    std::array<std::uint8_t, 17> storage{};
    std::uint8_t* const bytes = storage.data() + 1;
    for (const int value : {0x00, 0x01, 0x7f, 0x80, 0xff, 0x41}) {
        const auto v = static_cast<std::uint8_t>(value);
        const std::array<std::uint8_t, 5> near = {v, static_cast<std::uint8_t>(v ^ 0x80),
                                                  static_cast<std::uint8_t>(v ^ 0x01),
                                                  static_cast<std::uint8_t>(v + 1), 0x00};
        for (int trial = 0; trial < 2000; ++trial) {
            for (int i = 0; i < 16; ++i)
                bytes[i] = near[random() % near.size()];
            const std::uint32_t expected = EqualByteByByte(bytes, v);
            ASSERT_EQ(ByteGroup::Equal(bytes, v), expected) << "value " << value << ", trial " << trial;
            ASSERT_EQ(ByteGroup::EqualPortable(bytes, v), expected)
                << "value " << value << ", trial " << trial;
        }
    }
}
