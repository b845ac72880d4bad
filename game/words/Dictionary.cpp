#include "game/words/Dictionary.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace {

std::uint64_t Read64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t Read32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A bijective 64-bit finaliser: distinct inputs never collide.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ull;
    x ^= x >> 32;
    return x;
}

// Words of up to 8 letters are packed whole into the value that is mixed (the loads overlap, they
// never skip a byte), so for them equal hashes mean equal words. Longer ones fold 8 bytes at a time.
std::uint64_t HashWord(std::string_view word) {
    const char* p = word.data();
    const std::size_t n = word.size();
    std::uint64_t x;
    if (n >= 4 && n <= 8) {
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

} // namespace

void Dictionary::Reflect(Engine::Fields<Dictionary>& fields) {
    fields.Name("Dictionary");
    fields.Field("_words", &Dictionary::_words);
    fields.Field("_maxWordsLength", &Dictionary::_maxWordsLength);
}

// --- WordSet ---

void Dictionary::WordSet::Reserve(std::size_t count) {
    const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(16, count + count / 3 + 1));
    if (wanted <= _slots.size()) return;
    std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(wanted));
    const std::size_t mask = _slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.data) continue;
        const std::uint64_t h = HashWord({slot.data, slot.length});
        std::size_t i = static_cast<std::size_t>(h) & mask;
        while (_slots[i].data)
            i = (i + 1) & mask;
        _slots[i] = slot;
    }
}

void Dictionary::WordSet::Grow() {
    Reserve(_slots.size());
}

std::string_view Dictionary::WordSet::Insert(std::string_view word, std::string& storage) {
    if ((_size + 1) * 4 > _slots.size() * 3) Grow();
    const std::uint64_t h = HashWord(word);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
        Slot& slot = _slots[i];
        if (!slot.data) {
            const char* stored = storage.data() + storage.size();
            storage.append(word);
            slot = {stored, static_cast<std::uint32_t>(word.size()), tag};
            ++_size;
            return {stored, word.size()};
        }
        if (slot.tag == tag && slot.length == word.size() &&
            std::memcmp(slot.data, word.data(), word.size()) == 0)
            return {slot.data, slot.length};
    }
}

bool Dictionary::WordSet::Contains(std::string_view word) const {
    if (_slots.empty()) return false;
    const std::uint64_t h = HashWord(word);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
        const Slot& slot = _slots[i];
        if (!slot.data) return false;
        if (slot.tag == tag && slot.length == word.size() &&
            std::memcmp(slot.data, word.data(), word.size()) == 0)
            return true;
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

void Dictionary::PupulateDictionary() {
    const Engine::TextAsset* asset = _words.Get();
    if (!asset) {
        Engine::Debug::LogError("Dictionary \"" + name() +
                                "\": no word list is set (_words); it stays empty.");
        return;
    }
    const std::string_view bytes = asset->text();
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        Engine::Debug::LogError("Dictionary \"" + name() + "\": the word list \"" + asset->name() +
                                "\" is over 4 GB; it stays empty.");
        return;
    }

    // Distinct words never take more letters than the file has, so one reservation keeps every
    // view into _letters valid. A line of a word list averages about 8 bytes, which sizes the rest
    // without a counting pass; they grow if it was short.
    _letters.reserve(bytes.size());
    const std::size_t estimate = bytes.size() / 8 + 1;
    _wordsList.reserve(estimate);
    _wordsSet.Reserve(estimate);

    // The current run is the bytes since the last non-letter, viewed in place rather than copied.
    const char* const end = bytes.data() + bytes.size();
    const char* run = bytes.data();
    for (const char* c = run; c != end; ++c) {
        if (IsLetter(*c)) continue;
        if (c != run) TakeRun({run, static_cast<std::size_t>(c - run)});
        run = c + 1;
    }
    if (end != run) TakeRun({run, static_cast<std::size_t>(end - run)});

    BuildBuckets();
    if (_wordsList.empty()) {
        Engine::Debug::LogError("Dictionary \"" + name() + "\": the word list \"" + asset->name() + "\" " +
                                (bytes.empty() ? std::string("is empty")
                                               : "holds no word of " + std::to_string(MIN_WORD_LENGTH) +
                                                     " to " + std::to_string(_maxWordsLength) + " letters") +
                                "; it stays empty.");
    }
}

void Dictionary::TakeRun(std::string_view run) {
    if (run.size() < static_cast<std::size_t>(MIN_WORD_LENGTH)) return;
    if (_maxWordsLength < 0 || run.size() > static_cast<std::size_t>(_maxWordsLength)) return;
    _wordsList.push_back(_wordsSet.Insert(run, _letters));
}

// A counting sort of the list by length: each bucket keeps file order, and the whole grouping
// takes two allocations however many lengths occur.
void Dictionary::BuildBuckets() {
    std::size_t longest = 0;
    for (std::string_view w : _wordsList)
        longest = std::max(longest, w.size());
    _sizeStart.assign(_wordsList.empty() ? 0 : longest + 2, 0);
    for (std::string_view w : _wordsList)
        ++_sizeStart[w.size() + 1];
    for (std::size_t n = 1; n < _sizeStart.size(); ++n)
        _sizeStart[n] += _sizeStart[n - 1];
    _wordsSize.resize(_wordsList.size());
    std::vector<std::uint32_t> next(_sizeStart.begin(), _sizeStart.end());
    for (std::string_view w : _wordsList)
        _wordsSize[next[w.size()]++] = w;
}
