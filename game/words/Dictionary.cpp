#include "game/words/Dictionary.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace {

// The parse runs these once per word; calls would cost as much as the work.
#define DICTIONARY_HOT [[gnu::always_inline]] inline

DICTIONARY_HOT std::uint64_t Read64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

DICTIONARY_HOT std::uint64_t Read32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A bijective 64-bit finaliser: distinct inputs never collide.
DICTIONARY_HOT std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    return x;
}

// Words of 2 to 8 letters are packed whole into the value that is mixed (the loads overlap, they
// never skip a byte), so two such words of one length never share a hash. Longer ones fold 8
// bytes at a time.
DICTIONARY_HOT std::uint64_t HashWord(std::string_view word) {
    const char* p = word.data();
    const std::size_t n = word.size();
    std::uint64_t x;
    if (n >= 4 && n <= 8) [[likely]] {
        x = Read32(p) | (Read32(p + n - 4) << 32);
    } else if (n > 8) {
        x = 0;
        for (std::size_t i = 0; i + 8 < n; i += 8)
            x = Mix(x ^ Read64(p + i));
        x ^= Read64(p + n - 8) * 0x9e3779b97f4a7c15ull;
    } else if (n > 0) {
        x = static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
            static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
    } else {
        x = 0;
    }
    return Mix(x ^ (static_cast<std::uint64_t>(n) * 0x9e3779b97f4a7c15ull));
}

// memcmp without the library call for the usual lengths.
DICTIONARY_HOT bool SameLetters(const char* a, const char* b, std::size_t n) {
    if (n >= 4 && n <= 8) [[likely]]
        return Read32(a) == Read32(b) && Read32(a + n - 4) == Read32(b + n - 4);
    return std::memcmp(a, b, n) == 0;
}

// Copies a word and its terminator without a library call for the usual lengths.
DICTIONARY_HOT void CopyWord(char* to, std::string_view word) {
    const std::size_t n = word.size();
    if (n >= 4 && n <= 8) [[likely]] {
        std::memcpy(to, word.data(), 4);
        std::memcpy(to + n - 4, word.data() + n - 4, 4);
    } else {
        std::memcpy(to, word.data(), n);
    }
    to[n] = '\0';
}

} // namespace

void Dictionary::Reflect(Engine::Fields<Dictionary>& fields) {
    fields.Name("Dictionary");
    fields.Field("_words", &Dictionary::_words);
    fields.Field("_maxWordsLength", &Dictionary::_maxWordsLength);
}

// --- WordSet ---

DICTIONARY_HOT std::uint64_t Dictionary::WordSet::Hash(std::string_view word) {
    return HashWord(word);
}

void Dictionary::WordSet::Reserve(std::size_t letters, std::size_t count) {
    if (letters > _lettersCapacity) {
        // Filled before it is read, so it is left uninitialised (no zeroing); the views into it must never
        // move.
        assert(_lettersUsed == 0);
        _letters.reset(new char[letters]);
        _lettersCapacity = letters;
    }
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, count + count / 3 + 1));
    if (slots > _slots.size()) Rehash(slots);
}

void Dictionary::WordSet::Rehash(std::size_t slots) {
    std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(slots));
    const std::size_t mask = slots - 1;
    for (const Slot& slot : old) {
        if (!slot.start) continue;
        const char* word = _letters.get() + slot.start - 1;
        std::size_t i = static_cast<std::size_t>(HashWord({word, std::strlen(word)})) & mask;
        while (_slots[i].start)
            i = (i + 1) & mask;
        _slots[i] = slot;
    }
}

DICTIONARY_HOT void Dictionary::WordSet::Prefetch(std::uint64_t hash) const {
    __builtin_prefetch(_slots.data() + (static_cast<std::size_t>(hash) & (_slots.size() - 1)));
}

DICTIONARY_HOT bool Dictionary::WordSet::Matches(const Slot& slot, std::string_view word,
                                                 std::uint32_t check) const {
    if (slot.check != check) return false;
    const std::size_t at = slot.start - 1;
    return at + word.size() < _lettersUsed && SameLetters(_letters.get() + at, word.data(), word.size()) &&
           _letters[at + word.size()] == '\0';
}

DICTIONARY_HOT std::string_view Dictionary::WordSet::Insert(std::string_view word, std::uint64_t hash) {
    if ((_size + 1) * 4 > _slots.size() * 3) [[unlikely]]
        Rehash(std::max<std::size_t>(16, _slots.size() * 2));
    const std::uint32_t check = Check(hash, word.size());
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        Slot& slot = _slots[i];
        if (!slot.start) {
            assert(_lettersUsed + word.size() + 1 <= _lettersCapacity);
            char* stored = _letters.get() + _lettersUsed;
            CopyWord(stored, word);
            slot = {static_cast<std::uint32_t>(_lettersUsed + 1), check};
            _lettersUsed += word.size() + 1;
            ++_size;
            return {stored, word.size()};
        }
        if (Matches(slot, word, check)) return {_letters.get() + slot.start - 1, word.size()};
    }
}

bool Dictionary::WordSet::Contains(std::string_view word) const {
    if (_slots.empty()) return false;
    // Stored words hold no '\0'; past 255 letters the length check alone could not tell a word
    // from one that has a '\0' where a shorter stored word ends.
    if (word.size() > 0xff && word.find('\0') != std::string_view::npos) return false;
    const std::uint64_t hash = HashWord(word);
    const std::uint32_t check = Check(hash, word.size());
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = _slots[i];
        if (!slot.start) return false;
        if (Matches(slot, word, check)) return true;
    }
}

