#include "game/words/ByteGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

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

// Lengths around the sixteen- and eight-byte steps and past 255 steps of each, where the per-column
// counts are summed before they could overflow (a buffer of nothing but the value fills them), from
// unaligned starts.
TEST(ByteGroup, CountsEveryByteEqualToTheValueInBuffersOfAnyLength) {
    std::mt19937 random(9);
    std::vector<char> buffer(9000);
    for (const bool uniform : {false, true}) {
        for (const std::size_t size :
             {0u, 1u, 7u, 8u, 15u, 16u, 17u, 2039u, 2040u, 2041u, 4079u, 4080u, 4081u, 8997u}) {
            for (char& c : buffer)
                c = uniform ? '\n' : "\n\na\x8a\xff"[random() % 5];
            const char* start = buffer.data() + size % 3;
            for (const char value : {'\n', '\xff', '\0'}) {
                const auto expected = static_cast<std::size_t>(std::count(start, start + size, value));
                const auto byte = static_cast<std::uint8_t>(value);
                EXPECT_EQ(ByteGroup::Count(start, size, byte), expected) << "size " << size;
                EXPECT_EQ(ByteGroup::CountPortable(start, size, byte), expected) << "size " << size;
            }
        }
    }
}

// Words that differ from the one asked in a single half, or only in their top or lowest bit, in
// every position of the eight.
TEST(ByteGroup, BothFormsFindAWordOnlyWhereAllItsEightBytesMatch) {
    const std::uint64_t value = 0x6b6f6f6c61627261ull;
    const std::uint64_t near[] = {value ^ 0xffffffffull,     value ^ (0xffffffffull << 32),
                                  value ^ (1ull << 63),      value ^ 1,
                                  value >> 32 | value << 32, 0};
    alignas(16) std::array<std::uint64_t, 8> words{};
    for (int at = -1; at < 8; ++at) {
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = near[(i + static_cast<std::size_t>(at + 1)) % std::size(near)];
        if (at >= 0) words[static_cast<std::size_t>(at)] = value;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(words.data());
        EXPECT_EQ(ByteGroup::HasWord(bytes, value), at >= 0) << "at " << at;
        EXPECT_EQ(ByteGroup::HasWordPortable(bytes, value), at >= 0) << "at " << at;
    }
}
