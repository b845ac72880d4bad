#pragma once

#include "engine/assets/TextAsset.h"
#include "engine/core/ByteGroup.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
template <typename T>
struct Fields;
}

// A word list read once, when the component wakes, then only asked: is this a word, and give me a
// random word of some length. A word is a run of ASCII letters between any other bytes (line
// ends of either kind, spaces, digits, apostrophes, each byte of a UTF-8 sequence), spelled as the
// file spells it, of MIN_WORD_LENGTH to _maxWordsLength letters; longer runs are skipped whole.
// Letters at the very end of the asset form a word too. Lookups are case-sensitive and the lists
// ship lower-case, as the keyboard types.
//
// Each distinct word is stored once, in one block of letters; the set, the file-order list and the
// buckets by length hold 32-bit offsets into it (a list of a few thousand words also keeps its short
// words packed in the set, for lookups). Repeats stay in the list and their bucket, so a word listed
// twice is drawn twice as often.
//
// Settings: _words (the text asset; none set, or one without a word, logs an error and leaves the
// dictionary empty) and _maxWordsLength (8).
class Dictionary : public Engine::Behaviour {
public:
    // A read-only run of words (the whole list, or one length's bucket), each read as a view into
    // the dictionary's letters; valid as long as the component.
    class WordRange {
    public:
        class Iterator {
        public:
            using iterator_category = std::random_access_iterator_tag;
            using iterator_concept = std::random_access_iterator_tag;
            using value_type = std::string_view;
            using difference_type = std::ptrdiff_t;
            using reference = std::string_view;
            using pointer = void;

            Iterator() = default;
            std::string_view operator*() const { return View(_letters, *_at, _length); }
            std::string_view operator[](difference_type i) const { return View(_letters, _at[i], _length); }
            Iterator& operator++() { return ++_at, *this; }
            Iterator operator++(int) { return {_letters, _at++, _length}; }
            Iterator& operator--() { return --_at, *this; }
            Iterator operator--(int) { return {_letters, _at--, _length}; }
            Iterator& operator+=(difference_type n) { return _at += n, *this; }
            Iterator& operator-=(difference_type n) { return _at -= n, *this; }
            friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
            friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
            friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
            friend difference_type operator-(const Iterator& a, const Iterator& b) { return a._at - b._at; }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a._at == b._at; }
            friend std::strong_ordering operator<=>(const Iterator& a, const Iterator& b) {
                return a._at <=> b._at;
            }

        private:
            friend class WordRange;
            Iterator(const char* letters, const std::uint32_t* at, std::size_t length)
                : _letters(letters), _at(at), _length(length) {}
            const char* _letters = nullptr;
            const std::uint32_t* _at = nullptr;
            std::size_t _length = 0;
        };

        WordRange() = default;
        std::size_t size() const { return _count; }
        bool empty() const { return _count == 0; }
        std::string_view operator[](std::size_t i) const { return View(_letters, _offsets[i], _length); }
        Iterator begin() const { return {_letters, _offsets, _length}; }
        Iterator end() const { return {_letters, _offsets + _count, _length}; }

    private:
        friend class Dictionary;
        // `length` 0: the words are of mixed lengths, each measured at its terminator.
        WordRange(const char* letters, const std::uint32_t* offsets, std::size_t count, std::size_t length)
            : _letters(letters), _offsets(offsets), _count(count), _length(length) {}
        // The word at `offset`; `length` 0 measures it up to its terminator.
        static std::string_view View(const char* letters, std::uint32_t offset, std::size_t length);

