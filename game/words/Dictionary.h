#pragma once

#include "engine/assets/TextAsset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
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
    // Open-addressing hash set of views into the dictionary's own copy of its words: no node per
    // word, and lookups by string_view without building a string.
    class WordSet {
    public:
        void Reserve(std::size_t count);
        // The stored view equal to `word`; copies it to the end of `storage` first if it is new.
        // `storage` must never reallocate while the set views it.
        std::string_view Insert(std::string_view word, std::string& storage);
        bool Contains(std::string_view word) const;
        std::size_t size() const { return _size; }

    private:
        struct Slot {
            const char* data = nullptr; // null: empty slot
            std::uint32_t length = 0;
            std::uint32_t tag = 0; // high half of the hash, checked before the letters
        };
        void Grow();

        std::vector<Slot> _slots; // power-of-two size, at most 3/4 full
        std::size_t _size = 0;
    };

    static bool IsLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
    void PupulateDictionary();
    void TakeRun(std::string_view run);
    void BuildBuckets();
    std::string GetRandomWord(std::span<const std::string_view> words) const;

    Engine::Ref<Engine::TextAsset> _words;
    std::int32_t _maxWordsLength = 8;

    std::string _letters; // each distinct word once, back to back; never reallocates once filled
    WordSet _wordsSet;
    std::vector<std::string_view> _wordsList;
    // The buckets by length: the words grouped by length, in file order within a length, and
    // where each length starts; the words of length n lie in [_sizeStart[n], _sizeStart[n + 1]).
    std::vector<std::string_view> _wordsSize;
    std::vector<std::uint32_t> _sizeStart;
};
