#include "game/words/WordSet.h"

#include <cassert>
#include <cstring>
#include <memory>

void WordSet::Reserve(std::size_t letters, std::size_t count) {
    if (letters > _lettersCapacity) {
        // Filled before it is read, so it is left uninitialised; it never grows, so that offsets
        // handed out stay put and so that the parse never copies it.
        assert(_lettersUsed == 0);
        _letters.reset(new char[letters + 16]);
        _lettersCapacity = letters;
        SetWidth();
    }
    if (const std::size_t groups = GroupsFor(count); !_table || groups > _groups) Rebuild(groups);
}

// Rehashes every stored word into a table of `groups` groups, reading the words in the order
// they were stored.
void WordSet::Rebuild(std::size_t groups) {
    SetWidth();
    // The words are read back from their letters, not from the old table, so it goes first: the
    // two never sit in memory together.
    _table.reset();
    _table.reset(new std::uint8_t[64 * groups + 64]());
    _groupsAt = _table.get() + (64 - reinterpret_cast<std::uintptr_t>(_table.get()) % 64) % 64;
    _groups = groups;
    _limit = groups * SlotCount() * 7 / 8;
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

void WordSet::Fit() {
    // The table was sized from the counted lines and each word went straight to its place. A list
    // of many repeats or skipped lines can leave it so empty that rehashing into half the memory is
    // worth a pass; a small set is rehashed into its sparser layout, at little cost.
    const std::size_t groups = GroupsFor(_size);
    if (2 * groups < _groups || (groups > _groups && _size <= INDEXED_WORDS)) Rebuild(groups);
    IndexShortWords();
}

void WordSet::IndexShortWords() {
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

bool WordSet::ContainsLong(const char* p, std::size_t n) const {
    if (std::memchr(p, '\0', n)) return false;
    const std::uint64_t hash = HashLong(p, n);
    const std::uint8_t tag = Tag(hash), overflow = OverflowBit(hash);
    for (std::size_t group = GroupOf(hash);; group = Next(group)) {
        const std::uint8_t* at = Group(group);
        for (std::uint32_t match = ByteGroup::Equal(at, tag) & _slotBits; match; match &= match - 1) {
            const std::uint32_t offset = Offset(at, static_cast<std::size_t>(std::countr_zero(match)));
            const char* stored = _letters.get() + offset;
            // Compared only where a stored word of this length would fit.
            if (offset + n < _lettersUsed && std::memcmp(stored, p, n) == 0 && stored[n] == '\0') return true;
        }
        if (!Overflowed(at, overflow)) return false;
    }
}
