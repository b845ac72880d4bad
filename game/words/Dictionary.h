#pragma once

#include "engine/assets/TextAsset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/words/WordSet.h"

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

// A word list read once, then only asked: is this a word, and give me a random word of some
// length. A list of READ_AT_WAKE_BYTES or more is read at the first question, or else in a frame
// after the one it started in, one dictionary a frame: the race asks nothing of its checking list
// before play, and reading it while the scene woke added to the wait for the start screen's first
// frame. Shorter lists are read when the component wakes. A word is a run of ASCII letters between any other
// bytes (line ends of either kind, spaces, digits, apostrophes, each byte of a UTF-8 sequence), spelled as
// the file spells it, of MIN_WORD_LENGTH to _maxWordsLength letters; longer runs are skipped whole. Letters
// at the very end of the asset form a word too. Lookups are case-sensitive and the lists ship lower-case, as
// the keyboard types. A list may also come front-coded (PackedWordList, as the browser's package ships
// them): it is read as the plain list it codes.
//
// Each distinct word is stored once, in one block of letters, in file order; the set, the buckets
// by length (24 bits each under 16 MB of letters, 28 under 256 MB) and, for a list with repeats,
// the file-order list hold offsets into it (a list of a few thousand words also keeps its short
// words packed in the set, for lookups). Repeats stay in the list and their bucket, so a word
// listed twice is drawn twice as often. A list without repeats is its stored words in order:
// Words() walks them, reaching the i-th from a mark every 64 words.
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
            std::string_view operator*() const {
                return _marks ? View(_letters, _offset, 0)
                              : View(_letters, Offset(_offsets, _bits, _first + _index), _length);
            }
            std::string_view operator[](difference_type i) const { return *(*this + i); }
            Iterator& operator++() {
                if (_marks) _offset = After(_letters, _offset);
                return ++_index, *this;
            }
            Iterator operator++(int) {
                Iterator was = *this;
                return ++*this, was;
            }
            Iterator& operator--() {
                if (_marks) _offset = Before(_letters, _offset);
                return --_index, *this;
            }
            Iterator operator--(int) {
                Iterator was = *this;
                return --*this, was;
            }
            Iterator& operator+=(difference_type n) {
                _index = static_cast<std::size_t>(static_cast<difference_type>(_index) + n);
                if (_marks) _offset = OffsetOf(_letters, _marks, _index);
                return *this;
            }
            Iterator& operator-=(difference_type n) { return *this += -n; }
            friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
            friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
            friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
            friend difference_type operator-(const Iterator& a, const Iterator& b) {
                return static_cast<difference_type>(a._index) - static_cast<difference_type>(b._index);
            }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }
            friend std::strong_ordering operator<=>(const Iterator& a, const Iterator& b) {
                return a._index <=> b._index;
            }

        private:
            friend class WordRange;
            Iterator(const WordRange& range, std::size_t index)
                : _letters(range._letters), _offsets(range._offsets), _bits(range._bits),
                  _first(range._first), _marks(range._marks), _length(range._length), _index(index),
                  _offset(range._marks ? OffsetOf(range._letters, range._marks, index) : 0) {}
            const char* _letters = nullptr;
            const std::uint8_t* _offsets = nullptr;
            unsigned _bits = 32;
            std::size_t _first = 0;
            const std::uint32_t* _marks = nullptr;
            std::size_t _length = 0;
            std::size_t _index = 0;
            std::uint32_t _offset = 0; // the word's, when the range has no offset per word
        };

        WordRange() = default;
        std::size_t size() const { return _count; }
        bool empty() const { return _count == 0; }
        std::string_view operator[](std::size_t i) const {
            return _marks ? View(_letters, OffsetOf(_letters, _marks, i), 0)
                          : View(_letters, Offset(_offsets, _bits, _first + i), _length);
        }
        Iterator begin() const { return {*this, 0}; }
        Iterator end() const { return {*this, _count}; }

    private:
        friend class Dictionary;
        // `length` 0: the words are of mixed lengths, each measured at its terminator.
        // `bits`: the width of each offset, 24, 28 or 32, little-endian and packed (a narrower one is
        // read as 4 bytes, shifted and masked, so the offsets have bytes to spare after them); the
        // range's words are those from the `first`-th on.
        WordRange(const char* letters, const std::uint8_t* offsets, unsigned bits, std::size_t first,
                  std::size_t count, std::size_t length)
            : _letters(letters), _offsets(offsets), _bits(bits), _first(first), _count(count),
              _length(length) {}
        static std::uint32_t Offset(const std::uint8_t* offsets, unsigned bits, std::size_t i) {
            std::uint32_t v;
            std::memcpy(&v, offsets + (bits == 28 ? (7 * i) >> 1 : bits / 8 * i), 4);
            if (bits == 32) return v;
            return bits == 28 ? v >> (4 * (i & 1)) & 0xfffffffu : v & 0xffffffu;
        }
        // The words as stored, one after the other, found through the offset of every MARK-th.
        WordRange(const char* letters, std::size_t count, const std::uint32_t* marks)
            : _letters(letters), _count(count), _marks(marks) {}
        // The word at `offset`; `length` 0 measures it up to its terminator.
        static std::string_view View(const char* letters, std::uint32_t offset, std::size_t length);
        // Words stored one after the other: the offset of the `index`-th, and of those either side.
        static std::uint32_t OffsetOf(const char* letters, const std::uint32_t* marks, std::size_t index);
        static std::uint32_t After(const char* letters, std::uint32_t offset);
        static std::uint32_t Before(const char* letters, std::uint32_t offset);

        const char* _letters = nullptr;
        const std::uint8_t* _offsets = nullptr;
        unsigned _bits = 32;
        std::size_t _first = 0;
        std::size_t _count = 0;
        std::size_t _length = 0;
        const std::uint32_t* _marks = nullptr; // set: no offsets, the words as stored
    };

    ~Dictionary() override;
    static void Reflect(Engine::Fields<Dictionary>& fields);

    // Shortest word taken, in every dictionary.
    static constexpr std::int32_t MIN_WORD_LENGTH = 2;
    // Lists this long or longer wait past the wake.
    static constexpr std::size_t READ_AT_WAKE_BYTES = 64 * 1024;

    // Exact, case-sensitive membership. Never allocates once the list is read. Inline, as callers
    // ask many words in a row (every arrangement of a wheel's letters).
    bool Contains(std::string_view word) const {
        Read();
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
    std::size_t DistinctCount() const {
        Read();
        return _wordsSet.size();
    }
    // Whether no list waits to be read (the questions then answer at once).
    bool IsRead() const { return !_unread; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Reading fills the word tables, which are the answer's, not the question's: a const question
    // may read the list, once.
    void Read() const {
        if (_unread) [[unlikely]]
            const_cast<Dictionary*>(this)->PupulateDictionary();
    }
    static constexpr int LENGTH_SHIFT = 27;
    static bool IsLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
    void PupulateDictionary();
    void BuildBuckets(const std::array<std::uint32_t, 32>& counts, bool withLengths);
    void ListStoredWords(std::size_t estimate, bool withLengths);
    std::string GetRandomWord(const WordRange& words) const;

    Engine::Ref<Engine::TextAsset> _words;
    std::int32_t _maxWordsLength = 8;

    bool _unread = false; // woken with a list set, not read yet
    int _startFrame = -1; // the frame it started in, which never reads the list

    WordSet _wordsSet;
    // The file order. A list without repeats stores its words in that order, so it needs no list:
    // _wordsList stays empty and _marks holds the offset of every MARK-th word (and the end), from
    // which the rest are found by walking the letters. The list is made at the first repeat.
    static constexpr std::size_t MARK = 64;
    bool _listed = false;
    std::size_t _entries = 0;
    std::vector<std::uint32_t> _wordsList;
    std::vector<std::uint32_t> _marks;
    // The buckets by length: the words grouped by length, in file order within a length, and
    // where each length starts; the words of length n lie in [_sizeStart[n], _sizeStart[n + 1]).
    // Their offsets take 24 bits while the letters are under 16 MB, 28 under 256 MB (two in 7
    // bytes); the counting sort writes every one, so only the 28-bit ones are zeroed first (see
    // BuildBuckets).
    std::unique_ptr<std::uint8_t[]> _wordsSize;
    unsigned _sizeBits = 32;
    std::vector<std::uint32_t> _sizeStart;
    std::size_t _longest = 0; // the longest length taken, so longer lookups stop at once
};
