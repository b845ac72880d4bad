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
#define DICTIONARY_INLINE __attribute__((always_inline))

DICTIONARY_HOT std::uint64_t Read64(const char* p) {
    std::uint64_t v;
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

constexpr std::uint64_t LOW7 = 0x7f7f7f7f7f7f7f7full;
constexpr std::uint64_t HIGH = 0x8080808080808080ull;
constexpr std::uint64_t ONES = 0x0101010101010101ull;

// 0x80 in each byte of `x` that is an ASCII letter.
DICTIONARY_HOT std::uint64_t LetterBytes(std::uint64_t x) {
    const std::uint64_t folded = x | 0x2020202020202020ull; // 'A'..'Z' onto 'a'..'z'
    const std::uint64_t low = folded & LOW7;
    const std::uint64_t atLeastA = low + (0x80 - 'a') * ONES;
    const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * ONES;
    return atLeastA & ~pastZ & ~folded & HIGH;
}

// The low `n` bytes (1..8) of a value.
DICTIONARY_HOT std::uint64_t LowBytes(std::uint64_t x, std::size_t n) {
    return x & (~0ull >> (64 - 8 * n));
}

// Words of more than 8 letters fold 8 bytes at a time (those of up to 8: WordSet::HashShort).
std::uint64_t HashLong(const char* p, std::size_t n) {
    std::uint64_t x = 0;
    for (std::size_t i = 0; i + 8 < n; i += 8)
        x = Mix(x ^ Read64(p + i));
    x ^= Read64(p + n - 8) * 0x9e3779b97f4a7c15ull;
    return Mix(x ^ (static_cast<std::uint64_t>(n) * 0xc2b2ae3d27d4eb4full));
}

// The length of the '\0'-ended word at `p`, read 8 bytes at a time (the letters have room for it).
DICTIONARY_HOT std::size_t StoredLength(const char* p) {
    for (std::size_t n = 0;; n += 8)
        if (const std::uint64_t zero = Engine::ByteGroup::ZeroBytes(Read64(p + n)))
            return n + static_cast<std::size_t>(std::countr_zero(zero) >> 3);
}

} // namespace

void Dictionary::Reflect(Engine::Fields<Dictionary>& fields) {
    fields.Name("Dictionary");
    fields.Field("_words", &Dictionary::_words);
    fields.Field("_maxWordsLength", &Dictionary::_maxWordsLength);
}

// --- WordSet ---

DICTIONARY_HOT Dictionary::WordSet::Pending
Dictionary::WordSet::Prepare(const char* letters, std::size_t length, std::uint64_t packed) {
    if (length <= 8) return {HashShort(packed), packed, letters, static_cast<std::uint32_t>(length)};
    return {HashLong(letters, length), 0, letters, static_cast<std::uint32_t>(length)};
}

void Dictionary::WordSet::Reserve(std::size_t letters, std::size_t count) {
    if (letters > _lettersCapacity) {
        // Filled before it is read, so it is left uninitialised; it never grows, so that offsets
        // handed out stay put and so that the parse never copies it.
        assert(_lettersUsed == 0);
        _letters.reset(new char[letters + 16]);
        _lettersCapacity = letters;
    }
    if (const std::size_t groups = GroupsFor(count); !_table || groups > _groups) Rebuild(groups);
}

DICTIONARY_HOT void Dictionary::WordSet::Prefetch(const Pending& word) const {
    __builtin_prefetch(Group(GroupOf(word.hash)));
}

DICTIONARY_HOT std::size_t Dictionary::WordSet::Claim(std::size_t group, std::uint64_t hash,
                                                      std::size_t& slot) {
    for (;; group = Next(group)) {
        std::uint8_t* at = Group(group);
        // The lowest empty slot, so that slots fill in order (see SetOffset).
        if (const std::uint32_t empty = Engine::ByteGroup::Equal(at, 0) & SLOT_BITS) {
            slot = static_cast<std::size_t>(std::countr_zero(empty));
            return group;
        }
        at[15] |= OverflowBit(hash);
    }
}

