#pragma once

#include "engine/assets/TextAsset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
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
// Each distinct word is stored once; the set, the file-order list and the buckets by length all
// view that one copy. Repeats stay in the list and their bucket, so a word listed twice is drawn
// twice as often.
//
// Settings: _words (the text asset; none set, or one without a word, logs an error and leaves the
// dictionary empty) and _maxWordsLength (8).
class Dictionary : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Dictionary>& fields);

    // Shortest word taken, in every dictionary.
    static constexpr std::int32_t MIN_WORD_LENGTH = 2;

    // Exact, case-sensitive membership. Never allocates.
    bool Contains(std::string_view word) const;

    // A word of `size` letters drawn uniformly over the entries of that length (repeats count), or
    // "" with the warning "No words of size {size} in dictionary." when there is none.
    std::string GetRandomWord(std::int32_t size) const;
    // A word drawn uniformly over every entry; "" with a warning when the dictionary is empty.
    std::string GetRandomWord() const;

    // Read-only views, valid as long as the component: every word in file order with its repeats;
    // the words of one length in file order (empty for a length with none); the distinct count.
    const std::vector<std::string_view>& Words() const { return _wordsList; }
    std::span<const std::string_view> WordsOfSize(std::int32_t size) const;
    std::size_t DistinctCount() const { return _wordsSet.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    // Open-addressing hash set that owns the one copy of each distinct word: no node per word, and
    // lookups by string_view without building a string. Every view it hands out stays valid: the
    // letters are reserved up front and never move.
    class WordSet {
    public:
        // Room for `letters` bytes of words (each word takes its length plus one) and about
        // `count` words; the table grows past that, the letters may not.
        void Reserve(std::size_t letters, std::size_t count);
        static std::uint64_t Hash(std::string_view word);
        // Starts loading the slot a word of this hash goes to, so that its Insert finds it cached.
        void Prefetch(std::uint64_t hash) const;
        // The stored view equal to `word` (of hash `hash`), added first if it is new.
        std::string_view Insert(std::string_view word, std::uint64_t hash);
        bool Contains(std::string_view word) const;
        std::size_t size() const { return _size; }

    private:
        // 8 bytes: where the word starts in _letters (plus one; 0 is an empty slot) and a check
        // of the hash's high bits with the length's low byte. Each stored word is followed by a
        // '\0', which ends the comparison at its true length.
        struct Slot {
            std::uint32_t start = 0;
            std::uint32_t check = 0;
        };
        static std::uint32_t Check(std::uint64_t hash, std::size_t length) {
            return (static_cast<std::uint32_t>(hash >> 32) & 0xffffff00u) | (length & 0xffu);
        }
        bool Matches(const Slot& slot, std::string_view word, std::uint32_t check) const;
        void Rehash(std::size_t slots);

        std::unique_ptr<char[]> _letters;
        std::size_t _lettersUsed = 0, _lettersCapacity = 0;
        std::vector<Slot> _slots; // power-of-two size, at most 3/4 full
        std::size_t _size = 0;
    };

    static bool IsLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
    void PupulateDictionary();
    void TakeWord(std::string_view word, std::uint64_t hash);
    void BuildBuckets();
    std::string GetRandomWord(std::span<const std::string_view> words) const;

    Engine::Ref<Engine::TextAsset> _words;
    std::int32_t _maxWordsLength = 8;

    WordSet _wordsSet;
    std::vector<std::string_view> _wordsList;
    // The buckets by length: the words grouped by length, in file order within a length, and
    // where each length starts; the words of length n lie in [_sizeStart[n], _sizeStart[n + 1]).
    // While the list is read, _sizeStart[n + 2] counts the words of length n.
    std::vector<std::string_view> _wordsSize;
    std::vector<std::uint32_t> _sizeStart;
};