        const char* _letters = nullptr;
        const std::uint32_t* _offsets = nullptr;
        std::size_t _count = 0;
        std::size_t _length = 0;
    };

    static void Reflect(Engine::Fields<Dictionary>& fields);

    // Shortest word taken, in every dictionary.
    static constexpr std::int32_t MIN_WORD_LENGTH = 2;

    // Exact, case-sensitive membership. Never allocates. Inline, as callers ask many words in a
    // row (every arrangement of a wheel's letters).
    bool Contains(std::string_view word) const {
        const std::size_t n = word.size();
        if (n < static_cast<std::size_t>(MIN_WORD_LENGTH) || n > _longest) return false;
        return _wordsSet.Contains(word);
    }

    // A word of `size` letters drawn uniformly over the entries of that length (repeats count), or
    // "" with the warning "No words of size {size} in dictionary." when there is none.
    std::string GetRandomWord(std::int32_t size) const;
    // A word drawn uniformly over every entry; "" with a warning when the dictionary is empty.
    std::string GetRandomWord() const;

    // Read-only views, valid as long as the component: every word in file order with its repeats;
    // the words of one length in file order (empty for a length with none); the distinct count.
    WordRange Words() const;
    WordRange WordsOfSize(std::int32_t size) const;
    std::size_t DistinctCount() const { return _wordsSet.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    // Open-addressing hash set of the distinct words. It owns their letters, each word followed by
    // a '\0', and finds them through groups of 15 one-byte tags taken from the hash (0 marks an
    // empty slot) beside a 32-bit letter offset per slot: most misses are answered from one
    // group's tags alone, and a word's letters are read only when its tag matches.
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
        // Words of at least 2 letters (Dictionary::Contains has turned shorter ones away).
        bool Contains(std::string_view word) const {
            const std::size_t n = word.size();
            if (n > 8) [[unlikely]]
                return ContainsLong(word.data(), n);
            const std::uint64_t packed = Pack(word.data(), n);
            if (_shortAt) return ContainsIndexed(packed, n);
            return _offsetBytes == 3 ? ContainsShort<3>(packed, n) : ContainsShort<4>(packed, n);
        }
        std::size_t size() const { return _size; }
        const char* letters() const { return _letters.get(); }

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

    private:
        // A group is 15 slots in one cache line: 15 tags, one byte of overflow bits, then the 15
        // slots' letter offsets, 3 bytes each while the letters are under 16 MB (4 past that, in
        // two lines). A word whose group was full when it was added set its overflow bit in that
        // group and went on to the next, so a lookup whose bit is clear stops at its own group,
        // however full the table is.
        static constexpr std::size_t SLOTS = 15;
        static constexpr std::uint32_t SLOT_BITS = (1u << SLOTS) - 1;
        static std::uint64_t Read16(const char* p) {
            std::uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        static std::uint64_t Read64(const char* p) {
            std::uint64_t v;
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
        std::uint8_t* Group(std::size_t group) const { return _groupsAt + (group << _groupShift); }
        // The groups a table of `count` words is made with: at most 3/4 full, so that a lookup
        // seldom goes past its own group; a table this small (some 30 KB) at most half full, for
        // the same reason, at little cost. It grows once 7/8 full.
        static std::size_t GroupsFor(std::size_t count) {
            return count <= 4096 ? (count + 7) / 8 + 1 : (count * 4 + 44) / 45;
        }
        // Where a new word of this hash goes: the first group of its probe from `group` with an
        // empty slot, overflow bits set on the way. Returns the group; `slot` is set to the slot.
        std::size_t Claim(std::size_t group, std::uint64_t hash, std::size_t& slot);
        void Rebuild(std::size_t groups);
        std::uint32_t Offset(const std::uint8_t* group, std::size_t slot) const {
            std::uint32_t v;
            std::memcpy(&v, group + 16 + _offsetBytes * slot, 4);
            return v & _offsetMask;
        }
        // Slots fill in order and the last one has spare bytes after it, so a 3-byte offset is
        // written as 4 bytes over the next, still empty, slot's.
        void SetOffset(std::uint8_t* group, std::size_t slot, std::uint32_t offset) const {
            std::memcpy(group + 16 + _offsetBytes * slot, &offset, 4);
        }
        // The lookup of a packed word of `n` letters in the layout of `WIDTH`-byte offsets, with no
        // branch on the length: the stored word's first `n` bytes and its terminator are compared
        // at once, and a query holding a '\0' (which could otherwise match a shorter stored word
        // and the terminator after it) never matches.
        template <std::size_t WIDTH>
        bool ContainsShort(std::uint64_t packed, std::size_t n) const {
            constexpr std::uint32_t mask = WIDTH == 3 ? 0xffffffu : 0xffffffffu;
            constexpr std::size_t shift = WIDTH == 3 ? 6 : 7;
            const std::uint64_t keep = ~0ull >> (64 - 8 * n);
            const std::uint64_t zeros = Zeros(packed, keep);
            const std::uint64_t hash = HashShort(packed);
            const std::uint8_t tag = Tag(hash), overflow = OverflowBit(hash);
            const char* const letters = _letters.get();
            for (std::size_t group = GroupOf(hash);; group = Next(group)) {
                const std::uint8_t* at = _groupsAt + (group << shift);
                for (std::uint32_t match = Engine::ByteGroup::Equal(at, tag) & SLOT_BITS; match;
                     match &= match - 1) {
                    std::uint32_t offset;
                    std::memcpy(&offset, at + 16 + WIDTH * static_cast<std::size_t>(std::countr_zero(match)),
                                4);
                    const char* stored = letters + (offset & mask);
                    if ((((Read64(stored) ^ packed) & keep) | static_cast<unsigned char>(stored[n]) |
                         zeros) == 0)
                        return true;
                }
                if (!(at[15] & overflow)) return false;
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
                if (Engine::ByteGroup::HasWord(at, packed)) return !zeros;
                if (!(at[8 * INDEX_SLOTS] & overflow)) return false;
            }
        }
        void IndexShortWords();

        std::unique_ptr<char[]> _letters; // the words, with 16 bytes to spare for 8-byte reads
        std::size_t _lettersUsed = 0, _lettersCapacity = 0;
        std::unique_ptr<std::uint8_t[]> _table; // the groups, from the first cache line boundary on
        std::uint8_t* _groupsAt = nullptr;
        std::size_t _groups = 0; // any count: a hash picks one by multiplication, not by a mask
        std::size_t _groupShift = 6, _offsetBytes = 3; // 64-byte groups, or 128 with 4-byte offsets
        std::size_t _limit = 0;                        // the words the table takes before it grows
        std::uint32_t _offsetMask = 0xffffff;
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

    static constexpr int LENGTH_SHIFT = 27;
    static bool IsLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
    void PupulateDictionary();
    void BuildBuckets(const std::array<std::uint32_t, 32>& counts, bool withLengths);
    std::string GetRandomWord(const WordRange& words) const;

    Engine::Ref<Engine::TextAsset> _words;
    std::int32_t _maxWordsLength = 8;

    WordSet _wordsSet;
    std::vector<std::uint32_t> _wordsList;
    // The buckets by length: the words grouped by length, in file order within a length, and
    // where each length starts; the words of length n lie in [_sizeStart[n], _sizeStart[n + 1]).
    // The words are not zeroed first, since the counting sort writes every one.
    std::unique_ptr<std::uint32_t[]> _wordsSize;
    std::vector<std::uint32_t> _sizeStart;
    std::size_t _longest = 0; // the longest length taken, so longer lookups stop at once
};
