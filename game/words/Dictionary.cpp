#include "game/words/Dictionary.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "game/words/PackedWordList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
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

} // namespace

void Dictionary::Reflect(Engine::Fields<Dictionary>& fields) {
    fields.Name("Dictionary");
    fields.Field("_words", &Dictionary::_words);
    fields.Field("_maxWordsLength", &Dictionary::_maxWordsLength);
}

std::string_view Dictionary::WordRange::View(const char* letters, std::uint32_t offset, std::size_t length) {
    const char* word = letters + offset;
    return {word, length ? length : WordSet::StoredLength(word)};
}

std::uint32_t Dictionary::WordRange::After(const char* letters, std::uint32_t offset) {
    return offset + static_cast<std::uint32_t>(WordSet::StoredLength(letters + offset)) + 1;
}

std::uint32_t Dictionary::WordRange::Before(const char* letters, std::uint32_t offset) {
    std::uint32_t start = offset - 1; // the terminator of the word before
    while (start > 0 && letters[start - 1] != '\0')
        --start;
    return start;
}

std::uint32_t Dictionary::WordRange::OffsetOf(const char* letters, const std::uint32_t* marks,
                                              std::size_t index) {
    std::uint32_t offset = marks[index / MARK];
    for (std::size_t n = index % MARK; n; --n)
        offset = After(letters, offset);
    return offset;
}

Dictionary::WordRange Dictionary::Words() const {
    Read();
    if (!_listed) return {_wordsSet.letters(), _entries, _marks.data()};
    const auto* offsets = reinterpret_cast<const std::uint8_t*>(_wordsList.data());
    return WordRange(_wordsSet.letters(), offsets, 32, 0, _wordsList.size(), 0);
}

Dictionary::WordRange Dictionary::WordsOfSize(std::int32_t size) const {
    Read();
    if (size < 0 || static_cast<std::size_t>(size) + 1 >= _sizeStart.size()) return {};
    const std::uint32_t begin = _sizeStart[size];
    return WordRange(_wordsSet.letters(), _wordsSize.get(), _sizeBits, begin, _sizeStart[size + 1] - begin,
                     static_cast<std::size_t>(size));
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
    Read();
    if (_entries == 0) {
        Engine::Debug::LogWarning("No words in dictionary.");
        return {};
    }
    return GetRandomWord(Words());
}

std::string Dictionary::GetRandomWord(const WordRange& words) const {
    return std::string(
        words[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(words.size())))]);
}

namespace {
// The frame in which a dictionary last read its list in Update, so that lists take turns; and
// how many wait. A wait begun afresh forgets the clock of an earlier run, whose frames may have
// been counted from another start.
int g_readFrame = -1;
int g_waiting = 0;
} // namespace

Dictionary::~Dictionary() {
    if (_unread) --g_waiting;
}

// A missing list is told at once, as the scene loads; a long list's words wait.
void Dictionary::Awake() {
    if (!_words.Get()) {
        Engine::Debug::LogError("Dictionary \"" + name() +
                                "\": no word list is set (_words); it stays empty.");
        return;
    }
    if (g_waiting++ == 0) g_readFrame = -1;
    _unread = true;
    // A short list costs little here, and the first frame asks for some (the wheel's letters):
    // read in that frame it would only add to it.
    if (_words.Get()->text().size() < READ_AT_WAKE_BYTES) PupulateDictionary();
}

void Dictionary::Start() {
    _startFrame = Engine::Time::frameCount();
}

void Dictionary::Update() {
    const int frame = Engine::Time::frameCount();
    if (_unread && frame != _startFrame && frame != g_readFrame) {
        g_readFrame = frame;
        PupulateDictionary();
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::R)) Engine::Debug::Log(GetRandomWord(4));
}