// Rehashes every stored word into a table of `groups` groups, reading the words in the order
// they were stored.
void Dictionary::WordSet::Rebuild(std::size_t groups) {
    _offsetBytes = _lettersCapacity + 16 < (std::size_t{1} << 24) ? 3 : 4;
    _offsetMask = _offsetBytes == 3 ? 0xffffffu : 0xffffffffu;
    _groupShift = _offsetBytes == 3 ? 6 : 7;
    // The words are read back from their letters, not from the old table, so it goes first: the
    // two never sit in memory together.
    _table.reset();
    _table.reset(new std::uint8_t[(groups << _groupShift) + 64]());
    _groupsAt = _table.get() + (64 - reinterpret_cast<std::uintptr_t>(_table.get()) % 64) % 64;
    _groups = groups;
    _limit = groups * SLOTS * 7 / 8;
    for (std::size_t at = 0; at < _lettersUsed;) {
        const char* word = _letters.get() + at;
        const std::size_t n = StoredLength(word);
        const std::uint64_t hash = n <= 8 ? HashShort(LowBytes(Read64(word), n)) : HashLong(word, n);
        std::size_t slot = 0;
        std::uint8_t* group = Group(Claim(GroupOf(hash), hash, slot));
        group[slot] = Tag(hash);
        SetOffset(group, slot, static_cast<std::uint32_t>(at));
        at += n + 1;
    }
}

void Dictionary::WordSet::Fit() {
    // The table was sized from the counted lines and each word went straight to its place. A list
    // of many repeats or skipped lines can leave it so empty that rehashing into half the memory is
    // worth a pass; a small set is rehashed into its sparser layout, at little cost.
    const std::size_t groups = GroupsFor(_size);
    if (2 * groups < _groups || (groups > _groups && _size <= INDEXED_WORDS)) Rebuild(groups);
    IndexShortWords();
}

void Dictionary::WordSet::IndexShortWords() {
    _shortIndex.reset();
    _shortAt = nullptr;
    _shortGroups = 0;
    if (_size == 0 || _size > INDEXED_WORDS) return;
    std::size_t count = 0;
    for (std::size_t at = 0; at < _lettersUsed;) {
        const std::size_t n = StoredLength(_letters.get() + at);
        count += n <= 8;
        at += n + 1;
    }
    _shortGroups = (2 * count + INDEX_SLOTS - 1) / INDEX_SLOTS + 1;
    _shortIndex.reset(new std::uint8_t[64 * _shortGroups + 64]());
    _shortAt = _shortIndex.get() + (64 - reinterpret_cast<std::uintptr_t>(_shortIndex.get()) % 64) % 64;
    for (std::size_t at = 0; at < _lettersUsed;) {
        const char* word = _letters.get() + at;
        const std::size_t n = StoredLength(word);
        at += n + 1;
        if (n > 8) continue;
        const std::uint64_t packed = LowBytes(Read64(word), n), hash = HashShort(packed);
        for (std::size_t group = static_cast<std::size_t>(((hash >> 32) * _shortGroups) >> 32);;
             group = group + 1 == _shortGroups ? 0 : group + 1) {
            std::uint8_t* to = _shortAt + 64 * group;
            std::size_t slot = 0;
            for (std::uint64_t stored = 1; slot < INDEX_SLOTS; ++slot) {
                std::memcpy(&stored, to + 8 * slot, 8);
                if (stored == 0) break;
            }
            if (slot < INDEX_SLOTS) {
                std::memcpy(to + 8 * slot, &packed, 8);
                break;
            }
            to[8 * INDEX_SLOTS] |= OverflowBit(hash);
        }
    }
}

