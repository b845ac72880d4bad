#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bytes compared many at once, for hash tables and scans: which of sixteen bytes equal a given
// byte (tables that keep a byte of each entry's hash side by side), whether a cache line of eight
// 8-byte words holds a given word, and how often a byte occurs in a buffer. Where the CPU compares
// sixteen bytes in one instruction that is what they cost; elsewhere the Portable forms, with
// 64-bit integer arithmetic, give the same answers.
struct ByteGroup {
    static std::uint32_t Equal(const std::uint8_t* bytes, std::uint8_t value) {
#if defined(__SSE2__)
        const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        // Spread from a register: _mm_set1_epi8 may go through a byte stored on the stack and
        // read back wider, which stalls the load until the store is done.
        const __m128i wanted = _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>(value * 0x01010101u)), 0);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, wanted)));
#else
        return EqualPortable(bytes, value);
#endif
    }

    // How many of the `size` bytes at `bytes` equal `value`, sixteen at a time where the CPU
    // compares them at once, else eight at a time with integer arithmetic.
    static std::size_t Count(const char* bytes, std::size_t size, std::uint8_t value) {
#if defined(__SSE2__)
        const char* p = bytes;
        const char* const end = bytes + size;
        std::size_t count = 0;
        const __m128i wanted = _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>(value * 0x01010101u)), 0);
        while (end - p >= 16) {
            // Each byte of `sums` counts the matches in its column, for up to 255 reads of 16.
            __m128i sums = _mm_setzero_si128();
            for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16)
                sums = _mm_sub_epi8(
                    sums, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted));
            const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
            count += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
                     static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
        }
        return count + CountPortable(p, static_cast<std::size_t>(end - p), value);
#else
        return CountPortable(bytes, size, value);
#endif
    }

    static std::size_t CountPortable(const char* bytes, std::size_t size, std::uint8_t value) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        const char* p = bytes;
        const char* const end = bytes + size;
        std::size_t count = 0;
        while (end - p >= 8) {
            // Each byte of `sums` counts the matches in its column, for up to 255 reads of 8.
            std::uint64_t sums = 0;
            for (int i = 0; i < 255 && end - p >= 8; ++i, p += 8) {
                std::uint64_t v;
                std::memcpy(&v, p, 8);
                sums += ZeroBytes(v ^ value * ones) >> 7;
            }
            const std::uint64_t pairs = (sums & 0x00ff00ff00ff00ffull) + (sums >> 8 & 0x00ff00ff00ff00ffull);
            count += static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
        }
        for (; p != end; ++p)
            count += static_cast<std::uint8_t>(*p) == value;
        return count;
    }

    // Whether one of the eight 8-byte words at `words` (64 bytes, 16-byte aligned) is `value`.
    static bool HasWord(const std::uint8_t* words, std::uint64_t value) {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi64x(static_cast<long long>(value));
        const auto* at = reinterpret_cast<const __m128i*>(words);
        // Halves equal in 32 bits; a word equals when both of its halves do.
        const __m128i a = _mm_cmpeq_epi32(_mm_load_si128(at), wanted);
        const __m128i b = _mm_cmpeq_epi32(_mm_load_si128(at + 1), wanted);
        const __m128i c = _mm_cmpeq_epi32(_mm_load_si128(at + 2), wanted);
        const __m128i d = _mm_cmpeq_epi32(_mm_load_si128(at + 3), wanted);
        const __m128i ab = _mm_or_si128(_mm_and_si128(a, _mm_shuffle_epi32(a, 0xb1)),
                                        _mm_and_si128(b, _mm_shuffle_epi32(b, 0xb1)));
        const __m128i cd = _mm_or_si128(_mm_and_si128(c, _mm_shuffle_epi32(c, 0xb1)),
                                        _mm_and_si128(d, _mm_shuffle_epi32(d, 0xb1)));
        return _mm_movemask_epi8(_mm_or_si128(ab, cd)) != 0;
#else
        return HasWordPortable(words, value);
#endif
    }

    static bool HasWordPortable(const std::uint8_t* words, std::uint64_t value) {
        bool found = false;
        for (int i = 0; i < 8; ++i) {
            std::uint64_t v;
            std::memcpy(&v, words + 8 * i, 8);
            found |= v == value;
        }
        return found;
    }

    // The same answer from 64-bit integer arithmetic only.
    static std::uint32_t EqualPortable(const std::uint8_t* bytes, std::uint8_t value) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        std::uint64_t lo, hi;
        std::memcpy(&lo, bytes, 8);
        std::memcpy(&hi, bytes + 8, 8);
        return Bits(ZeroBytes(lo ^ value * ones)) | Bits(ZeroBytes(hi ^ value * ones)) << 8;
    }

    // 0x80 in each byte of `x` that is zero, exactly (no borrow reaches a neighbour).
    static std::uint64_t ZeroBytes(std::uint64_t x) {
        constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
        return ~(((x & low7) + low7) | x | low7);
    }
    // Bit i for each byte i (in memory order, on a little-endian machine) holding 0x80.
    static std::uint32_t Bits(std::uint64_t high) {
        static_assert(std::endian::native == std::endian::little);
        return static_cast<std::uint32_t>(((high >> 7) * 0x0102040810204080ull) >> 56);
    }
};
