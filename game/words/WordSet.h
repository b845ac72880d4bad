#pragma once

#include "game/words/ByteGroup.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

// Open-addressing hash set of the distinct words. It owns their letters, each word followed by
// a '\0', and finds them through groups of up to 15 one-byte tags taken from the hash (0 marks
// an empty slot) beside a letter offset per slot, as narrow as the letters allow: most misses are
// answered from one group's tags alone, and a word's letters are read only when its tag matches.
class WordSet {
public:
    // A word to add, hashed ahead of adding it. Words of up to 8 letters travel packed in
    // `packed` (the letters in memory order, zero above them); longer ones by `letters`.
    struct Pending {
        std::uint64_t hash = 0;
        std::uint64_t packed = 0;
        const char* letters = nullptr;
        std::uint32_t length = 0;
    };

    // Room for `letters` bytes of words, terminators included, and about `count` words; the
    // table grows past that, the letters may not.
    void Reserve(std::size_t letters, std::size_t count);
    static Pending Prepare(const char* letters, std::size_t length, std::uint64_t packed);
    // Starts loading what adding the word will read first.
    void Prefetch(const Pending& word) const;
    // The offset of the stored copy of `word`, added first if it is new.
    std::uint32_t Insert(const Pending& word);
    // Once the words are all in: rehashes the table only where its size is far from what
    // they need, and indexes a small set's short words (see _shortAt).
    void Fit();
    // Words of at least 2 letters (the caller turns shorter ones away).
    bool Contains(std::string_view word) const {
        const std::size_t n = word.size();
        if (n > 8) [[unlikely]]
            return ContainsLong(word.data(), n);
        const std::uint64_t packed = Pack(word.data(), n);
        if (_shortAt) return ContainsIndexed(packed, n);
        if (_offsetBits == 24) return ContainsShort<24>(packed, n);
        return _offsetBits == 28 ? ContainsShort<28>(packed, n) : ContainsShort<32>(packed, n);
    }
    // The narrowest offsets, 24, 28 or 32 bits, that reach `bytes` of letters. Tests lower the
    // bounds to run the wider layouts on small lists.
    static inline std::size_t below24Bits = std::size_t{1} << 24, below28Bits = std::size_t{1} << 28;
    static unsigned OffsetBitsFor(std::size_t bytes) {
        return bytes < below24Bits ? 24 : bytes < below28Bits ? 28 : 32;
    }
    std::size_t size() const { return _size; }
    const char* letters() const { return _letters.get(); }
    std::size_t lettersUsed() const { return _lettersUsed; }