void Dictionary::PupulateDictionary() {
    if (_unread) --g_waiting;
    _unread = false;
    const Engine::TextAsset* asset = _words.Get();
    if (!asset) return; // told at Awake
    std::string_view bytes = asset->text();
    // The browser's package ships the lists front-coded, which halves their download; read back
    // to the plain list, they go through the same parse as the plain files.
    std::string unpacked;
    if (PackedWordList::IsPacked(bytes)) {
        std::string error;
        if (!PackedWordList::Unpack(bytes, unpacked, error)) {
            Engine::Debug::LogError("Dictionary \"" + name() + "\": the packed word list \"" + asset->name() +
                                    "\" is damaged at " + error + "; it stays empty.");
            return;
        }
        bytes = unpacked;
    }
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
    const std::size_t lines = 1 + ByteGroup::Count(bytes.data(), bytes.size(), '\n');
    const std::size_t estimate = std::min(lines, bytes.size() / 3 + 1);
    // Every word but the last is followed by a separator in the file, so the distinct words with
    // their terminators never need more than the file's size plus one.
    _wordsSet.Reserve(bytes.size() + 1, estimate);
    _listed = false;
    _entries = 0;
    _wordsList.clear();
    _marks.clear();
    _marks.reserve(estimate / MARK + 2);
    // While the list is read, its entries carry their length (31: 31 or more) above the offset,
    // for the buckets; a list too large for that leaves every length to be measured again.
    const bool withLengths = bytes.size() + 32 < (std::size_t{1} << LENGTH_SHIFT);
    std::array<std::uint32_t, 32> counts{}; // entries by that length

    // A word's group in the set is a cache miss away; each word is hashed and its group fetched as
    // soon as its run ends, and it is added LAG words later, in the same file order. Sixteen in
    // flight keep a table far larger than the caches busy (8 left 100 MB lists some 10 % slower;
    // 32 gained nothing there and cost small lists).
    constexpr std::size_t LAG = 16;
    std::array<WordSet::Pending, LAG> pending;
    std::size_t taken = 0;
    std::size_t entries = 0;
    bool listed = false;
    const auto add = [&](const WordSet::Pending& word) DICTIONARY_INLINE {
        const std::size_t distinct = _wordsSet.size();
        const std::uint32_t at = _wordsSet.Insert(word);
        const std::uint32_t length = withLengths ? std::min<std::uint32_t>(word.length, 31) : 31;
        if (!listed && _wordsSet.size() == distinct) [[unlikely]] {
            ListStoredWords(estimate, withLengths);
            listed = true;
        }
        if (listed)
            _wordsList.push_back(withLengths ? at | length << LENGTH_SHIFT : at);
        else if (entries % MARK == 0)
            _marks.push_back(at);
        ++counts[length];
        ++entries;
    };
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    const auto take = [&](std::size_t start, std::size_t length) DICTIONARY_INLINE {
        const char* letters = data + start;
        // The last few words of the bytes are packed without reading past them.
        const std::uint64_t packed = length > 8          ? 0
                                     : start + 8 <= size ? WordSet::LowBytes(Read64(letters), length)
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
            letters |= static_cast<std::uint64_t>(ByteGroup::Bits(LetterBytes(Read64(block + 8 * i))))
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

    _entries = entries;
    _listed = listed;
    _wordsSet.Fit();
    if (_listed) {
        _marks = {};
    } else if (_entries % MARK == 0) {
        _marks.push_back(static_cast<std::uint32_t>(_wordsSet.lettersUsed()));
    }
    BuildBuckets(counts, withLengths);
    if (_entries == 0) {
        Engine::Debug::LogError("Dictionary \"" + name() + "\": the word list \"" + asset->name() + "\" " +
                                (bytes.empty() ? std::string("is empty")
                                               : "holds no word of " + std::to_string(MIN_WORD_LENGTH) +
                                                     " to " + std::to_string(_maxWordsLength) + " letters") +
                                "; it stays empty.");
    }
}

// At the first repeat the words so far are all stored, in file order: they start the list.
void Dictionary::ListStoredWords(std::size_t estimate, bool withLengths) {
    _listed = true;
    _wordsList.reserve(estimate);
    const char* const letters = _wordsSet.letters();
    for (std::uint32_t at = 0; at < _wordsSet.lettersUsed();) {
        const std::size_t n = WordSet::StoredLength(letters + at);
        _wordsList.push_back(
            withLengths ? at | static_cast<std::uint32_t>(std::min<std::size_t>(n, 31)) << LENGTH_SHIFT : at);
        at += static_cast<std::uint32_t>(n) + 1;
    }
}

// Groups the list by length with a counting sort: file order within each bucket, and one
// allocation however many lengths occur. `counts` holds the entries by the length they carry; those
// of 31 letters and more share the last count and are measured again.
void Dictionary::BuildBuckets(const std::array<std::uint32_t, 32>& counts, bool withLengths) {
    _sizeStart.clear();
    _longest = 0;
    if (_entries == 0) return;
    const char* const letters = _wordsSet.letters();
    const std::uint32_t offsetMask = withLengths ? (1u << LENGTH_SHIFT) - 1 : ~0u;
    const bool measure = counts[31] != 0;
    const auto lengthOf = [&](std::uint32_t entry) -> std::size_t {
        const std::uint32_t carried = withLengths ? entry >> LENGTH_SHIFT : 31;
        return carried < 31 ? carried : WordSet::StoredLength(letters + (entry & offsetMask));
    };
    for (std::size_t n = 0; n < 31; ++n)
        if (counts[n]) _longest = n;
    // The entries as the list carries them, or as it would, from the stored words.
    const auto forEach = [&](auto&& f) {
        if (_listed) {
            for (std::uint32_t& entry : _wordsList)
                f(entry);
            return;
        }
        // Found at their terminators, 64 bytes at a time, so that no word waits on the one before
        // it and the loop over a block's words mispredicts once a block; the last, short block is
        // copied out, as the bytes past the letters are not the set's.
        const std::size_t used = _wordsSet.lettersUsed();
        std::uint32_t start = 0;
        for (std::size_t base = 0; base < used; base += 64) {
            const char* block = letters + base;
            std::array<char, 64> last;
            if (used - base < 64) {
                last.fill(1);
                std::memcpy(last.data(), block, used - base);
                block = last.data();
            }
            std::uint64_t ends = 0;
            for (int k = 0; k < 8; ++k)
                ends |=
                    static_cast<std::uint64_t>(ByteGroup::Bits(ByteGroup::ZeroBytes(Read64(block + 8 * k))))
                    << (8 * k);
            for (; ends; ends &= ends - 1) {
                const auto stop =
                    static_cast<std::uint32_t>(base + static_cast<std::size_t>(std::countr_zero(ends)));
                const std::uint32_t n = stop - start;
                std::uint32_t entry =
                    withLengths ? start | std::min<std::uint32_t>(n, 31) << LENGTH_SHIFT : start;
                f(entry);
                start = stop + 1;
            }
        }
    };
    if (measure) forEach([&](std::uint32_t entry) { _longest = std::max(_longest, lengthOf(entry)); });
    // _sizeStart[n + 1] counts length n, then becomes where length n + 1 starts as words are placed.
    _sizeStart.assign(_longest + 3, 0);
    for (std::size_t n = 0; n < 31 && n <= _longest; ++n)
        _sizeStart[n + 2] = counts[n];
    if (measure)
        forEach([&](std::uint32_t entry) {
            if (const std::size_t n = lengthOf(entry); n >= 31) ++_sizeStart[n + 2];
        });
    for (std::size_t n = 2; n < _sizeStart.size(); ++n)
        _sizeStart[n] += _sizeStart[n - 1];
    const std::size_t used = _wordsSet.lettersUsed();
    _sizeBits = WordSet::OffsetBitsFor(used);
    // Room for the last offset's 4-byte read. A 28-bit offset is merged into the bytes there, read
    // first: zeroed before, the array's pages come in at a write, one fault each, instead of a read
    // fault that maps them shared and a second one at the write.
    const std::size_t bytes = _sizeBits * _entries / 8 + 4;
    _wordsSize.reset(_sizeBits == 28 ? new std::uint8_t[bytes]() : new std::uint8_t[bytes]);
    const auto place = [&](auto bits, std::uint32_t& entry) DICTIONARY_INLINE {
        const std::uint32_t offset = entry & offsetMask;
        const std::size_t i = _sizeStart[lengthOf(entry) + 1]++;
        // Exactly its own bits: the sort fills the buckets in no order, and a wider write would
        // clobber a neighbour already placed. Two 28-bit offsets share a byte, so that one is
        // merged into what is there.
        if constexpr (bits == 24) {
            std::memcpy(_wordsSize.get() + 3 * i, &offset, 3);
        } else if constexpr (bits == 28) {
            std::uint8_t* to = _wordsSize.get() + ((7 * i) >> 1);
            const unsigned shift = 4 * (i & 1);
            std::uint32_t v;
            std::memcpy(&v, to, 4);
            v = (v & ~(0xfffffffu << shift)) | offset << shift;
            std::memcpy(to, &v, 4);
        } else {
            std::memcpy(_wordsSize.get() + 4 * i, &offset, 4);
        }
        entry &= offsetMask;
    };
    if (_sizeBits == 24)
        forEach([&](std::uint32_t& entry) { place(std::integral_constant<unsigned, 24>{}, entry); });
    if (_sizeBits == 28)
        forEach([&](std::uint32_t& entry) { place(std::integral_constant<unsigned, 28>{}, entry); });
    if (_sizeBits == 32)
        forEach([&](std::uint32_t& entry) { place(std::integral_constant<unsigned, 32>{}, entry); });
    _sizeStart.pop_back();
}