DICTIONARY_HOT std::uint32_t Dictionary::WordSet::Insert(const Pending& word) {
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
        for (std::uint32_t match = Engine::ByteGroup::Equal(at, tag) & SLOT_BITS; match; match &= match - 1) {
            const std::uint32_t offset = Offset(at, static_cast<std::size_t>(std::countr_zero(match)));
            const char* stored = _letters.get() + offset;
            // A longer word is compared only where a stored word of its length would fit.
            const bool same = n <= 8 ? LowBytes(Read64(stored), n) == word.packed
                                     : offset + n < _lettersUsed && std::memcmp(stored, word.letters, n) == 0;
            if (same && stored[n] == '\0') return offset;
        }
        // Words past a group that never overflowed for this bit are not further on.
        if (!(at[15] & overflow)) {
            // Most new words go to their own group: its lowest empty slot, so that slots fill in
            // order (see SetOffset).
            if (const std::uint32_t empty = Engine::ByteGroup::Equal(at, 0) & SLOT_BITS) {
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

bool Dictionary::WordSet::ContainsLong(const char* p, std::size_t n) const {
    if (std::memchr(p, '\0', n)) return false;
    const std::uint64_t hash = HashLong(p, n);
    const std::uint8_t tag = Tag(hash), overflow = OverflowBit(hash);
    for (std::size_t group = GroupOf(hash);; group = Next(group)) {
        const std::uint8_t* at = Group(group);
        for (std::uint32_t match = Engine::ByteGroup::Equal(at, tag) & SLOT_BITS; match; match &= match - 1) {
            const std::uint32_t offset = Offset(at, static_cast<std::size_t>(std::countr_zero(match)));
            const char* stored = _letters.get() + offset;
            // Compared only where a stored word of this length would fit.
            if (offset + n < _lettersUsed && std::memcmp(stored, p, n) == 0 && stored[n] == '\0') return true;
        }
        if (!(at[15] & overflow)) return false;
    }
}

// --- Dictionary ---

std::string_view Dictionary::WordRange::View(const char* letters, std::uint32_t offset, std::size_t length) {
    const char* word = letters + offset;
    return {word, length ? length : StoredLength(word)};
}

Dictionary::WordRange Dictionary::Words() const {
    return {_wordsSet.letters(), _wordsList.data(), _wordsList.size(), 0};
}

Dictionary::WordRange Dictionary::WordsOfSize(std::int32_t size) const {
    if (size < 0 || static_cast<std::size_t>(size) + 1 >= _sizeStart.size()) return {};
    const std::uint32_t begin = _sizeStart[size];
    return {_wordsSet.letters(), _wordsSize.get() + begin, _sizeStart[size + 1] - begin,
            static_cast<std::size_t>(size)};
}

std::string Dictionary::GetRandomWord(std::int32_t size) const {
    const WordRange bucket = WordsOfSize(size);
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
    return GetRandomWord(Words());
}

std::string Dictionary::GetRandomWord(const WordRange& words) const {
    return std::string(
        words[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(words.size())))]);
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
    // Words are kept as 32-bit offsets into their letters.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - 32) {
        Engine::Debug::LogError("Dictionary \"" + name() + "\": the word list \"" + asset->name() +
                                "\" is 4 GB or more; it stays empty.");
        return;
    }
    const std::size_t longest =
        _maxWordsLength < MIN_WORD_LENGTH ? 0 : static_cast<std::size_t>(_maxWordsLength);

    // Word lists hold one word a line: the line ends are counted to size the list and the set once,
    // at any size, so that neither is rehashed nor copied while the words go in. A word needs at
    // least 3 bytes, which bounds lists of a word a line and more; both grow if this was short.
    const std::size_t lines = 1 + Engine::ByteGroup::Count(bytes.data(), bytes.size(), '\n');
    const std::size_t estimate = std::min(lines, bytes.size() / 3 + 1);
    // Every word but the last is followed by a separator in the file, so the distinct words with
    // their terminators never need more than the file's size plus one.
    _wordsSet.Reserve(bytes.size() + 1, estimate);
    _wordsList.reserve(estimate);
    // While the list is read, its entries carry their length (31: 31 or more) above the offset,
    // for the buckets; a list too large for that leaves every length to be measured again.
    const bool withLengths = bytes.size() + 32 < (std::size_t{1} << LENGTH_SHIFT);
    std::array<std::uint32_t, 32> counts{}; // entries by that length

    // A word's group in the set is a cache miss away; each word is hashed and its group fetched as
    // soon as its run ends, and it is added LAG words later, in the same file order.
    constexpr std::size_t LAG = 8;
    std::array<WordSet::Pending, LAG> pending;
    std::size_t taken = 0;
    const auto add = [&](const WordSet::Pending& word) DICTIONARY_INLINE {
        const std::uint32_t at = _wordsSet.Insert(word);
        const std::uint32_t length = withLengths ? std::min<std::uint32_t>(word.length, 31) : 31;
        _wordsList.push_back(withLengths ? at | length << LENGTH_SHIFT : at);
        ++counts[length];
    };
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    const auto take = [&](std::size_t start, std::size_t length) DICTIONARY_INLINE {
        const char* letters = data + start;
        // The last few words of the bytes are packed without reading past them.
        const std::uint64_t packed = length > 8          ? 0
                                     : start + 8 <= size ? LowBytes(Read64(letters), length)
                                                         : WordSet::Pack(letters, length);
        const WordSet::Pending word = WordSet::Prepare(letters, length, packed);
        _wordsSet.Prefetch(word);
        WordSet::Pending& slot = pending[taken % LAG];
        if (taken >= LAG) add(slot);
        slot = word;
        ++taken;
    };
    const auto run = [&](std::size_t start, std::size_t stop) DICTIONARY_INLINE {
        const std::size_t length = stop - start;
        if (longest && length - MIN_WORD_LENGTH <= longest - MIN_WORD_LENGTH) take(start, length);
    };

    // 64 bytes at a time: one bit per letter, and from those bits where runs start and where they
    // stop (the first byte after one), taken in pairs, so that no branch depends on each byte. A
    // run still open at the end of a block carries over; zeros pad the last block, and a zero ends
    // a run like any other separator.
    std::size_t open = 0;    // where the run that is still open started
    std::uint64_t carry = 0; // 1 when the block before ended inside a run
    for (std::size_t base = 0; base < size; base += 64) {
        const char* block = data + base;
        std::array<char, 64> last{};
        if (size - base < 64) {
            std::memcpy(last.data(), block, size - base);
            block = last.data();
        }
        std::uint64_t letters = 0;
        for (int i = 0; i < 8; ++i)
            letters |= static_cast<std::uint64_t>(Engine::ByteGroup::Bits(LetterBytes(Read64(block + 8 * i))))
                       << (8 * i);
        const std::uint64_t before = letters << 1 | carry;
        std::uint64_t starts = letters & ~before;
        std::uint64_t stops = ~letters & before;
        if (carry && stops) {
            run(open, base + static_cast<std::size_t>(std::countr_zero(stops)));
            stops &= stops - 1;
        }
        for (; stops; stops &= stops - 1, starts &= starts - 1)
            run(base + static_cast<std::size_t>(std::countr_zero(starts)),
                base + static_cast<std::size_t>(std::countr_zero(stops)));
        if (starts) open = base + static_cast<std::size_t>(std::countr_zero(starts));
        carry = letters >> 63;
    }
    if (carry) run(open, size);
    for (std::size_t i = taken > LAG ? taken - LAG : 0; i < taken; ++i)
        add(pending[i % LAG]);

    _wordsSet.Fit();
    BuildBuckets(counts, withLengths);
    if (_wordsList.empty()) {
        Engine::Debug::LogError("Dictionary \"" + name() + "\": the word list \"" + asset->name() + "\" " +
                                (bytes.empty() ? std::string("is empty")
                                               : "holds no word of " + std::to_string(MIN_WORD_LENGTH) +
                                                     " to " + std::to_string(_maxWordsLength) + " letters") +
                                "; it stays empty.");
    }
}