    // The 2 to 8 bytes at `p` packed in memory order, zero above them, read without passing
    // their end and without a branch on the length: four overlapping 2-byte reads.
    static std::uint64_t Pack(const char* p, std::size_t n) {
        const std::size_t second = n < 4 ? n - 2 : 2, third = n < 4 ? 0 : n - 4, last = n - 2;
        return Read16(p) | Read16(p + second) << (8 * second) | Read16(p + third) << (8 * third) |
               Read16(p + last) << (8 * last);
    }
    // The hash of a packed word of up to 8 letters: a single multiply, whose high half (the
    // group) depends on every letter. The packed letters alone tell such words apart, since
    // no stored word holds a '\0'.
    static std::uint64_t HashShort(std::uint64_t packed) { return packed * 0xd6e8feb86659fd93ull; }
    static std::uint64_t Read64(const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The low `n` bytes (1..8) of a value.
    static std::uint64_t LowBytes(std::uint64_t x, std::size_t n) { return x & (~0ull >> (64 - 8 * n)); }
    // The length of the '\0'-ended word at `p`, read 8 bytes at a time (the letters have room for it).
    static std::size_t StoredLength(const char* p) {
        for (std::size_t n = 0;; n += 8)
            if (const std::uint64_t zero = ByteGroup::ZeroBytes(Read64(p + n)))
                return n + static_cast<std::size_t>(std::countr_zero(zero) >> 3);
    }
    // Words of more than 8 letters fold 8 bytes at a time (those of up to 8: HashShort).
    static std::uint64_t HashLong(const char* p, std::size_t n) {
        std::uint64_t x = 0;
        for (std::size_t i = 0; i + 8 < n; i += 8)
            x = Mix(x ^ Read64(p + i));
        x ^= Read64(p + n - 8) * 0x9e3779b97f4a7c15ull;
        return Mix(x ^ (static_cast<std::uint64_t>(n) * 0xc2b2ae3d27d4eb4full));
    }

private:
    // A group is one cache line: a tag per slot, one byte of overflow bits, then the slots' letter
    // offsets, as many as the letters' size lets the line hold: 15 slots of 24 bits while the
    // letters are under 16 MB, 14 of 28 bits (packed two to 7 bytes) under 256 MB, 12 of 32 bits
    // past that, so that an insert or a lookup touches one line at any size. A word whose group
    // was full when it was added set its overflow bit in that group and went on to the next, so a
    // lookup whose bit is clear stops at its own group, however full the table is.
    template <unsigned BITS>
    struct Layout {
        static constexpr std::size_t SLOTS = BITS == 24 ? 15 : BITS == 28 ? 14 : 12;
        static constexpr std::uint32_t SLOT_BITS = (1u << SLOTS) - 1;
        static constexpr std::uint32_t MASK = BITS == 32 ? ~0u : (1u << BITS) - 1;
        // The tags fill bytes 0 to SLOTS - 1 and the overflow bits byte 15, or byte 14 where the
        // offsets need byte 15; the 16-byte tag compare reads past the tags into bytes the slot
        // mask drops.
        static constexpr std::size_t OVERFLOW_AT = BITS == 28 ? SLOTS : 15;
        static constexpr std::size_t OFFSETS_AT = OVERFLOW_AT + 1;
        // Where slot `slot`'s offset starts (a 4-byte read there holds it) and how far up.
        static constexpr std::size_t ByteOf(std::size_t slot) {
            return OFFSETS_AT + (BITS == 28 ? (7 * slot) >> 1 : BITS / 8 * slot);
        }
        static constexpr unsigned ShiftOf(std::size_t slot) { return BITS == 28 ? 4 * (slot & 1) : 0; }
        static std::uint32_t Read(const std::uint8_t* group, std::size_t slot) {
            std::uint32_t v;
            std::memcpy(&v, group + ByteOf(slot), 4);
            return v >> ShiftOf(slot) & MASK;
        }
    };
    // A bijective 64-bit finaliser: distinct inputs never collide.
    static std::uint64_t Mix(std::uint64_t x) {
        x ^= x >> 32;
        x *= 0xd6e8feb86659fd93ull;
        x ^= x >> 32;
        x *= 0xd6e8feb86659fd93ull;
        x ^= x >> 32;
        return x;
    }
    static std::uint64_t Read16(const char* p) {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The group comes from the hash's high bits, its tag and overflow bit from a second
    // multiply of it, which the lookup does while the group is being loaded. Tag 0 marks an
    // empty slot.
    std::size_t GroupOf(std::uint64_t hash) const {
        return static_cast<std::size_t>(((hash >> 32) * _groups) >> 32);
    }
    static std::uint64_t TagBits(std::uint64_t hash) { return hash * 0x9e3779b97f4a7c15ull; }
    static std::uint8_t Tag(std::uint64_t hash) {
        const auto tag = static_cast<std::uint8_t>(TagBits(hash) >> 56);
        return tag ? tag : 1;
    }
    static std::uint8_t OverflowBit(std::uint64_t hash) {
        return static_cast<std::uint8_t>(1u << ((TagBits(hash) >> 40) & 7));
    }
    std::size_t Next(std::size_t group) const { return group + 1 == _groups ? 0 : group + 1; }
    std::uint8_t& OverflowByte(std::uint8_t* group) const { return group[_overflowAt]; }
    bool Overflowed(const std::uint8_t* group, std::uint8_t bit) const { return group[_overflowAt] & bit; }
    std::uint8_t* Group(std::size_t group) const { return _groupsAt + 64 * group; }
    // The groups a table of `count` words is made with: at most 3/4 full, so that a lookup
    // seldom goes past its own group; a table this small (some 30 KB) at most half full, for
    // the same reason, at little cost. Past the second-level cache (some 64k words) a lookup
    // waits on memory for its group either way, and the next group is the adjacent line, so the
    // table is made 5/6 full: for lists that large it is most of what the set adds to its letters.
    // It grows once 7/8 full.
    std::size_t GroupsFor(std::size_t count) const {
        const std::size_t slots = SlotCount();
        if (count <= 4096) return (15 * count + 8 * slots - 1) / (8 * slots) + 1;
        if (count <= 65536) return (count * 4 + 3 * slots - 1) / (3 * slots);
        return (count * 6 + 5 * slots - 1) / (5 * slots);
    }
    std::size_t SlotCount() const { return static_cast<std::size_t>(std::popcount(_slotBits)); }
    // The narrowest offsets that reach every letter.
    void SetWidth() {
        _offsetBits = OffsetBitsFor(_lettersCapacity + 16);
        if (_offsetBits == 24) SetLayout<24>();
        if (_offsetBits == 28) SetLayout<28>();
        if (_offsetBits == 32) SetLayout<32>();
    }
    template <unsigned BITS>
    void SetLayout() {
        _offsetMask = Layout<BITS>::MASK;
        _slotBits = Layout<BITS>::SLOT_BITS;
        _overflowAt = Layout<BITS>::OVERFLOW_AT;
    }
    // Where a new word of this hash goes: the first group of its probe from `group` with an
    // empty slot, overflow bits set on the way. Returns the group; `slot` is set to the slot.
    std::size_t Claim(std::size_t group, std::uint64_t hash, std::size_t& slot);
    void Rebuild(std::size_t groups);
    std::uint32_t Offset(const std::uint8_t* group, std::size_t slot) const {
        if (_offsetBits == 24) return Layout<24>::Read(group, slot);
        return _offsetBits == 28 ? Layout<28>::Read(group, slot) : Layout<32>::Read(group, slot);
    }
    // Read, merged and written back as 4 bytes, which keep the neighbours' bits: a 28-bit offset
    // shares a byte with the slot beside it, and the last slot of each layout has the bytes.
    void SetOffset(std::uint8_t* group, std::size_t slot, std::uint32_t offset) const {
        std::size_t at = 0;
        unsigned shift = 0;
        if (_offsetBits == 24) at = Layout<24>::ByteOf(slot);
        if (_offsetBits == 28) at = Layout<28>::ByteOf(slot), shift = Layout<28>::ShiftOf(slot);
        if (_offsetBits == 32) at = Layout<32>::ByteOf(slot);
        std::uint32_t v;
        std::memcpy(&v, group + at, 4);
        v = (v & ~(_offsetMask << shift)) | offset << shift;
        std::memcpy(group + at, &v, 4);
    }
    // The lookup of a packed word of `n` letters in the layout of `BITS`-bit offsets, with no
    // branch on the length: the stored word's first `n` bytes and its terminator are compared
    // at once, and a query holding a '\0' (which could otherwise match a shorter stored word
    // and the terminator after it) never matches.
    template <unsigned BITS>
    bool ContainsShort(std::uint64_t packed, std::size_t n) const {
        using L = Layout<BITS>;
        const std::uint64_t keep = ~0ull >> (64 - 8 * n);
        const std::uint64_t zeros = Zeros(packed, keep);
        const std::uint64_t hash = HashShort(packed);
        const std::uint8_t tag = Tag(hash), overflow = OverflowBit(hash);
        const char* const letters = _letters.get();
        for (std::size_t group = GroupOf(hash);; group = Next(group)) {
            const std::uint8_t* at = _groupsAt + 64 * group;
            for (std::uint32_t match = ByteGroup::Equal(at, tag) & L::SLOT_BITS; match; match &= match - 1) {
                const char* stored = letters + L::Read(at, static_cast<std::size_t>(std::countr_zero(match)));
                if ((((Read64(stored) ^ packed) & keep) | static_cast<unsigned char>(stored[n]) | zeros) == 0)
                    return true;
            }
            if (!(at[L::OVERFLOW_AT] & overflow)) return false;
        }
    }
    bool ContainsLong(const char* word, std::size_t n) const;

    // A query's bytes that are '\0' among its `n` (0x80 in each): such a query is never a word,
    // but could equal a shorter word where zeros follow it.
    static std::uint64_t Zeros(std::uint64_t packed, std::uint64_t keep) {
        return (packed - 0x0101010101010101ull) & ~packed & keep & 0x8080808080808080ull;
    }
    // The short-word index: groups of 7 words, packed (0 for an empty slot), then a byte of
    // overflow bits as in the table, in one cache line; a lookup compares all 7 at once.
    static constexpr std::size_t INDEXED_WORDS = 4096;
    static constexpr std::size_t INDEX_SLOTS = 7;
    bool ContainsIndexed(std::uint64_t packed, std::size_t n) const {
        // A stored word has no '\0' below a letter, so only a query ending in '\0' (the same bits
        // as the word without it) could equal one wrongly; its last byte is its top one.
        const bool zeros = (packed >> (8 * n - 8)) == 0;
        const std::uint64_t hash = HashShort(packed);
        const std::uint8_t overflow = OverflowBit(hash);
        for (std::size_t group = static_cast<std::size_t>(((hash >> 32) * _shortGroups) >> 32);;
             group = group + 1 == _shortGroups ? 0 : group + 1) {
            const std::uint8_t* at = _shortAt + 64 * group;
            if (ByteGroup::HasWord(at, packed)) return !zeros;
            if (!(at[8 * INDEX_SLOTS] & overflow)) return false;
        }
    }
    void IndexShortWords();

    std::unique_ptr<char[]> _letters; // the words, with 16 bytes to spare for 8-byte reads
    std::size_t _lettersUsed = 0, _lettersCapacity = 0;
    std::unique_ptr<std::uint8_t[]> _table; // the groups, from the first cache line boundary on
    std::uint8_t* _groupsAt = nullptr;
    std::size_t _groups = 0; // any count: a hash picks one by multiplication, not by a mask
    unsigned _offsetBits = 24;
    std::uint32_t _slotBits = Layout<24>::SLOT_BITS;
    std::size_t _overflowAt = Layout<24>::OVERFLOW_AT;
    std::size_t _limit = 0; // the words the table takes before it grows
    std::uint32_t _offsetMask = Layout<24>::MASK;
    std::size_t _size = 0;
    // A set of up to INDEXED_WORDS words sits in the first-level cache, where a lookup takes as
    // long as its chain of dependent reads (group, offset, letters) rather than waiting on
    // memory. Such a set also keeps its words of up to 8 letters packed, seven to a cache line,
    // so that their lookups compare whole words in one line and never read the letters: at
    // most some 75 KB more, half full. Larger sets go without: their lookups wait on memory, where the
    // compact table is worth more than the read it saves, and the index would grow with the list.
    std::unique_ptr<std::uint8_t[]> _shortIndex;
    std::uint8_t* _shortAt = nullptr; // null: no index, short words are looked up in the table
    std::size_t _shortGroups = 0;
};

// The parse adds every word through these; they are inline so that it runs without a call a word.

[[gnu::always_inline]] inline WordSet::Pending WordSet::Prepare(const char* letters, std::size_t length,
                                                                std::uint64_t packed) {
    if (length <= 8) return {HashShort(packed), packed, letters, static_cast<std::uint32_t>(length)};
    return {HashLong(letters, length), 0, letters, static_cast<std::uint32_t>(length)};
}

[[gnu::always_inline]] inline void WordSet::Prefetch(const Pending& word) const {
    __builtin_prefetch(Group(GroupOf(word.hash)));
}

[[gnu::always_inline]] inline std::size_t WordSet::Claim(std::size_t group, std::uint64_t hash,
                                                         std::size_t& slot) {
    for (;; group = Next(group)) {
        std::uint8_t* at = Group(group);
        if (const std::uint32_t empty = ByteGroup::Equal(at, 0) & _slotBits) {
            slot = static_cast<std::size_t>(std::countr_zero(empty));
            return group;
        }
        OverflowByte(at) |= OverflowBit(hash);
    }
}

[[gnu::always_inline]] inline std::uint32_t WordSet::Insert(const Pending& word) {
    // Grown while there is room for this word, new or not.
    if (_size == _limit) [[unlikely]]
        Rebuild(2 * _groups);
    const std::uint64_t hash = word.hash;
    const std::size_t n = word.length;
    const std::uint8_t tag = Tag(hash), overflow = OverflowBit(hash);
    std::size_t group = GroupOf(hash);
    std::uint8_t* to = nullptr;
    std::size_t slot = 0;
    for (;; group = Next(group)) {
        std::uint8_t* at = Group(group);
        for (std::uint32_t match = ByteGroup::Equal(at, tag) & _slotBits; match; match &= match - 1) {
            const std::uint32_t offset = Offset(at, static_cast<std::size_t>(std::countr_zero(match)));
            const char* stored = _letters.get() + offset;
            // A longer word is compared only where a stored word of its length would fit.
            const bool same = n <= 8 ? LowBytes(Read64(stored), n) == word.packed
                                     : offset + n < _lettersUsed && std::memcmp(stored, word.letters, n) == 0;
            if (same && stored[n] == '\0') return offset;
        }
        // Words past a group that never overflowed for this bit are not further on.
        if (!Overflowed(at, overflow)) {
            // Most new words go to their own group, at its lowest empty slot.
            if (const std::uint32_t empty = ByteGroup::Equal(at, 0) & _slotBits) {
                to = at;
                slot = static_cast<std::size_t>(std::countr_zero(empty));
            } else {
                to = Group(Claim(group, hash, slot));
            }
            break;
        }
    }
    assert(_lettersUsed + n + 1 <= _lettersCapacity);
    char* letters = _letters.get() + _lettersUsed;
    if (n <= 8) {
        std::memcpy(letters, &word.packed, 8);
        letters[8] = '\0';
    } else {
        std::memcpy(letters, word.letters, n);
        letters[n] = '\0';
    }
    const auto offset = static_cast<std::uint32_t>(_lettersUsed);
    to[slot] = tag;
    SetOffset(to, slot, offset);
    _lettersUsed += n + 1;
    ++_size;
    return offset;
}