// --- Dictionary ---

bool Dictionary::Contains(std::string_view word) const {
    return _wordsSet.Contains(word);
}

std::span<const std::string_view> Dictionary::WordsOfSize(std::int32_t size) const {
    if (size < 0 || static_cast<std::size_t>(size) + 1 >= _sizeStart.size()) return {};
    const std::uint32_t begin = _sizeStart[size];
    return {_wordsSize.data() + begin, _sizeStart[size + 1] - begin};
}

std::string Dictionary::GetRandomWord(std::int32_t size) const {
    const std::span<const std::string_view> bucket = WordsOfSize(size);
    if (bucket.empty()) {
        Engine::Debug::LogWarning("No words of size " + std::to_string(size) + " in dictionary.");
        return {};
    }
    return GetRandomWord(bucket);
}

std::string Dictionary::GetRandomWord() const {
    if (_wordsList.empty()) {
        Engine::Debug::LogWarning("No words in dictionary.");
        return {};
    }
    return GetRandomWord(_wordsList);
}

std::string Dictionary::GetRandomWord(std::span<const std::string_view> words) const {
    return std::string(words[Engine::Random::Range(0, static_cast<int>(words.size()))]);
}

void Dictionary::Awake() {
    PupulateDictionary();
}

void Dictionary::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::R)) Engine::Debug::Log(GetRandomWord(4));
}

DICTIONARY_HOT void Dictionary::TakeWord(std::string_view word, std::uint64_t hash) {
    _wordsList.push_back(_wordsSet.Insert(word, hash));
    if (word.size() + 2 >= _sizeStart.size()) _sizeStart.resize(word.size() + 3, 0);
    ++_sizeStart[word.size() + 2];
}

void Dictionary::PupulateDictionary() {
    const Engine::TextAsset* asset = _words.Get();
    if (!asset) {
        Engine::Debug::LogError("Dictionary \"" + name() +
                                "\": no word list is set (_words); it stays empty.");
        return;
    }
    const std::string_view bytes = asset->text();
    // The set keeps where each word starts in 32 bits.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - 2) {
        Engine::Debug::LogError("Dictionary \"" + name() + "\": the word list \"" + asset->name() +
                                "\" is 4 GB or more; it stays empty.");
        return;
    }

    // Every word but the last is followed by a separator in the file, so the distinct words with
    // their terminators never need more than the file's size plus one. Lines of a word list of up to 8
    // letters average under 8 bytes; guessing 6 sizes the rest without a counting pass, and they
    // grow if that was short.
    const std::size_t estimate = bytes.size() / 6 + 1;
    _wordsSet.Reserve(bytes.size() + 1, estimate);
    _wordsList.reserve(estimate);
    _sizeStart.reserve(static_cast<std::size_t>(std::clamp(_maxWordsLength, 0, 64)) + 3);

    // A word's slot in the set is a cache miss away; each word is hashed and its slot fetched as
    // soon as its run ends, and it is added LAG words later, in the same file order.
    constexpr std::size_t LAG = 4;
    std::array<std::pair<std::string_view, std::uint64_t>, LAG> pending;
    std::size_t taken = 0;
    const auto takeRun = [&](const char* begin, const char* end) {
        const auto length = static_cast<std::size_t>(end - begin);
        if (length < static_cast<std::size_t>(MIN_WORD_LENGTH)) return;
        if (_maxWordsLength < 0 || length > static_cast<std::size_t>(_maxWordsLength)) return;
        const std::string_view word(begin, length);
        const std::uint64_t hash = WordSet::Hash(word);
        _wordsSet.Prefetch(hash);
        auto& slot = pending[taken % LAG];
        if (taken >= LAG) TakeWord(slot.first, slot.second);
        slot = {word, hash};
        ++taken;
    };

    // The current run is the bytes since the last non-letter, viewed in place rather than copied.
    // The end of the bytes ends a run like a separator does (one call site keeps takeRun inline).
    const char* const end = bytes.data() + bytes.size();
    const char* run = bytes.data();
    for (const char* c = run;; ++c) {
        if (c != end && IsLetter(*c)) continue;
        if (c != run) takeRun(run, c);
        if (c == end) break;
        run = c + 1;
    }
    for (std::size_t i = taken > LAG ? taken - LAG : 0; i < taken; ++i)
        TakeWord(pending[i % LAG].first, pending[i % LAG].second);

    BuildBuckets();
    if (_wordsList.empty()) {
        Engine::Debug::LogError("Dictionary \"" + name() + "\": the word list \"" + asset->name() + "\" " +
                                (bytes.empty() ? std::string("is empty")
                                               : "holds no word of " + std::to_string(MIN_WORD_LENGTH) +
                                                     " to " + std::to_string(_maxWordsLength) + " letters") +
                                "; it stays empty.");
    }
}

// Turns the counts by length into bucket starts while it places the words (a counting sort):
// file order within each bucket, and one allocation however many lengths occur.
void Dictionary::BuildBuckets() {
    if (_wordsList.empty()) {
        _sizeStart.clear();
        return;
    }
    for (std::size_t n = 2; n < _sizeStart.size(); ++n)
        _sizeStart[n] += _sizeStart[n - 1];
    // Now _sizeStart[n + 1] is where length n starts; placing a word moves it on to where n + 1 starts.
    _wordsSize.resize(_wordsList.size());
    for (std::string_view w : _wordsList)
        _wordsSize[_sizeStart[w.size() + 1]++] = w;
    _sizeStart.pop_back();
}