// Groups the list by length with a counting sort: file order within each bucket, and one
// allocation however many lengths occur. `counts` holds the entries by the length they carry; those
// of 31 letters and more share the last count and are measured again.
void Dictionary::BuildBuckets(const std::array<std::uint32_t, 32>& counts, bool withLengths) {
    _sizeStart.clear();
    _longest = 0;
    if (_wordsList.empty()) return;
    const char* const letters = _wordsSet.letters();
    const std::uint32_t offsetMask = withLengths ? (1u << LENGTH_SHIFT) - 1 : ~0u;
    const bool measure = counts[31] != 0;
    const auto lengthOf = [&](std::uint32_t entry) -> std::size_t {
        const std::uint32_t carried = withLengths ? entry >> LENGTH_SHIFT : 31;
        return carried < 31 ? carried : StoredLength(letters + (entry & offsetMask));
    };
    for (std::size_t n = 0; n < 31; ++n)
        if (counts[n]) _longest = n;
    if (measure)
        for (const std::uint32_t entry : _wordsList)
            _longest = std::max(_longest, lengthOf(entry));
    // _sizeStart[n + 1] counts length n, then becomes where length n + 1 starts as words are placed.
    _sizeStart.assign(_longest + 3, 0);
    for (std::size_t n = 0; n < 31 && n <= _longest; ++n)
        _sizeStart[n + 2] = counts[n];
    if (measure)
        for (const std::uint32_t entry : _wordsList)
            if (const std::size_t n = lengthOf(entry); n >= 31) ++_sizeStart[n + 2];
    for (std::size_t n = 2; n < _sizeStart.size(); ++n)
        _sizeStart[n] += _sizeStart[n - 1];
    _wordsSize.reset(new std::uint32_t[_wordsList.size()]);
    for (std::uint32_t& entry : _wordsList) {
        _wordsSize[_sizeStart[lengthOf(entry) + 1]++] = entry & offsetMask;
        entry &= offsetMask;
    }
    _sizeStart.pop_back();
}
